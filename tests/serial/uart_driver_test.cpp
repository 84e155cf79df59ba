// The IRQ-driven side of the driver on the virtual PC: opening and closing,
// shared IRQs, the rings, the take-back rule, chaining and the shutdown.
#include "serial/uart_driver.h"

#include <gtest/gtest.h>

#include "serial/serial_fixture.h"

namespace korvan {
namespace {

struct Driver : ::testing::Test, SerialFixture {};

TEST_F(Driver, OpenRefusesBadBasesAndIrqsAndRoundsTheBase) {
  SerialPort port;
  const pc::InterruptVector before = m.GetVector(0x0C);
  EXPECT_FALSE(SerialOpen(driver, port, 0x0007, 4, 96, 0x1A, 256, 256));
  EXPECT_FALSE(SerialOpen(driver, port, 0x3F8, 16, 96, 0x1A, 256, 256));
  EXPECT_EQ(m.dos.heap.Used(), 0u);
  EXPECT_TRUE(m.GetVector(0x0C) == before);

  pc::LoopbackLine cable2;  // outlives com2, which detaches from it when destroyed
  pc::Uart8250 com2{m.clock, m.pic, 3, 1u << 1};
  m.ports.Map(0x2F8, 8, &com2);
  com2.Connect(&cable2.a);
  ASSERT_TRUE(SerialOpen(driver, port, 0x2FF, 3, 96, 0x1A, 256, 256));
  EXPECT_EQ(port.base, 0x2F8);
  EXPECT_EQ(com2.Format().divisor, 96);
  SerialClose(driver, port);
  m.ports.Unmap(0x2F8, 8);
}

TEST_F(Driver, OpenFailsCleanlyWhereNoUartAnswers) {
  SerialPort port;
  const uint8_t mask = m.pic.Mask(0);
  EXPECT_FALSE(SerialOpen(driver, port, 0x2E8, 3, 96, 0x1A, 256, 256));
  EXPECT_EQ(m.dos.heap.Used(), 0u);
  EXPECT_EQ(m.pic.Mask(0), mask);
}

TEST_F(Driver, RingSizesAreBroughtIntoRange) {
  const struct {
    uint16_t asked;
    uint16_t got;
  } cases[] = {{0, 1}, {1, 1}, {8192, 8192}, {0xFC00, 0xFC00}, {0xFC01, 0xFC00}, {65535, 0xFC00}};
  m.dos.heap.SetBudget(1 << 20);
  for (const auto& c : cases) {
    SerialPort port;
    ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, c.asked, c.asked)) << c.asked;
    EXPECT_EQ(port.receiveRing.size, c.got) << c.asked;
    EXPECT_EQ(port.transmitRing.size, c.got) << c.asked;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(port.receiveRing.data) & 15, 0u);
    SerialClose(driver, port);
  }
  EXPECT_EQ(m.dos.heap.Used(), 0u);
}

TEST_F(Driver, OpenFailsWithoutMemoryAndLeavesNothingBehind) {
  m.dos.heap.SetBudget(300);  // room for the receive ring only
  SerialPort port;
  const pc::InterruptVector before = m.GetVector(0x0C);
  EXPECT_FALSE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 200, 200));
  EXPECT_EQ(m.dos.heap.Used(), 0u);
  EXPECT_TRUE(m.GetVector(0x0C) == before);
}

TEST_F(Driver, OpenProgramsTheUartAndHooksTheIrqCloseUndoesIt) {
  SerialPort port;
  const pc::InterruptVector before = m.GetVector(0x0C);
  ASSERT_NE(m.pic.Mask(0) & 0x10, 0);
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 8192, 8192));
  EXPECT_EQ(com1.PeekMcr(), 0x0B);
  EXPECT_EQ(com1.PeekIer(), 0x0F);
  EXPECT_EQ(com1.PeekLcr(), 0x1A);
  EXPECT_FALSE(m.GetVector(0x0C) == before);
  EXPECT_EQ(m.pic.Mask(0) & 0x10, 0);
  EXPECT_TRUE(driver.slots[4].unmaskedByDriver);
  SerialClose(driver, port);
  EXPECT_EQ(com1.PeekMcr(), 0);
  EXPECT_EQ(com1.PeekIer(), 0);
  EXPECT_TRUE(m.GetVector(0x0C) == before);
  EXPECT_NE(m.pic.Mask(0) & 0x10, 0);
  EXPECT_FALSE(cable1.a.dtr);
}

