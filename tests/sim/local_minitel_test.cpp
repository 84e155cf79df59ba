// The simulated Minitel's socket protocol: requests and answers, the speed
// command, the connection reports, and the service's stream.
#include "sim/local_minitel.h"

#include <gtest/gtest.h>

#include <string>

namespace sim {
namespace {

std::string Drain(LocalMinitel& m) {
  std::string s;
  while (m.HasSocketOutput()) s += static_cast<char>(m.TakeSocketByte());
  return s;
}

void Hear(LocalMinitel& m, const std::string& bytes) {
  for (char c : bytes) m.HearFromSocket(static_cast<uint8_t>(c));
}

TEST(LocalMinitel, ConnectionIsReportedAsSep59ThenSep53) {
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  int changes = 0;
  m.connectionChanged = [&] { ++changes; };
  EXPECT_EQ(m.TerminalStatus(), 0x40);
  m.Connect();
  EXPECT_EQ(Drain(m), "\x13\x59\x13\x53");
  EXPECT_EQ(m.TerminalStatus(), 0x4A);
  m.Connect();  // already connected: nothing new
  EXPECT_EQ(changes, 1);
  m.Disconnect();
  EXPECT_EQ(Drain(m), "\x13\x59\x13\x53");
  EXPECT_EQ(changes, 2);
}

TEST(LocalMinitel, AnswersRequestsAndNeverForwardsThem) {
  struct Case {
    const char* name;
    bool connected;
    std::string request;
    std::string reply;
    uint32_t speedAfter;
  };
  const std::string nul4("\0\0\0\0", 4);
  const Case cases[] = {
      {"status, connected", true, nul4 + "\x1b\x39\x70" + nul4, "\x1b\x3a\x71\x4a", 1200},
      {"status, offline", false, nul4 + "\x1b\x39\x70" + nul4, "\x1b\x3a\x71\x40", 1200},
      {"operating status, page mode", true, "\x1b\x39\x72", "\x1b\x3a\x73\x40", 1200},
      {"speed 4800", true, nul4 + "\x1b\x3a\x6b\x76", "\x1b\x3a\x75\x76", 4800},
      {"speed 300", true, "\x1b\x3a\x6b\x52", "\x1b\x3a\x75\x52", 300},
      {"speed 9600 refused by a 1B", true, "\x1b\x3a\x6b\x7f", "\x1b\x3a\x75\x64", 1200},
      {"speed 75 refused", true, "\x1b\x3a\x6b\x49", "\x1b\x3a\x75\x64", 1200},
      {"start scroll mode", true, "\x1b\x3a\x69\x43", "\x1b\x3a\x73\x42", 1200},
      {"PRO3 consumed", true, "\x1b\x3b\x60\x58\x52", "", 1200},
  };
  for (const Case& c : cases) {
    LocalMinitel m(MinitelModel::Minitel1B, 1200);
    std::string forwarded;
    m.toService = [&](uint8_t b) { forwarded += static_cast<char>(b); };
    if (c.connected) m.Connect();
    Drain(m);
    Hear(m, c.request);
    EXPECT_EQ(Drain(m), c.reply) << c.name;
    EXPECT_EQ(m.SocketSpeed(), c.speedAfter) << c.name;
    EXPECT_EQ(forwarded, "") << c.name;
  }
}

// Each row of the firmware's table, on the Minitel whose modem has a line
// and on the one with none: what goes out on the socket, which requests
// count as answered, and what the request changed.
TEST(LocalMinitel, TheFirmwareAnswersEachRequestAsItsMinitelDoes) {
  struct Case {
    const char* name;
    ModemLine line;
    std::string request;
    std::string reply;
    std::string answered;  // the codes reported, in order
    uint32_t speedAfter;
  };
  constexpr ModemLine kLine = ModemLine::ToService;
  constexpr ModemLine kNone = ModemLine::None;
  const Case cases[] = {
      {"status, a line", kLine, "\x1b\x39\x70", "\x1b\x3a\x71\x40", "\x70", 1200},
      {"status, no line", kNone, "\x1b\x39\x70", "\x1b\x3a\x71\x46", "\x70", 1200},
      {"operating status, a line", kLine, "\x1b\x39\x72", "\x1b\x3a\x73\x40", "\x72", 1200},
      {"operating status, no line", kNone, "\x1b\x39\x72", "\x1b\x3a\x73\x40", "\x72", 1200},
      {"speed asked, a line: reported, unanswered", kLine, "\x1b\x39\x74", "", "\x74", 1200},
      {"speed asked, no line", kNone, "\x1b\x39\x74", "\x1b\x3a\x75\x64", "\x74", 1200},
      {"identity, a line: unanswered", kLine, "\x1b\x39\x7b", "", "\x7b", 1200},
      {"identity, no line", kNone, "\x1b\x39\x7b", "\x01" "Cu1\x04", "\x7b", 1200},
      {"reset, a line: ignored", kLine, "\x1b\x39\x7f", "", "\x7f", 1200},
      {"reset, no line: said on the socket", kNone, "\x1b\x39\x7f", "\x13\x5e", "\x7f", 1200},
      {"speed taken, a line", kLine, "\x1b\x3a\x6b\x76", "\x1b\x3a\x75\x76", "\x6b", 4800},
      {"speed taken, no line", kNone, "\x1b\x3a\x6b\x76", "\x1b\x3a\x75\x76", "\x6b", 4800},
      {"speed refused, a line: the old code", kLine, "\x1b\x3a\x6b\x7f", "\x1b\x3a\x75\x64", "\x6b", 1200},
      {"speed refused, no line: silent", kNone, "\x1b\x3a\x6b\x7f", "", "\x6b", 1200},
      {"scroll on then off, a line", kLine, "\x1b\x3a\x69\x43\x1b\x3a\x6a\x43",
       "\x1b\x3a\x73\x42\x1b\x3a\x73\x40", "\x69\x6a", 1200},
      {"scroll on, no line", kNone, "\x1b\x3a\x69\x43", "\x1b\x3a\x73\x42", "\x69", 1200},
      {"keyboard status, a line: unanswered", kLine, "\x1b\x3a\x72\x59", "", "\x72", 1200},
      {"keyboard status, no line", kNone, "\x1b\x3a\x72\x59", "\x1b\x3b\x73\x59\x40", "\x72", 1200},
      {"operating status of another module, no line", kNone, "\x1b\x3a\x72\x58", "", "\x72", 1200},
      {"routing asked, a line: unanswered", kLine, "\x1b\x3a\x62\x58", "", "\x62", 1200},
      {"routing asked, no line", kNone, "\x1b\x3a\x62\x58", "\x1b\x3b\x63\x58\x4c", "\x62", 1200},
      {"routing asked of no module", kNone, "\x1b\x3a\x62\x41", "", "\x62", 1200},
      {"routing set, a line: consumed", kLine, "\x1b\x3b\x60\x58\x52", "", "", 1200},
      {"routing set, no line", kNone, "\x1b\x3b\x60\x58\x52", "\x1b\x3b\x63\x58\x48", "", 1200},
      {"extended keyboard on, a line: consumed", kLine, "\x1b\x3b\x69\x59\x41", "", "", 1200},
      {"extended keyboard on then off, no line", kNone, "\x1b\x3b\x69\x59\x41\x1b\x3b\x6a\x59\x41",
       "\x1b\x3b\x73\x59\x41\x1b\x3b\x73\x59\x40", "", 1200},
      {"C0 cursor keys on, no line", kNone, "\x1b\x3b\x69\x59\x43", "\x1b\x3b\x73\x59\x44", "", 1200},
      {"another keyboard function, no line: consumed", kNone, "\x1b\x3b\x69\x59\x42", "", "", 1200},
      {"lower case, no line: consumed", kNone, "\x1b\x3a\x69\x45", "", "\x69", 1200},
  };
  for (const Case& c : cases) {
    LocalMinitel m(MinitelModel::Minitel1B, 1200, c.line);
    std::string answered;
    m.answered = [&](uint8_t code) { answered += static_cast<char>(code); };
    Hear(m, c.request);
    EXPECT_EQ(Drain(m), c.reply) << c.name;
    EXPECT_EQ(answered, c.answered) << c.name;
    EXPECT_EQ(m.SocketSpeed(), c.speedAfter) << c.name;
  }
}

TEST(LocalMinitel, AMinitel2Takes9600) {
  LocalMinitel m(MinitelModel::Minitel2, 1200);
  Hear(m, "\x1b\x3a\x6b\x7f");
  EXPECT_EQ(m.SocketSpeed(), 9600u);
  EXPECT_EQ(Drain(m), "\x1b\x3a\x75\x7f");
}

TEST(LocalMinitel, WhatThePcTypesGoesToTheServiceWhileConnected) {
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  std::string forwarded;
  m.toService = [&](uint8_t b) { forwarded += static_cast<char>(b); };
  Hear(m, "lost");
  m.Connect();
  Hear(m, std::string("3615\0\x13\x41", 7));
  EXPECT_EQ(forwarded, "3615\x13\x41");
}

// A page the PC sends to the Minitel offline shows on its screen, without
// the protocol sequences and key codes among it; once connected, what the PC
// sends goes to the service and the screen shows only the service.
TEST(LocalMinitel, OfflineWhatThePcSendsShowsOnTheScreen) {
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  std::string shown;
  std::string forwarded;
  m.shown = [&](uint8_t b) { shown += static_cast<char>(b); };
  m.toService = [&](uint8_t b) { forwarded += static_cast<char>(b); };
  Hear(m, std::string("\x0c" "A\x1b\x4d" "B\x1b\x3a\x69\x43" "C\0\x13\x41" "D", 14));
  EXPECT_EQ(shown, "\x0c" "A\x1b\x4d" "BCD");
  EXPECT_TRUE(m.ScrollMode());
  EXPECT_EQ(forwarded, "");
  m.Connect();
  shown.clear();
  Hear(m, "E");
  EXPECT_EQ(shown, "");
  EXPECT_EQ(forwarded, "E");
}

TEST(LocalMinitel, TheServiceStreamIsEchoedAndItsSequencesConsumed) {
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  m.Connect();
  Drain(m);
  const std::string stream = "\x0c" "A\x1b\x4d" "B\x1b\x3a\x69\x43" "C\x1b\x3a\x6a\x43" "D\x1b\x39\x7b";
  for (char c : stream) m.FromService(static_cast<uint8_t>(c));
  // Scroll mode on, then off: the socket hears SEP 0x56 each time, ahead of the echo.
  EXPECT_EQ(Drain(m), "\x13\x56\x13\x56\x0c" "A\x1b\x4d" "BCD");
  EXPECT_FALSE(m.ScrollMode());
}

TEST(LocalMinitel, RepliesGoOutBeforeTheEchoStillQueued) {
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  m.Connect();
  Drain(m);
  for (char c : std::string("page")) m.FromService(static_cast<uint8_t>(c));
  Hear(m, "\x1b\x39\x70");
  EXPECT_EQ(Drain(m), "\x1b\x3a\x71\x4apage");
}

// An answer asked for while the echo is inside a sequence waits for its end:
// put between its bytes, it would break the sequence on the PC's page.
TEST(LocalMinitel, RepliesWaitForTheEchoedSequenceToEnd) {
  struct Case {
    const char* name;
    std::string echo;
    size_t sentBefore;  // echo bytes already on the line when the request comes
    std::string heard;
  };
  const std::string reply = "\x1b\x3a\x71\x4a";
  const Case cases[] = {
      {"positioning, after US", "\x1f\x41\x41x", 1, "\x1f" "\x41\x41" + reply + "x"},
      {"positioning, after its row", "\x1f\x41\x41x", 2, "\x1f\x41" "\x41" + reply + "x"},
      {"accented letter", "\x19\x42" "ex", 1, "\x19" "\x42" "e" + reply + "x"},
      {"repetition", "a\x12\x45x", 2, "a\x12" "\x45" + reply + "x"},
      {"escape and attribute", "\x1b\x4dx", 1, "\x1b" "\x4d" + reply + "x"},
      {"control sequence", "\x1b\x5b\x32\x4ax", 2, "\x1b\x5b" "\x32\x4a" + reply + "x"},
      {"between two characters", "abc", 1, "a" + reply + "bc"},
  };
  for (const Case& c : cases) {
    LocalMinitel m(MinitelModel::Minitel1B, 1200);
    m.Connect();
    Drain(m);
    for (char b : c.echo) m.FromService(static_cast<uint8_t>(b));
    std::string heard;
    for (size_t i = 0; i < c.sentBefore; ++i) heard += static_cast<char>(m.TakeSocketByte());
    Hear(m, "\x1b\x39\x70");
    EXPECT_EQ(heard + Drain(m), c.heard) << c.name;
  }
}

// The service's stream comes a byte at a time: an answer never slips into a
// sequence whose rest has not come yet, and once begun goes out whole.
TEST(LocalMinitel, RepliesKeepWholeWhileTheEchoTrickles) {
  const std::string reply = "\x1b\x3a\x71\x4a";
  LocalMinitel m(MinitelModel::Minitel1B, 1200);
  m.Connect();
  Drain(m);
  m.FromService(0x19);  // SS2: an accented letter begins
  EXPECT_EQ(Drain(m), "\x19");
  Hear(m, "\x1b\x39\x70");
  EXPECT_FALSE(m.HasSocketOutput());
  for (char b : std::string("\x42" "e")) m.FromService(static_cast<uint8_t>(b));
  EXPECT_EQ(Drain(m), "\x42" "e" + reply);

  Hear(m, "\x1b\x39\x70");
  std::string heard(1, static_cast<char>(m.TakeSocketByte()));
  for (char b : std::string("ab")) m.FromService(static_cast<uint8_t>(b));
  EXPECT_EQ(heard + Drain(m), reply + "ab");
}

}  // namespace
}  // namespace sim
