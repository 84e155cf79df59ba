// The 8250 model: interrupt identification and its priorities, OUT2 gating,
// character timing, overrun, and what a receiver hears at the wrong speed.
#include "platform/uart8250.h"

#include <gtest/gtest.h>

#include "platform/loopback_line.h"
#include "platform/machine.h"
#include "platform/termios_line.h"

namespace pc {
namespace {

constexpr uint16_t kBase = 0x3F8;
const LineFormat k1200{96, 0x1A};
const LineFormat k4800{24, 0x1A};

struct UartModel : ::testing::Test {
  Machine m;
  LoopbackLine cable;
  Uart8250 uart{m.clock, m.pic, 4, 1};
  void SetUp() override {
    m.ports.Map(kBase, 8, &uart);
    uart.Connect(&cable.a);
    m.ports.Write(kBase + 3, 0x80);
    m.ports.Write(kBase + 0, 96);
    m.ports.Write(kBase + 1, 0);
    m.ports.Write(kBase + 3, 0x1A);
  }
  uint8_t Rd(uint16_t reg) { return m.ports.Read(kBase + reg); }
  void Wr(uint16_t reg, uint8_t v) { m.ports.Write(kBase + reg, v); }
};

TEST_F(UartModel, InterruptIdentificationFollowsPriorities) {
  Wr(UartReg::InterruptEnable, 0x0F);
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::TransmitterEmpty);  // raised by enabling it
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::NonePending);       // reading IIR cleared it
  uart.SetModemInputs(ModemInputs::Cts);
  cable.a.Inject('A', k1200);
  cable.a.Inject('B', k1200);  // overrun
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::LineStatus);
  EXPECT_EQ(Rd(UartReg::LineStatus) & Lsr::OverrunError, Lsr::OverrunError);
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::ReceivedData);
  EXPECT_EQ(Rd(UartReg::Data), 'B');
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::ModemStatus);
  EXPECT_EQ(Rd(UartReg::ModemStatus), ModemInputs::Cts | Msr::DeltaCts);
  EXPECT_EQ(Rd(UartReg::InterruptId), Iir::NonePending);
}

TEST_F(UartModel, Out2GatesTheIrqOutput) {
  Wr(UartReg::InterruptEnable, Ier::ReceivedData);
  cable.a.Inject('x', k1200);
  EXPECT_FALSE(uart.IrqOutput());
  Wr(UartReg::ModemControl, Mcr::Dtr | Mcr::Rts | Mcr::Out2);
  EXPECT_TRUE(uart.IrqOutput());
  EXPECT_NE(m.pic.Requests(0) & 0x10, 0);
  EXPECT_TRUE(cable.a.dtr && cable.a.rts);
  Rd(UartReg::Data);
  EXPECT_FALSE(uart.IrqOutput());
}

TEST_F(UartModel, HoldingRegisterEmptiesOneCharacterTimeAfterAWrite) {
  const Nanos charTime = k1200.CharTimeNs();  // 10 bits at 1200 bit/s
  EXPECT_EQ(charTime, 10 * 833333);
  Wr(UartReg::Data, 'Z');
  EXPECT_EQ(Rd(UartReg::LineStatus) & (Lsr::HoldingEmpty | Lsr::TransmitterEmpty), 0);
  m.RunFor(charTime - 1000);
  EXPECT_EQ(Rd(UartReg::LineStatus) & Lsr::HoldingEmpty, 0);
  EXPECT_TRUE(cable.a.sent.empty());
  m.RunFor(1000);
  EXPECT_EQ(Rd(UartReg::LineStatus) & Lsr::HoldingEmpty, Lsr::HoldingEmpty);
  ASSERT_EQ(cable.a.sent.size(), 1u);
  EXPECT_EQ(cable.a.sent[0], 'Z');
  EXPECT_TRUE(cable.a.sentFormats[0] == k1200);
}

