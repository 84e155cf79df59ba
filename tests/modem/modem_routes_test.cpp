// The modem's route rows, each read through the modem on the virtual clock,
// and what a hostile service sends: the answers to those who asked, in
// order, never inside one of the service's sequences; the socket kept; a
// reset's echo cut again; a stream cut mid-sequence closed.
#include <gtest/gtest.h>

#include <string>

#include "modem/askers.h"
#include "modem_fixture.h"

namespace modem::test {
namespace {

const std::string kStatusOnline = "\x1b\x3a\x71\x4e";  // the answer KORVAN reads while connected

TEST_F(ModemTest, EachPieceGoesWhereItsRowSays) {
  enum class From { Korvan, Minitel, MinitelGarbled };
  struct Case {
    const char* name;
    bool online;
    From from;
    std::string bytes;
    std::string toMinitel, toKorvan, toService;
  } cases[] = {
      {"KORVAN's text offline", false, From::Korvan, "AB", "AB", "", ""},
      {"KORVAN's text online", true, From::Korvan, "AB", "", "", "AB"},
      {"KORVAN's padding offline", false, From::Korvan, std::string("\0", 1), std::string("\0", 1), "", ""},
      {"KORVAN's padding online", true, From::Korvan, std::string("\0", 1), "", "", ""},
      {"KORVAN's key online", true, From::Korvan, "\x13\x41", "", "", "\x13\x41"},
      {"KORVAN's request online", true, From::Korvan, "\x1b\x39\x72", "\x1b\x39\x72", "", ""},
      {"the keyboard offline", false, From::Minitel, "ab\x13\x41", "", "ab\x13\x41", ""},
      {"the keyboard online", true, From::Minitel, "ab\x13\x41", "", "", "ab\x13\x41"},
      {"a garbled answer offline", false, From::MinitelGarbled, "\x7f", "", "\x7f", ""},
      {"a garbled byte online", true, From::MinitelGarbled, "\x7f", "", "", ""},
      {"an unasked answer online", true, From::Minitel, "\x1b\x3a\x75\x64", "", "", ""},
      {"an unasked answer offline", false, From::Minitel, "\x1b\x3a\x75\x64", "", "\x1b\x3a\x75\x64", ""},
      {"a reset report offline", false, From::Minitel, "\x13\x5e", "", "\x13\x5e", ""},
      {"a reset report online", true, From::Minitel, "\x13\x70", kEchoOff, "", ""},
  };
  for (const Case& c : cases) {
    ModemRig t;
    t.line->ModemControl(true, true);
    if (c.online) {
      t.Send(kProbe);
      t.device->Say(kStatusOffline);
      t.Run(1);
      ASSERT_EQ(t.line->state(), ModemLine::State::Online) << c.name;
    }
    t.ClearRecords();
    if (c.from == From::Korvan) t.Send(c.bytes);
    for (char b : c.bytes) {
      if (c.from == From::Minitel) t.device->Say(std::string(1, b));
      if (c.from == From::MinitelGarbled) t.device->SayGarbled(static_cast<uint8_t>(b));
    }
    t.Run(0.5);
    EXPECT_EQ(t.device->heard, c.toMinitel) << c.name;
    EXPECT_EQ(t.uart.bytes, c.toKorvan) << c.name;
    EXPECT_EQ(t.service->received, c.toService) << c.name;
  }
}

TEST_F(ModemTest, EachAnswerGoesToItsAskerInTheOrderTheyAsked) {
  SetUp1200();
  ClearRecords();
  // A service asking the identity and the status while a script loops on
  // ONLINE: two status requests under way, one from each.
  service->Speak("\x1b\x39\x7b");
  Run(0.1);
  Send(kProbe);
  service->Speak(kProbe);
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1b\x39\x7b" + kProbe + kProbe);
  device->Say(
      "\x01"
      "Cv;\x04" +
      kStatusOffline + kStatusOffline);
  Run(0.1);
  EXPECT_EQ(service->received,
            "\x01"
            "Cv;\x04" +
                kStatusOffline)
      << "the service's answers, unchanged";
  EXPECT_EQ(uart.bytes, kStatusOnline) << "KORVAN's one answer, with the session's status";
  // A request the Minitel never answers does not take the next answer.
  ClearRecords();
  service->Speak("\x1b\x3a\x6b\x7f");  // a speed it cannot take: silent
  Run(3);
  Send(kProbe);
  Run(0.1);
  device->Say(kStatusOffline);
  Run(0.1);
  EXPECT_EQ(uart.bytes, kStatusOnline);
}

TEST(Askers, TheOldestAskerOfThatAnswerIsAnswered) {
  Askers askers;
  const uint8_t probe[] = {0x1b, 0x39, 0x70};
  const uint8_t identity[] = {0x1b, 0x39, 0x7b};
  askers.Asked(Party::Service, AwaitedAnswer(identity, 3), 0);
  askers.Asked(Party::Korvan, AwaitedAnswer(probe, 3), 0);
  askers.Asked(Party::Service, AwaitedAnswer(probe, 3), 0);
  EXPECT_EQ(askers.Answered(0x71, 1), Party::Korvan);
  EXPECT_EQ(askers.Answered(0x01, 1), Party::Service);
  EXPECT_EQ(askers.Answered(0x71, 1), Party::Service);
  EXPECT_EQ(askers.Answered(0x71, 1), Party::Minitel) << "nobody asked";
  askers.Asked(Party::Korvan, AwaitedAnswer(probe, 3), 0);
  EXPECT_EQ(askers.Answered(0x71, kAnswerWaitNs + 1), Party::Minitel) << "forgotten";
  const uint8_t text[] = {0x1b, 0x41, 0x42};
  EXPECT_EQ(AwaitedAnswer(text, 3), 0) << "not a request";
}

TEST_F(ModemTest, AnAnswerEntersKorvansPageOnlyBetweenTwoOfTheServicesSequences) {
  SetUp1200();
  ClearRecords();
  Send(kProbe);
  Run(0.1);
  service->Speak("\x1f\x41");  // a position: its column still to come
  Run(0.1);
  device->Say(kStatusOffline);
  Run(0.1);
  EXPECT_EQ(uart.bytes, "\x1f\x41") << "not inside the position";
  service->Speak(
      "\x41"
      "x");
  Run(0.1);
  EXPECT_EQ(uart.bytes, "\x1f\x41\x41" + kStatusOnline + "x");
}

TEST_F(ModemTest, AServiceCannotCutTheMinitelOff) {
  SetUp1200();
  ClearRecords();
  struct Case {
    const char* name;
    std::string command, answer;
  } cases[] = {
      // The answer the Minitel would give: the receiver's links with that one
      // off.
      {"keyboard to socket off", "\x1b\x3b\x60\x5b\x51", "\x1b\x3b\x63\x5b\x40"},
      {"socket to screen off", "\x1b\x3b\x60\x58\x53", "\x1b\x3b\x63\x58\x40"},
      // As a Minitel that cannot take it: the line's speed, unchanged.
      {"a speed of its own", "\x1b\x3a\x6b\x76", "\x1b\x3a\x75\x64"},
  };
  for (const Case& c : cases) {
    service->received.clear();
    service->Speak(c.command + "A");
    Run(0.1);
    EXPECT_EQ(service->received, c.answer) << c.name;
  }
  EXPECT_EQ(device->heard, "AAA") << "the Minitel never heard them";
  EXPECT_TRUE(line->MinitelRouting().Routes(korvan::vdt::Module::Keyboard, korvan::vdt::Module::Socket));
}

TEST_F(ModemTest, WhatAServiceChangedOnTheRoutingIsPutBackAtTheEnd) {
  SetUp1200();
  // Its routing as asked, then the echo cut: the modem's own answers.
  device->Say(kRoutingAtPowerOn + "\x1b\x3b\x63\x58\x48");
  ClearRecords();
  service->Speak("\x1b\x3b\x60\x5a\x51");  // the keyboard to the modem off
  Run(0.1);
  device->Say("\x1b\x3b\x63\x5a\x40");
  Run(0.1);
  EXPECT_EQ(service->received, "\x1b\x3b\x63\x5a\x40");
  device->Say("\x13\x49");
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1b\x3b\x60\x5a\x51" + kEchoOn + "\x1b\x3b\x61\x5a\x51");
  // The answers to the modem's own commands go nowhere.
  ClearRecords();
  device->Say("\x1b\x3b\x63\x58\x4c\x1b\x3b\x63\x5a\x42");
  Run(0.1);
  EXPECT_EQ(uart.bytes, "");
}

TEST_F(ModemTest, AResetFromTheServiceHasTheEchoCutAgainAndItsReportIsNoKey) {
  SetUp1200();
  ClearRecords();
  service->Speak("\x1b\x39\x7f");
  Run(0.1);
  EXPECT_EQ(device->heard, "\x1b\x39\x7f");
  for (const char* report : {"\x13\x5e", "\x13\x70", "\x13\x71"}) {
    device->heard.clear();
    device->Say(report);
    Run(0.1);
    EXPECT_EQ(device->heard, kEchoOff);
  }
  EXPECT_EQ(service->received, "");
  EXPECT_EQ(uart.bytes, "");
  EXPECT_TRUE(line->EchoCut());
}

TEST_F(ModemTest, ASessionCutInsideASequenceLeavesTheMinitelOutsideIt) {
  struct Case {
    const char* name;
    std::string page, closers;
  } cases[] = {
      {"a position's row", "\x1f\x4a", "\x41"},  {"a position", "\x1f", "\x41\x41"},
      {"a repetition's count", "5\x12", "\x40"}, {"a CSI sequence", "\x1b\x5b\x32", "\x41"},
      {"an accent", "\x19\x42", "\x20"},         {"between two sequences", "AB", ""},
  };
  for (const Case& c : cases) {
    ModemRig t;
    t.SetUp1200();
    t.ClearRecords();
    t.service->Speak(c.page);
    t.Run(1);
    t.service->Drop("gone");
    t.Run(1);
    EXPECT_EQ(t.device->heard, c.page + c.closers + kEchoOn) << c.name;
    EXPECT_EQ(t.uart.bytes, c.page + c.closers + kReport) << c.name;
  }
}

TEST_F(ModemTest, AMinitelThatIsGoneEndsTheSessionAsItHappens) {
  std::vector<std::string> failures;
  line->failed = [&failures](const std::string& text) { failures.push_back(text); };
  SetUp1200();
  ClearRecords();
  line->DeviceLost();
  Run(0.1);
  EXPECT_EQ(line->state(), ModemLine::State::Offline);
  EXPECT_EQ(service->disconnects, 1);
  EXPECT_EQ(sessions, (std::vector<bool>{true, false})) << "the connection mark goes";
  EXPECT_EQ(uart.bytes, kReport) << "KORVAN hears the carrier go";
  EXPECT_EQ(device->heard, "") << "nothing to put back on a device that is gone";
  Send("\x13\x49");
  device->Say("\x13\x49");
  Run(3);
  EXPECT_EQ(service->connects, 1) << "never dialled again";
}

}  // namespace
}  // namespace modem::test