// IRQ 8-15 live on the second interrupt controller: vectors 0x70-0x77, the
// mask at 0xA1, and both controllers acknowledged after each interrupt.
TEST_F(Driver, AnIrqOfTheSecondControllerUsesItsVectorMaskAndAcknowledge) {
  const struct {
    uint8_t irq;
    uint8_t vector;
  } cases[] = {{10, 0x72}, {11, 0x73}, {15, 0x77}};
  for (const auto& c : cases) {
    pc::LoopbackLine cable4;  // outlives com4
    pc::Uart8250 com4{m.clock, m.pic, c.irq, 1u << 3};
    m.ports.Map(0x2E8, 8, &com4);
    com4.Connect(&cable4.a);
    const uint8_t bit = static_cast<uint8_t>(1u << (c.irq & 7));
    const pc::InterruptVector before = m.GetVector(c.vector);
    const uint8_t masterMask = m.pic.Mask(0);
    ASSERT_NE(m.pic.Mask(1) & bit, 0) << int(c.irq);
    SerialPort port;
    ASSERT_TRUE(SerialOpen(driver, port, 0x2E8, c.irq, 96, 0x1A, 64, 64)) << int(c.irq);
    EXPECT_FALSE(m.GetVector(c.vector) == before) << int(c.irq);
    EXPECT_EQ(m.pic.Mask(1) & bit, 0) << int(c.irq);
    EXPECT_EQ(m.pic.Mask(0), masterMask) << int(c.irq);
    EXPECT_TRUE(driver.slots[c.irq].unmaskedByDriver) << int(c.irq);
    FarEndSends(cable4, "slave");
    EXPECT_EQ(ReceiveAll(port), "slave") << int(c.irq);
    EXPECT_EQ(m.pic.InService(1), 0) << int(c.irq);
    EXPECT_EQ(m.pic.InService(0), 0) << int(c.irq);
    SerialClose(driver, port);
    EXPECT_TRUE(m.GetVector(c.vector) == before) << int(c.irq);
    EXPECT_NE(m.pic.Mask(1) & bit, 0) << int(c.irq);
    m.ports.Unmap(0x2E8, 8);
  }
}

TEST_F(Driver, TwoPortsOnOneIrqHookItOnceAndTheLastCloseRestoresIt) {
  SerialPort first, second;
  const pc::InterruptVector before = m.GetVector(0x0C);
  ASSERT_TRUE(SerialOpen(driver, first, 0x3F8, 4, 96, 0x1A, 256, 256));
  const pc::InterruptVector hooked = m.GetVector(0x0C);
  const uint8_t maskAfterFirst = m.pic.Mask(0);
  ASSERT_TRUE(SerialOpen(driver, second, 0x3E8, 4, 96, 0x1A, 256, 256));
  EXPECT_TRUE(m.GetVector(0x0C) == hooked);
  EXPECT_TRUE(driver.slots[4].savedVector == before);
  EXPECT_EQ(m.pic.Mask(0), maskAfterFirst);
  EXPECT_EQ(driver.slots[4].firstPort, &first);
  EXPECT_EQ(driver.slots[4].lastPort, &second);

  // Both are served by the one handler.
  FarEndSends(cable1, "one");
  FarEndSends(cable3, "two");
  EXPECT_EQ(ReceiveAll(first), "one");
  EXPECT_EQ(ReceiveAll(second), "two");

  SerialClose(driver, first);
  EXPECT_TRUE(m.GetVector(0x0C) == hooked);
  EXPECT_EQ(driver.slots[4].firstPort, &second);
  SerialClose(driver, second);
  EXPECT_TRUE(m.GetVector(0x0C) == before);
  EXPECT_NE(m.pic.Mask(0) & 0x10, 0);
}

TEST_F(Driver, SendsAndReceivesThroughTheInterruptSide) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 8192, 8192));
  const std::string text = "\x1b\x39\x70 bonjour";
  EXPECT_EQ(SerialSend(driver, port, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())),
            text.size());
  m.RunFor(static_cast<pc::Nanos>(text.size() + 1) * k1200_7E1.CharTimeNs());
  EXPECT_EQ(Sent(cable1), text);
  EXPECT_EQ(SerialOutputPending(port), 0);
  EXPECT_FALSE(port.transmitting);
  FarEndSends(cable1, "\x1b:q@");
  EXPECT_EQ(ReceiveAll(port), "\x1b:q@");
  SerialClose(driver, port);
}

TEST_F(Driver, ReceiveOnAnEmptyRingReturnsAtOnce) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 256, 256));
  const pc::Nanos t = m.clock.Now();
  uint8_t b = 0x55;
  EXPECT_FALSE(SerialReceive(port, b));
  EXPECT_EQ(b, 0x55);
  EXPECT_EQ(m.clock.Now(), t);
  SerialClose(driver, port);
}

