// The tick and Ctrl-Break hooks on the virtual clock, chaining to what was
// there before, and the exit hook putting everything back.
#include "shell/hooks.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/machine.h"

namespace korvan {
namespace {

struct Counter {
  int calls = 0;
  static void Count(void* c) { ++static_cast<Counter*>(c)->calls; }
};

class HooksTest : public ::testing::Test {
 protected:
  HooksTest() : console(machine) { console.Init(); }
  ~HooksTest() override {
    ExitHook(hooks);
    FreePageBuffers(machine, buffers);
  }
  pc::Machine machine;
  pc::Console console;
  HookState hooks;
  PageBuffers buffers;
  Settings settings;
};

TEST_F(HooksTest, TickHookCounts182TicksIn10SecondsAndChains) {
  Counter before;
  machine.SetVector(pc::kIntUserTick, pc::InterruptVector{Counter::Count, &before});
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_EQ(ReadTicks(hooks), 0u);
  machine.RunFor(10 * pc::kNanosPerSecond);
  EXPECT_EQ(ReadTicks(hooks), 182u);  // 1193182 / 65536 = 18.2 a second
  EXPECT_EQ(before.calls, 182);       // the previous handler still runs
  EXPECT_TRUE(machine.InterruptsEnabled());
}

TEST_F(HooksTest, ReadTicksKeepsInterruptsOffWhenTheyWereOff) {
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  machine.Cli();
  ReadTicks(hooks);
  EXPECT_FALSE(machine.InterruptsEnabled());
  machine.Sti();
}

TEST_F(HooksTest, CtrlBreakSetsBreakRequestedAndNeverEndsTheProgram) {
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_FALSE(console.checkBreak);
  EXPECT_FALSE(hooks.breakRequested);
  machine.keyboard.SignalBreak();
  machine.SafePoint();
  EXPECT_TRUE(hooks.breakRequested);
  // The console's own handler still ran: Ctrl-Break reads as code 3.
  EXPECT_EQ(console.ReadKey(), 3);
}

TEST_F(HooksTest, ExitHookPutsBothVectorsAndTheExitChainBack) {
  Counter previousExit;
  machine.exitProc = pc::ExitProcedure{Counter::Count, &previousExit};
  const pc::InterruptVector tick = machine.GetVector(pc::kIntUserTick);
  const pc::InterruptVector brk = machine.GetVector(pc::kIntCtrlBreak);
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_NE(machine.GetVector(pc::kIntUserTick), tick);
  EXPECT_NE(machine.GetVector(pc::kIntCtrlBreak), brk);
  // The end of the program runs the chain: the hook first, then the one before.
  machine.Shutdown();
  EXPECT_EQ(machine.GetVector(pc::kIntUserTick), tick);
  EXPECT_EQ(machine.GetVector(pc::kIntCtrlBreak), brk);
  EXPECT_EQ(previousExit.calls, 1);
  EXPECT_FALSE(hooks.installed);
}

TEST_F(HooksTest, PageBuffersFromTheDosHeap) {
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  ASSERT_NE(buffers.page, nullptr);
  ASSERT_NE(buffers.drcs, nullptr);
  EXPECT_EQ(machine.dos.heap.Used(), pc::DosHeap::Cost(3000) + pc::DosHeap::Cost(1880));
  // The page starts erased.
  EXPECT_EQ(buffers.page->cells[0][0].character, BlankCell.character);
  EXPECT_EQ(uint16_t{buffers.page->cells[24][39].attributes}, uint16_t{BlankCell.attributes});
  EXPECT_EQ(buffers.drcs->sets[1][93][9], 0);
}

TEST_F(HooksTest, NoDrcsBufferWithoutDrcsEmulation) {
  settings.emulateDrcs = false;
  ASSERT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_NE(buffers.page, nullptr);
  EXPECT_EQ(buffers.drcs, nullptr);
}

TEST_F(HooksTest, MemoryTooShortForThePageOrTheDrcs) {
  machine.dos.heap.SetBudget(pc::DosHeap::Cost(kPageBufferSize));
  EXPECT_TRUE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_NE(buffers.page, nullptr);
  EXPECT_EQ(buffers.drcs, nullptr);  // the program goes on without DRCS
  ExitHook(hooks);
  FreePageBuffers(machine, buffers);
  machine.dos.heap.SetBudget(100);
  EXPECT_FALSE(InstallHooks(machine, console, hooks, settings, buffers));
  EXPECT_EQ(buffers.page, nullptr);
}

}  // namespace
}  // namespace korvan
