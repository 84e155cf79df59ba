// The simulated Minitel on COM1 of the virtual PC: it answers at its own speed
// only, and the welcome page arrives at the modem's pace.
#include "sim/sim_com_line.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/uart8250.h"
#include "serial/uart_driver.h"

namespace sim {
namespace {

struct SimOnCom1 : ::testing::Test {
  pc::Machine m;
  SimComLine line{m.clock, MinitelModel::Minitel1B, 4800};
  pc::Uart8250 uart{m.clock, m.pic, 4, 1};
  korvan::SerialDriver driver{m};
  korvan::SerialPort port;

  void SetUp() override {
    m.ports.Map(0x3F8, 8, &uart);
    uart.Connect(&line);
    korvan::SerialInit(driver);
  }
  std::string Exchange(uint16_t divisor, const std::string& request) {
    EXPECT_TRUE(korvan::SerialOpen(driver, port, 0x3F8, 4, divisor, 0x1A, 4096, 256));
    m.RunFor(2 * pc::kNanosPerSecond);  // let the welcome page go by
    uint8_t b;
    while (korvan::SerialReceive(port, b)) {
    }
    korvan::SerialSend(driver, port, reinterpret_cast<const uint8_t*>(request.data()),
                       static_cast<uint16_t>(request.size()));
    m.RunFor(200 * pc::kNanosPerMilli);
    std::string got;
    while (korvan::SerialReceive(port, b)) got += static_cast<char>(b);
    korvan::SerialClose(driver, port);
    return got;
  }
};

TEST_F(SimOnCom1, AnswersAtItsOwnSpeed) {
  EXPECT_EQ(Exchange(24, "\x1b\x39\x70"), "\x1b\x3a\x71\x4a");
}

TEST_F(SimOnCom1, DoesNotHearTheWrongSpeed) {
  EXPECT_EQ(Exchange(96, "\x1b\x39\x70"), "");
  EXPECT_EQ(line.minitel().SocketSpeed(), 4800u);
}

TEST_F(SimOnCom1, SendsTheWelcomePageAtTheModemPace) {
  ASSERT_TRUE(korvan::SerialOpen(driver, port, 0x3F8, 4, 24, 0x1A, 4096, 256));
  m.RunFor(100 * pc::kNanosPerMilli);
  // The connection report (4 bytes), then 100 ms of a 1200 bit/s modem: about 12 characters.
  EXPECT_GE(port.receiveRing.count, 14);
  EXPECT_LE(port.receiveRing.count, 17);
  uint8_t b = 0;
  std::string head;
  for (int i = 0; i < 4 && korvan::SerialReceive(port, b); ++i) head += static_cast<char>(b);
  EXPECT_EQ(head, "\x13\x59\x13\x53");
  korvan::SerialClose(driver, port);
}

}  // namespace
}  // namespace sim