TEST_F(UartModel, SevenBitFramesDropTheEighthBit) {
  cable.a.Inject(0xC1, k1200);
  EXPECT_EQ(Rd(UartReg::Data), 0x41);
}

TEST_F(UartModel, AFrameAtAnotherSpeedIsGarbledOrLost) {
  cable.a.Inject(0x70, k4800);
  const uint8_t lsr = Rd(UartReg::LineStatus);
  if (lsr & Lsr::DataReady) {
    const uint8_t v = Rd(UartReg::Data);
    EXPECT_TRUE(v != 0x70 || (lsr & Lsr::Errors));
  }
}

TEST_F(UartModel, LoopbackModeSendsToItself) {
  Wr(UartReg::ModemControl, Mcr::Loop);
  Wr(UartReg::Data, 'L');
  m.RunFor(k1200.CharTimeNs());
  EXPECT_TRUE(cable.a.sent.empty());
  EXPECT_EQ(Rd(UartReg::LineStatus) & Lsr::DataReady, Lsr::DataReady);
  EXPECT_EQ(Rd(UartReg::Data), 'L');
}

struct HearCase {
  const char* name;
  uint8_t value;
  LineFormat sender;
  LineFormat receiver;
  bool heardIntact;
};

TEST(HearFrame, SameFormatIsIntactOtherwiseNot) {
  const LineFormat k1200_8N1{96, 0x03};
  const HearCase cases[] = {
      {"same 1200 7E1", 0x1B, k1200, k1200, true},
      {"same 4800 7E1", 0x3A, k4800, k4800, true},
      {"sent 1200 heard 4800", 0x1B, k1200, k4800, false},
      {"sent 4800 heard 1200", 0x1B, k4800, k1200, false},
      {"sent 4800 heard 1200 (p)", 0x70, k4800, k1200, false},
      {"sent 1200 heard 9600", 0x64, k1200, LineFormat{12, 0x1A}, false},
      {"7E1 heard as 8N1", 0x43, k1200, k1200_8N1, false},
  };
  for (const HearCase& c : cases) {
    const auto heard = HearFrame(c.value, c.sender, c.receiver);
    const bool intact = heard.size() == 1 && heard[0].value == c.value && heard[0].errors == 0;
    EXPECT_EQ(intact, c.heardIntact) << c.name;
  }
}

TEST(HearFrame, ASlowFrameAtAFastReceiverBreaksIntoSeveral) {
  // NUL at 1200 seen at 9600: the long low run reads as a break.
  const auto heard = HearFrame(0x00, LineFormat{96, 0x1A}, LineFormat{12, 0x1A});
  ASSERT_FALSE(heard.empty());
  EXPECT_NE(heard[0].errors & FrameErrors::Break, 0);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST(ParityMarkDecoder, UndoesTheTtysMarking) {
  const struct {
    const char* name;
    std::vector<uint8_t> in;
    std::vector<std::pair<uint8_t, uint8_t>> out;
  } cases[] = {
      {"plain", {0x41, 0x1B}, {{0x41, 0}, {0x1B, 0}}},
      {"doubled 0xFF", {0xFF, 0xFF, 0x42}, {{0xFF, 0}, {0x42, 0}}},
      {"parity error", {0xFF, 0x00, 0x71, 0x40}, {{0x71, FrameErrors::Parity}, {0x40, 0}}},
      {"break", {0xFF, 0x00, 0x00}, {{0x00, FrameErrors::Break | FrameErrors::Framing}}},
  };
  for (const auto& c : cases) {
    ParityMarkDecoder d;
    std::vector<std::pair<uint8_t, uint8_t>> got;
    for (uint8_t b : c.in) {
      uint8_t v = 0, e = 0;
      if (d.Feed(b, v, e)) got.emplace_back(v, e);
    }
    EXPECT_EQ(got, c.out) << c.name;
  }
}

}  // namespace
}  // namespace pc
