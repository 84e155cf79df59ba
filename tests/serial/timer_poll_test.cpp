// Ports without an IRQ, serviced from the sped-up timer.
#include <gtest/gtest.h>

#include "platform/real_memory.h"
#include "serial/serial_fixture.h"
#include "serial/uart_driver.h"

namespace korvan {
namespace {

struct TimerPoll : ::testing::Test, SerialFixture {
  uint32_t BiosTicks() { return m.memory.ReadDword(pc::bda::kSegment, pc::bda::kTickCount); }
};

TEST_F(TimerPoll, StartSpeedsTheTimerUpButKeepsTheBiosClockRate) {
  const pc::InterruptVector before = m.GetVector(0x08);
  ASSERT_TRUE(SerialPollStart(driver, 3));
  EXPECT_EQ(m.pit.Channel0Count(), 8192u);
  const uint32_t t0 = BiosTicks();
  m.RunFor(pc::kNanosPerSecond);
  const uint32_t ticks = BiosTicks() - t0;
  EXPECT_GE(ticks, 18u);
  EXPECT_LE(ticks, 19u);

  EXPECT_FALSE(SerialPollStart(driver, 5));  // already active: nothing changes
  EXPECT_EQ(m.pit.Channel0Count(), 8192u);
  EXPECT_EQ(driver.hookState, 3);

  SerialPollStop(driver);
  EXPECT_EQ(driver.hookState, kPollHookInactive);
  EXPECT_EQ(m.pit.Channel0Count(), 65536u);
  EXPECT_TRUE(m.GetVector(0x08) == before);
  const uint32_t t1 = BiosTicks();
  m.RunFor(pc::kNanosPerSecond);
  EXPECT_GE(BiosTicks() - t1, 18u);
  EXPECT_LE(BiosTicks() - t1, 19u);
}

// The handler found on the timer is chained at its normal rate to the end:
// the timer is back at its normal count before the last chained call, the
// hook is gone right after it, and polled ports are left alone meanwhile.
TEST_F(TimerPoll, StoppingSlowsTheTimerOneTickBeforeTheLastChainedCall) {
  struct Chained {
    pc::Machine* m;
    std::vector<uint32_t> countAtCall;
  } chained{&m, {}};
  const pc::InterruptVector bios = m.GetVector(0x08);
  const pc::InterruptVector standIn{[](void* c) {
                                      auto& k = *static_cast<Chained*>(c);
                                      k.countAtCall.push_back(k.m->pit.Channel0Count());
                                      k.m->Out(0x20, 0x20);
                                    },
                                    &chained};
  for (pc::Nanos runFirst : {20 * pc::kNanosPerMilli, 63 * pc::kNanosPerMilli, 100 * pc::kNanosPerMilli}) {
    m.SetVector(0x08, standIn);
    SerialPort port;
    ASSERT_TRUE(SerialPollStart(driver, 3));
    ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 0, 96, 0x1A, 64, 64));
    m.RunFor(runFirst);
    chained.countAtCall.clear();
    m.clock.ScheduleAfter(pc::kNanosPerMilli, [this] { cable1.a.Inject('x', k1200_7E1); });
    SerialPollStop(driver);
    EXPECT_EQ(port.receiveRing.count, 0) << runFirst;
    ASSERT_FALSE(chained.countAtCall.empty()) << runFirst;
    EXPECT_LE(chained.countAtCall.size(), 2u) << runFirst;
    EXPECT_EQ(chained.countAtCall.back(), 65536u) << runFirst;
    EXPECT_TRUE(m.GetVector(0x08) == standIn) << runFirst;
    EXPECT_EQ(driver.hookState, kPollHookInactive);
    SerialClose(driver, port);
  }
  m.SetVector(0x08, bios);
}

TEST_F(TimerPoll, StopWhenInactiveReturnsAtOnce) {
  const pc::Nanos t = m.clock.Now();
  SerialPollStop(driver);
  EXPECT_EQ(m.clock.Now(), t);
  EXPECT_EQ(m.pit.Channel0Count(), 65536u);
}

TEST_F(TimerPoll, APortWithoutIrqIsServedOnEveryFastTick) {
  ASSERT_TRUE(SerialPollStart(driver, 3));
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 0, 96, 0x1A, 256, 256));
  EXPECT_EQ(com1.PeekMcr(), 0x03);  // no OUT2
  EXPECT_EQ(com1.PeekIer(), 0x00);
  const std::string probe("\0\0\0\0\x1b\x39\x70\0\0\0\0", 11);
  uint16_t offered = 0;
  while (offered < probe.size()) {
    offered += SerialSend(driver, port, reinterpret_cast<const uint8_t*>(probe.data()) + offered,
                          static_cast<uint16_t>(probe.size() - offered));
    if (offered < probe.size()) m.WaitForInterrupt();
  }
  while (SerialOutputPending(port) != 0) m.WaitForInterrupt();
  m.RunFor(50 * pc::kNanosPerMilli);
  EXPECT_EQ(Sent(cable1), probe);
  FarEndSends(cable1, "\x1b:qJ");
  EXPECT_EQ(ReceiveAll(port), "\x1b:qJ");
  SerialClose(driver, port);
  SerialPollStop(driver);
  EXPECT_EQ(m.pit.Channel0Count(), 65536u);
}

}  // namespace
}  // namespace korvan
