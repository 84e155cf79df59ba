// A service's entry on the modem, on the virtual clock: echo=minitel leaves
// the Minitel's local echo on (what is typed also enters KORVAN's page,
// between the service's sequences); cnxfin=service passes Connexion/Fin to the
// service, pressed twice within 2 s it hangs up.
#include <gtest/gtest.h>

#include <string>

#include "modem/modem_line.h"
#include "modem_fixture.h"

namespace modem::test {
namespace {

const std::string kCnxFin = "\x13\x49";

TEST_F(ModemTest, WithTheMinitelEchoingItsEchoIsNeverCutAndKorvanSeesWhatIsTyped) {
  line->echoBy = services::EchoBy::Minitel;
  SetUp1200();
  ASSERT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_EQ(device->heard.find(kEchoOff), std::string::npos);
  EXPECT_FALSE(line->EchoCut());
  ClearRecords();
  device->Say("ab\x13\x41");  // typed, then Envoi: a key the screen never shows
  Run(0.1);
  EXPECT_EQ(service->received, "ab\x13\x41");
  EXPECT_EQ(uart.bytes, "ab");
  EXPECT_EQ(device->heard, "") << "the Minitel shows it itself";
  // Typed inside one of the service's sequences: KORVAN's page gets it after.
  ClearRecords();
  service->Speak("\x1f\x41");  // a position: its column still to come
  Run(0.1);
  device->Say("c");
  Run(0.1);
  service->Speak("\x41" "d");
  Run(1);
  EXPECT_EQ(uart.bytes, "\x1f\x41\x41" "cd");
  EXPECT_EQ(service->received, "c");
  // The session ends: nothing to put back.
  ClearRecords();
  device->Say(kCnxFin);
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(device->heard, "");
}

TEST_F(ModemTest, ConnexionFinForTheServiceIsPassedOnAndTwiceWithinTwoSecondsHangsUp) {
  line->cnxFin = services::CnxFinDoes::Service;
  SetUp1200();
  ASSERT_EQ(line->state(), ModemLine::State::Online);
  ClearRecords();
  device->Say(kCnxFin);
  Run(2.5);
  Send(kCnxFin);  // from a script (CNXFIN), as if typed: more than 2 s later
  Run(0.1);
  EXPECT_EQ(service->received, kCnxFin + kCnxFin);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_EQ(service->disconnects, 0);
  Run(1.8);
  device->Say(kCnxFin);  // within 2 s of the last one
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(service->disconnects, 1);
  EXPECT_EQ(service->received, kCnxFin + kCnxFin) << "the one that hangs up is not passed on";
  // Offline it dials, and the next session starts afresh.
  device->Say(kCnxFin);
  Run(0.1);
  ASSERT_EQ(line->state(), ModemLine::State::Online);
  service->received.clear();
  device->Say(kCnxFin);
  Run(0.1);
  EXPECT_EQ(service->received, kCnxFin);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
}

}  // namespace
}  // namespace modem::test
