// KORVAN as the Minitel's modem: where each byte goes, on the virtual clock.
#include "modem/modem_line.h"

#include <gtest/gtest.h>

#include <string>

#include "modem_fixture.h"

namespace modem::test {
namespace {

TEST_F(ModemTest, OfflineTheModemStandsAsideAndDialsOnceTheSetUpIsOver) {
  line->ModemControl(true, true);
  Send(kProbe);
  device->Say(kStatusOffline);
  EXPECT_EQ(device->heard, kProbe);
  Run(0.5 * static_cast<double>(CharTime()) / pc::kNanosPerSecond);
  EXPECT_EQ(service->connects, 0) << "the PC may still speak";
  Run(1);
  EXPECT_EQ(uart.bytes, kStatusOffline + kReport) << "the answer first, then the carrier";
  EXPECT_EQ(device->heard, kProbe + kAskRouting + kEchoOff);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_TRUE(line->EchoCut());
  EXPECT_EQ(notices, std::vector<std::string>{"connected to tcp:test:3615"});
  EXPECT_EQ(sessions, std::vector<bool>{true});
}

TEST_F(ModemTest, AfterASpeedCommandTheProbeAtTheNewSpeedEndsTheSetUp) {
  line->ModemControl(true, true);
  Send(kProbe);
  device->Say(kStatusOffline);
  Send("\x1b\x3a\x6b\x76");  // 4800 bit/s
  pc::LineFormat f4800;
  f4800.divisor = 24;
  line->FormatChanged(f4800);
  uart.format = f4800;
  EXPECT_EQ(device->format, f4800) << "the device follows the UART";
  Send(kProbe);
  device->Say(kStatusOffline);
  EXPECT_EQ(service->connects, 1) << "at once";
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
}

TEST_F(ModemTest, TheServicesBytesReachTheMinitelAndKorvanAtTheLinesPace) {
  SetUp1200();
  ClearRecords();
  service->Speak("\x0c" "Bonjour");
  Run(0.001);
  EXPECT_LE(uart.bytes.size(), 1u);
  Run(1);
  EXPECT_EQ(device->heard, "\x0c" "Bonjour");
  EXPECT_EQ(uart.bytes, "\x0c" "Bonjour");
  ASSERT_EQ(uart.times.size(), 8u);
  for (size_t i = 1; i < uart.times.size(); ++i) EXPECT_EQ(uart.times[i] - uart.times[i - 1], CharTime()) << i;
  EXPECT_EQ(service->received, "");
}

TEST_F(ModemTest, TheMinitelsKeyboardReachesTheServiceOnlyOnce) {
  SetUp1200();
  ClearRecords();
  device->Say("MARTIN\x13\x41");  // a name and Envoi
  Run(0.1);
  EXPECT_EQ(service->received, "MARTIN\x13\x41");
  EXPECT_EQ(uart.bytes, "") << "KORVAN sees what the service echoes, not the keys";
  EXPECT_EQ(device->heard, "") << "no echo of the modem's own";
  service->Speak("MARTIN");
  Run(1);
  EXPECT_EQ(device->heard, "MARTIN");
  EXPECT_EQ(uart.bytes, "MARTIN");
}

TEST_F(ModemTest, WhatKorvanSendsGoesToTheServiceAsIfTyped) {
  SetUp1200();
  ClearRecords();
  Send(std::string("\0\0PARIS\x13\x41", 9));  // a script's SEND and ENVOI; NULs are padding
  Run(0.1);
  EXPECT_EQ(service->received, "PARIS\x13\x41");
  EXPECT_EQ(device->heard, "");
  EXPECT_EQ(uart.bytes, "");
}

TEST_F(ModemTest, AnAnswerGoesBackToWhoeverSentTheLastProtocolSequence) {
  SetUp1200();
  ClearRecords();
  // KORVAN's probe (ONLINE): the Minitel's answer to KORVAN alone, with the
  // status of the session this modem holds.
  Send(kProbe);
  EXPECT_EQ(device->heard, kProbe);
  device->Say(kStatusOffline);
  Run(0.1);
  EXPECT_EQ(uart.bytes, "\x1b\x3a\x71\x4e");
  EXPECT_EQ(service->received, "");
  ClearRecords();
  // The service asks the Minitel's identity and its keyboard's status: the
  // answers to the service alone; KORVAN's page never sees the requests.
  service->Speak("\x1b\x39\x7b");
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1b\x39\x7b");
  device->Say("\x01" "Cv;\x04");
  service->Speak("\x1b\x3a\x72\x59");
  Run(0.1);
  device->Say("\x1b\x3b\x73\x59\x41");
  Run(0.1);
  EXPECT_EQ(service->received, "\x01" "Cv;\x04" "\x1b\x3b\x73\x59\x41");
  EXPECT_EQ(uart.bytes, "");
}

TEST_F(ModemTest, KorvansPageFollowsTheModeTheServiceSetsOnTheMinitel) {
  SetUp1200();
  ClearRecords();
  service->Speak("\x1b\x3a\x69\x43" "A");  // scroll mode, then a letter
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1b\x3a\x69\x43" "A");
  device->Say("\x1b\x3a\x73\x42");  // the Minitel's report
  Run(0.1);
  EXPECT_EQ(service->received, "\x1b\x3a\x73\x42");
  EXPECT_EQ(uart.bytes, "A\x1b\x3a\x73\x42") << "the report in place of the request";
}

TEST_F(ModemTest, KorvansSequenceWaitsForTheEndOfTheServicesOwn) {
  SetUp1200();
  ClearRecords();
  service->Speak("\x1f\x41");  // a position: its column still to come
  Run(0.1);
  Send(kProbe);
  EXPECT_EQ(device->heard, "\x1f\x41") << "not inside the position";
  service->Speak("\x41" "x");
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1f\x41\x41" + kProbe + "x");
}

TEST_F(ModemTest, ConnexionFinOnTheMinitelHangsUpAndDialsAgain) {
  SetUp1200();
  ClearRecords();
  device->Say("\x13\x49");
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(service->disconnects, 1);
  EXPECT_EQ(service->received, "") << "the key acts on the modem, never sent";
  EXPECT_EQ(device->heard, kEchoOn) << "the Minitel's own echo back";
  EXPECT_EQ(uart.bytes, kReport);
  EXPECT_EQ(notices, std::vector<std::string>{"session with tcp:test:3615 ended"});
  // Offline the keyboard is the Minitel's own again, and the PC's.
  device->Say("ab");
  Run(0.1);
  EXPECT_EQ(uart.bytes, kReport + "ab");
  ClearRecords();
  device->Say("\x13\x49");
  Run(0.1);
  EXPECT_EQ(service->connects, 2);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_EQ(device->heard, kEchoOff);
  EXPECT_EQ(uart.bytes, kReport);
  EXPECT_EQ(sessions, (std::vector<bool>{true, false, true}));
}

TEST_F(ModemTest, ConnexionFinFromAScriptDoesTheSame) {
  SetUp1200();
  ClearRecords();
  Send("\x13\x49");
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(device->heard, kEchoOn);
  Send("\x13\x49");
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_EQ(service->received, "");
}

TEST_F(ModemTest, AServiceGoneMidPageIsSaidAndTheMinitelGetsItsEchoBack) {
  SetUp1200();
  ClearRecords();
  service->Speak("\x0c" "Bonj\x1f");  // cut inside a position
  Run(1);
  Send(kProbe);  // held until the service's sequence ends
  service->Drop("tcp:test:3615: connection reset by peer");
  Run(1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  // The position closed on both sides (row and column 1), then the probe.
  EXPECT_EQ(uart.bytes, "\x0c" "Bonj\x1f" "AA" + kReport);
  EXPECT_EQ(device->heard, "\x0c" "Bonj\x1f" "AA" + kProbe + kEchoOn);
  EXPECT_EQ(notices, std::vector<std::string>{"tcp:test:3615: connection reset by peer"});
  EXPECT_FALSE(line->EchoCut());
}

TEST_F(ModemTest, AServiceThatCannotBeReachedIsSaidAndNothingChangesOnTheMinitel) {
  service->refuse = true;
  service->reason = "tcp:test:3615: connection refused";
  std::vector<std::string> failures;
  line->failed = [&failures](const std::string& text) { failures.push_back(text); };
  SetUp1200();
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(device->heard, kProbe + kAskRouting) << "asked, the echo never cut";
  EXPECT_EQ(uart.bytes, kStatusOffline) << "no carrier came";
  EXPECT_EQ(notices, std::vector<std::string>{"tcp:test:3615: connection refused"});
  EXPECT_EQ(failures, notices);
  EXPECT_TRUE(sessions.empty());
}

TEST_F(ModemTest, AtTheEndTheRoutingIsPutBackBeforeTheSpeed) {
  SetUp1200();
  ClearRecords();
  Send("\x1b\x3a\x6b\x76");  // the Minitel's first speed put back
  EXPECT_EQ(device->heard, kEchoOn + "\x1b\x3a\x6b\x76");
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  line->ModemControl(false, false);
  Run(1);
  EXPECT_EQ(service->connects, 1) << "never dialled again";
}

// The Minitel is asked its routing at the first call; the end puts back
// what it answered (the power-on routing when it said nothing), not more.
TEST(ModemRouting, TheEndPutsBackTheRoutingTheMinitelHeldAtTheFirstCall) {
  struct Case {
    const char* name;
    std::string answers;  // what the Minitel says once the session is up
    std::string atEnd;    // what it is sent as the line closes
  };
  const std::string screenEchoCut = "\x1b\x3b\x63\x58\x48";
  const std::string socketKeysCut = "\x1b\x3b\x63\x5b\x40";
  const Case cases[] = {
      {"no answer: the power-on routing", "", kEchoOn},
      {"as at power-on", kRoutingAtPowerOn, kEchoOn},
      {"the echo already cut: left cut", screenEchoCut, ""},
      {"the echo already cut, then the cut answered", screenEchoCut + screenEchoCut, ""},
      {"the keyboard already off the socket: only the echo", socketKeysCut, kEchoOn},
      {"an answer naming no module: ignored", "\x1b\x3b\x63\x41\x48", kEchoOn},
  };
  for (const Case& c : cases) {
    ModemRig rig;
    rig.SetUp1200();
    ASSERT_EQ(rig.line->state(), ModemLine::State::Online) << c.name;
    EXPECT_EQ(rig.device->heard, kProbe + kAskRouting + kEchoOff) << c.name;
    rig.device->Say(c.answers);
    rig.Run(0.1);
    EXPECT_EQ(rig.uart.bytes, kStatusOffline + kReport) << c.name << ": the modem's answers are its own";
    rig.ClearRecords();
    rig.line->ModemControl(false, false);
    EXPECT_EQ(rig.device->heard, c.atEnd) << c.name;
  }
}

// Asked once: a call made again by the key asks nothing more.
TEST_F(ModemTest, TheRoutingIsAskedOnlyAtTheFirstCall) {
  SetUp1200();
  device->Say("\x1b\x3b\x63\x58\x48");  // its echo was already cut
  Run(0.1);
  ClearRecords();
  device->Say("\x13\x49");
  Run(0.1);
  EXPECT_EQ(device->heard, "") << "the echo left as it was";
  device->Say("\x13\x49");
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Online);
  EXPECT_EQ(device->heard, kEchoOff);
}

TEST_F(ModemTest, TheLineClosedHangsUpAndPutsTheRoutingBack) {
  SetUp1200();
  ClearRecords();
  line->ModemControl(false, false);
  EXPECT_EQ(device->heard, kEchoOn);
  EXPECT_EQ(service->disconnects, 1);
  device->Say("\x13\x49");
  Run(1);
  EXPECT_EQ(service->connects, 1) << "no line, no call";
}

TEST_F(ModemTest, AMinitelThatNeverAnswersIsNeverDialledFor) {
  line->ModemControl(true, true);
  for (int i = 0; i < 5; ++i) {
    Send(kProbe);
    Run(1);
  }
  EXPECT_EQ(service->connects, 0);
  // Nor one that answered, was sent a speed command, and fell silent.
  Send(kProbe);
  device->Say(kStatusOffline);
  Send("\x1b\x3a\x6b\x7f");
  Send(kProbe);
  Run(5);
  EXPECT_EQ(service->connects, 0);
}

}  // namespace
}  // namespace modem::test