TEST_F(Driver, ABusyHoldingRegisterMakesSendGiveTheByteBack) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 256, 256));
  m.Out(0x3F8, '#');  // someone else's byte is going out; the transmitter is idle
  const uint8_t a = 'a';
  EXPECT_EQ(SerialSend(driver, port, &a, 1), 0);
  EXPECT_EQ(port.transmitRing.count, 0);
  EXPECT_EQ(port.transmitRing.inIndex, 0);
  EXPECT_FALSE(port.transmitting);
  m.RunFor(k1200_7E1.CharTimeNs());
  EXPECT_EQ(SerialSend(driver, port, &a, 1), 1);
  EXPECT_TRUE(port.transmitting);
  m.RunFor(2 * k1200_7E1.CharTimeNs());
  EXPECT_EQ(Sent(cable1), "#a");
  SerialClose(driver, port);

  // Only a call that took every byte gives one back; one cut short by a full
  // ring keeps all it took.
  const struct {
    uint16_t offered;
    uint16_t reported;
    uint16_t held;
  } cases[] = {{1, 0, 0}, {3, 2, 2}, {4, 3, 3}, {5, 4, 4}, {9, 4, 4}};
  const uint8_t bytes[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  for (const auto& c : cases) {
    ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 4, 4));
    m.Out(0x3F8, '#');
    EXPECT_EQ(SerialSend(driver, port, bytes, c.offered), c.reported) << c.offered;
    EXPECT_EQ(port.transmitRing.count, c.held) << c.offered;
    EXPECT_EQ(port.transmitRing.inIndex, c.held % 4) << c.offered;
    EXPECT_FALSE(port.transmitting) << c.offered;
    SerialClose(driver, port);
    m.RunFor(2 * k1200_7E1.CharTimeNs());
  }
}

TEST_F(Driver, AFullTransmitRingTakesNothing) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 4, 4));
  const uint8_t bytes[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  EXPECT_EQ(SerialSend(driver, port, bytes, 8), 4);  // '1' goes straight to the UART
  EXPECT_EQ(SerialSend(driver, port, bytes + 4, 4), 1);
  const ByteRing before = port.transmitRing;
  EXPECT_EQ(SerialSend(driver, port, bytes + 5, 3), 0);
  EXPECT_EQ(port.transmitRing.count, before.count);
  EXPECT_EQ(port.transmitRing.inIndex, before.inIndex);
  EXPECT_EQ(port.transmitRing.outIndex, before.outIndex);
  m.RunFor(6 * k1200_7E1.CharTimeNs());
  EXPECT_EQ(Sent(cable1), "12345");
  SerialClose(driver, port);
}

TEST_F(Driver, AFloodedReceiveRingDropsAndFlagsOverflow) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 4, 4));
  FarEndSends(cable1, "abcdefgh");
  EXPECT_TRUE(port.receiveOverflow);
  EXPECT_EQ(ReceiveAll(port), "abcd");
  FarEndSends(cable1, "ij");
  EXPECT_EQ(ReceiveAll(port), "ij");
  SerialClose(driver, port);
}

TEST_F(Driver, FlushEmptiesTheRings) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 64, 64));
  FarEndSends(cable1, "xyz");
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  SerialSend(driver, port, bytes, 5);
  SerialFlushInput(driver, port);
  SerialFlushOutput(driver, port);
  EXPECT_EQ(port.receiveRing.count, 0);
  EXPECT_EQ(SerialOutputPending(port), 0);
  EXPECT_TRUE(port.transmitting);  // left as it was; the next THRE clears it
  m.RunFor(3 * k1200_7E1.CharTimeNs());
  EXPECT_FALSE(port.transmitting);
  EXPECT_EQ(cable1.a.sent.size(), 1u);
  SerialClose(driver, port);
}

TEST_F(Driver, LineErrorsAndModemChangesAreRecorded) {
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 64, 64));
  com1.ReceiveJudged('p', pc::FrameErrors::Parity);
  m.RunFor(1000);
  EXPECT_TRUE(port.lineStatusEvent);
  EXPECT_NE(port.lineStatus & 0x04, 0);
  com1.SetModemInputs(pc::ModemInputs::Dsr);
  m.RunFor(1000);
  EXPECT_TRUE(port.modemStatusEvent);
  EXPECT_NE(port.modemStatus & 0x02, 0);
  SerialClose(driver, port);
}

