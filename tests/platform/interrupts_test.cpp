// Vectors, the interrupt flag and delivery at safe points.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "platform/machine.h"

namespace pc {
namespace {

struct Recorder {
  Machine* m = nullptr;
  int calls = 0;
  bool flagInside = true;
  void Handle() {
    ++calls;
    flagInside = m->InterruptsEnabled();
    m->ports.Write(0x20, 0x20);
  }
};

TEST(Interrupts, VectorsAreSavedAndPutBackExactly) {
  Machine m;
  Recorder r{&m};
  const InterruptVector before = m.GetVector(0x0C);
  m.SetVector(0x0C, Bind<&Recorder::Handle>(&r));
  EXPECT_NE(m.GetVector(0x0C), before);
  m.SetVector(0x0C, before);
  EXPECT_EQ(m.GetVector(0x0C), before);
}

TEST(Interrupts, DeliveredOnlyWithTheFlagSetAndWithInterruptsOffInside) {
  Machine m;
  Recorder r{&m};
  m.SetVector(IrqVector(4), Bind<&Recorder::Handle>(&r));
  m.Out(0x21, static_cast<uint8_t>(m.In(0x21) & ~0x10));
  m.Cli();
  m.pic.Pulse(4);
  m.SafePoint();
  EXPECT_EQ(r.calls, 0);
  m.Sti();  // the end of a cli section is a safe point
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.flagInside);
  EXPECT_TRUE(m.InterruptsEnabled());
}

TEST(Interrupts, CallInterruptRestoresTheCallersFlag) {
  Machine m;
  Recorder r{&m};
  m.Cli();
  m.CallInterrupt(Bind<&Recorder::Handle>(&r));
  EXPECT_FALSE(m.InterruptsEnabled());
  m.Sti();
  m.CallInterrupt(Bind<&Recorder::Handle>(&r));
  EXPECT_TRUE(m.InterruptsEnabled());
  EXPECT_EQ(r.calls, 2);
}

TEST(Interrupts, WaitForInterruptJumpsToTheNextEventOnAVirtualClock) {
  Machine m;
  bool fired = false;
  m.clock.ScheduleAfter(10 * kNanosPerSecond, [&] { fired = true; });
  int waits = 0;
  while (!fired) {
    m.WaitForInterrupt();
    ++waits;
  }
  // Ten seconds of timer ticks, one wait each: no real time spent.
  EXPECT_EQ(waits, 183);
  EXPECT_EQ(m.clock.Now(), 10 * kNanosPerSecond);
}

TEST(Interrupts, CtrlBreakRaisesInt1B) {
  Machine m;
  int breaks = 0;
  struct Hook {
    int* n;
    void Run() { ++*n; }
  } hook{&breaks};
  m.SetVector(kIntCtrlBreak, Bind<&Hook::Run>(&hook));
  m.keyboard.SignalBreak();
  m.SafePoint();
  EXPECT_EQ(breaks, 1);
}

// A safe point costs little when nothing is due, and still serves at once
// whatever is: an event the moment it is due (one scheduled ahead of the
// others too), a request on an unmasked IRQ of either controller, a
// Ctrl-Break; and nothing before its time, nothing masked, nothing with the
// interrupt flag off.
TEST(Interrupts, ASafePointServesAllThatIsDueAndNothingBefore) {
  Machine m;
  std::string log;
  struct Irq {
    Machine* m;
    std::string* log;
    void Master() {
      *log += "irq4 ";
      m->ports.Write(0x20, 0x20);
    }
    void Slave() {
      *log += "irq12 ";
      m->ports.Write(0xA0, 0x20);
      m->ports.Write(0x20, 0x20);
    }
    void Break() { *log += "break "; }
  } irq{&m, &log};
  m.SetVector(IrqVector(4), Bind<&Irq::Master>(&irq));
  m.SetVector(IrqVector(12), Bind<&Irq::Slave>(&irq));
  m.SetVector(kIntCtrlBreak, Bind<&Irq::Break>(&irq));
  m.clock.ScheduleAt(3 * kNanosPerMilli, [&] { log += "a "; });
  m.clock.ScheduleAt(20 * kNanosPerMilli, [&] { log += "c "; });
  const struct {
    const char* step;
    std::function<void()> act;
    const char* log;  // all served so far
  } steps[] = {
      {"just before the event", [&] { m.clock.AdvanceTo(3 * kNanosPerMilli - 1); }, ""},
      {"the event's time", [&] { m.clock.AdvanceTo(3 * kNanosPerMilli); }, "a "},
      {"an event put ahead of the next one",
       [&] {
         m.clock.ScheduleAt(5 * kNanosPerMilli, [&] { log += "b "; });
         m.clock.AdvanceTo(5 * kNanosPerMilli);
       },
       "a b "},
      {"a masked request", [&] { m.pic.Pulse(4); }, "a b "},
      {"unmasked", [&] { m.ports.Write(0x21, static_cast<uint8_t>(m.ports.Read(0x21) & ~0x10)); }, "a b irq4 "},
      {"a slave's request",
       [&] {
         m.ports.Write(0xA1, static_cast<uint8_t>(m.ports.Read(0xA1) & ~0x10));
         m.pic.Pulse(12);
       },
       "a b irq4 irq12 "},
      {"Ctrl-Break with interrupts off",
       [&] {
         m.Cli();
         m.keyboard.SignalBreak();
         m.pic.Pulse(4);
       },
       "a b irq4 irq12 "},
      {"interrupts on again", [&] { m.Sti(); }, "a b irq4 irq12 break irq4 "},
      {"the last event's time", [&] { m.clock.AdvanceTo(20 * kNanosPerMilli); }, "a b irq4 irq12 break irq4 c "},
  };
  for (const auto& s : steps) {
    s.act();
    m.SafePoint();
    EXPECT_EQ(log, s.log) << s.step;
  }
}

struct ExitOrder {
  Machine* m;
  std::vector<int>* order;
  ExitProcedure previous;
  int id;
  void Run() {
    m->exitProc = previous;  // each exit procedure puts the previous head back
    order->push_back(id);
  }
};

TEST(Interrupts, ExitChainRunsNewestFirstOnce) {
  std::vector<int> order;
  {
    Machine m;
    ExitOrder a{&m, &order, m.exitProc, 1};
    m.exitProc = Bind<&ExitOrder::Run>(&a);
    ExitOrder b{&m, &order, m.exitProc, 2};
    m.exitProc = Bind<&ExitOrder::Run>(&b);
    m.Shutdown();
    m.Shutdown();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

struct SayGoodbye {
  Machine* m;
  ExitProcedure previous;
  void Run() {
    m->exitProc = previous;
    std::fputs("exit chain ran\n", stderr);
  }
};

void FailFatally() {
  Machine m;
  SayGoodbye bye{&m, m.exitProc};
  m.exitProc = Bind<&SayGoodbye::Run>(&bye);
  m.EndProgramOnFatalError();
  std::terminate();
}

TEST(InterruptsDeathTest, AFatalErrorStillRunsTheExitChain) {
  EXPECT_EXIT(FailFatally(), ::testing::ExitedWithCode(255), "exit chain ran\nkorvan: fatal error");
}

}  // namespace
}  // namespace pc