TEST_F(Driver, AnInterruptNoPortRaisedGoesToThePreviousHandlerWhenTheIrqWasEnabled) {
  static int calls = 0;
  calls = 0;
  m.SetVector(0x0C, pc::InterruptVector{[](void* c) {
                                          ++calls;
                                          static_cast<pc::Machine*>(c)->Out(0x20, 0x20);
                                        },
                                        &m});
  m.Out(0x21, static_cast<uint8_t>(m.pic.Mask(0) & ~0x10));  // another device uses IRQ 4
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 64, 64));
  EXPECT_FALSE(driver.slots[4].unmaskedByDriver);
  m.RunFor(1000);
  calls = 0;  // the open itself may leave one spurious edge, which is passed on too
  m.pic.SetLine(4, 1u << 8, true);  // the other device
  m.RunFor(1000);
  m.pic.SetLine(4, 1u << 8, false);
  EXPECT_EQ(calls, 1);
  FarEndSends(cable1, "k");  // ours is served and not passed on
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ReceiveAll(port), "k");
  SerialClose(driver, port);
  EXPECT_EQ(m.pic.Mask(0) & 0x10, 0);  // left enabled, as found
}

// A 16550 whose FIFO was left on: IIR carries bits 6 and 7, and a character
// time-out shows as 0x0C.
class FifoUart : public pc::IoDevice {
 public:
  std::string pending;
  uint8_t In(uint16_t port) override {
    switch (port & 7) {
      case 0: {
        if (pending.empty()) return 0;
        const uint8_t c = static_cast<uint8_t>(pending[0]);
        pending.erase(0, 1);
        return c;
      }
      case 2:
        if (pending.empty()) return 0xC1;
        return pending.size() > 1 ? 0xC4 : 0xCC;
      case 3:
        return lcr;
      case 5:
        return static_cast<uint8_t>(0x60 | (pending.empty() ? 0 : 1));
      default:
        return 0;
    }
  }
  void Out(uint16_t port, uint8_t value) override {
    if ((port & 7) == 3) lcr = value;
  }
  uint8_t lcr = 0;
};

TEST_F(Driver, AUartWithItsFifoLeftOnIsStillServed) {
  FifoUart fifo;
  m.ports.Map(0x2E8, 8, &fifo);
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x2E8, 3, 96, 0x1A, 64, 64));
  fifo.pending = "fifo";
  m.pic.SetLine(3, 1u << 9, true);
  m.RunFor(1000);
  m.pic.SetLine(3, 1u << 9, false);
  EXPECT_EQ(ReceiveAll(port), "fifo");
  SerialClose(driver, port);
  m.ports.Unmap(0x2E8, 8);
}

// A UART that always says data is waiting (its divisor latch left open by
// someone else, so the data register never empties).
class ChatteringUart : public pc::IoDevice {
 public:
  uint8_t In(uint16_t port) override { return (port & 7) == 2 ? 0x04 : (port & 7) == 3 ? lcr : 0x41; }
  void Out(uint16_t port, uint8_t value) override {
    if ((port & 7) == 3) lcr = value;
  }
  uint8_t lcr = 0;
};

TEST_F(Driver, AUartThatNeverStopsAskingCannotHangTheHandler) {
  ChatteringUart chatter;
  m.ports.Map(0x2E8, 8, &chatter);
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x2E8, 3, 96, 0x1A, 64, 64));
  m.pic.SetLine(3, 1u << 9, true);
  m.RunFor(1000);  // returns
  EXPECT_TRUE(port.receiveOverflow);
  m.pic.SetLine(3, 1u << 9, false);
  SerialClose(driver, port);
  m.ports.Unmap(0x2E8, 8);
}

TEST_F(Driver, AnEndWithThePortOpenPutsEverythingBack) {
  const pc::InterruptVector irqBefore = m.GetVector(0x0C);
  const pc::InterruptVector timerBefore = m.GetVector(0x08);
  const uint8_t maskBefore = m.pic.Mask(0);
  SerialPort port;
  ASSERT_TRUE(SerialOpen(driver, port, 0x3F8, 4, 96, 0x1A, 64, 64));
  SerialPort polled;
  ASSERT_TRUE(SerialPollStart(driver, 3));
  ASSERT_TRUE(SerialOpen(driver, polled, 0x3E8, 0, 96, 0x1A, 64, 64));
  m.RunFor(100 * pc::kNanosPerMilli);
  m.Shutdown();  // as at a fatal error: the exit chain runs
  EXPECT_TRUE(driver.shutdownDone);
  EXPECT_EQ(com1.PeekMcr(), 0);
  EXPECT_EQ(com1.PeekIer(), 0);
  EXPECT_EQ(com3.PeekMcr(), 0);
  EXPECT_TRUE(m.GetVector(0x0C) == irqBefore);
  EXPECT_EQ(m.pic.Mask(0), maskBefore);
  EXPECT_TRUE(m.GetVector(0x08) == timerBefore);
  EXPECT_EQ(m.pit.Channel0Count(), 65536u);
  EXPECT_EQ(driver.hookState, kPollHookInactive);
  // The rings are left as they were.
  EXPECT_EQ(driver.slots[4].firstPort, &port);
}

}  // namespace
}  // namespace korvan
