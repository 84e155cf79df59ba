// The simulated Minitel whose modem has no line: its routing, as it is at
// power-on and as the PRO3 routing commands change it, and the answers its
// firmware gives on the socket.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "sim/local_minitel.h"
#include "sim/minitel_pump.h"
#include "sim/modemless_com_line.h"

namespace sim {
namespace {

std::string Drain(LocalMinitel& m) {
  std::string s;
  while (m.HasSocketOutput()) s += static_cast<char>(m.TakeSocketByte());
  return s;
}

// A Minitel with no line, what its screen shows and what the modem would
// have been asked to dial.
struct Unlined {
  explicit Unlined(MinitelModel model = MinitelModel::Minitel1B) : m(model, 1200, ModemLine::None) {
    m.shown = [this](uint8_t b) { screen += static_cast<char>(b); };
    m.connexionFin = [this] { ++connexionFin; };
    m.toService = [this](uint8_t) { ++toService; };
  }
  void Type(const std::string& keys) {
    for (char c : keys) m.KeyPressed(static_cast<uint8_t>(c));
  }
  void FromPc(const std::string& bytes) {
    for (char c : bytes) m.HearFromSocket(static_cast<uint8_t>(c));
  }
  LocalMinitel m;
  std::string screen;
  int connexionFin = 0;
  int toService = 0;
};

// Each step is typed on the keyboard or sent by the PC; the socket's output
// and the screen are read after it.
TEST(NoModemLine, RoutesAsAtPowerOnAndAsThePcSetsIt) {
  enum Who : uint8_t { Keys, Pc };
  struct Step {
    const char* name;
    Who who;
    std::string bytes;
    std::string socket;  // what goes out to the PC
    std::string screen;  // what the screen is given
  };
  const std::string sep = "\x13";
  const Step steps[] = {
      {"typed: to the socket once, shown by the loop-back", Keys, "ab", "ab", "ab"},
      {"a function key: out on the socket, shown nowhere", Keys, sep + "\x41", sep + "\x41", ""},
      {"every function key", Keys, sep + "\x42" + sep + "\x48", sep + "\x42" + sep + "\x48", ""},
      {"Maj + Connexion/Fin: a key like the others", Keys, sep + "\x49", sep + "\x49", ""},
      {"Connexion/Fin alone: its modem's, silent on the socket", Keys, "\xc9", "", ""},
      {"what the PC sends shows", Pc, "\x0c" "xy\x1b\x4d", "", "\x0c" "xy\x1b\x4d"},
      {"a key code from the PC shows nothing", Pc, sep + "\x41" "z", "", "z"},
      {"the local echo cut", Pc, "\x1b\x3b\x60\x58\x52", "\x1b\x3b\x63\x58\x48", ""},
      {"typed without the echo", Keys, "cd", "cd", ""},
      {"the PC still shows", Pc, "w", "", "w"},
      {"the local echo back", Pc, "\x1b\x3b\x61\x58\x52", "\x1b\x3b\x63\x58\x4c", ""},
      {"typed with the echo again", Keys, "e", "e", "e"},
      {"the routing of the socket asked", Pc, "\x1b\x3a\x62\x5b", "\x1b\x3b\x63\x5b\x42", ""},
      {"the keyboard cut from the socket", Pc, "\x1b\x3b\x60\x5b\x51", "\x1b\x3b\x63\x5b\x40", ""},
      {"typed: shown only", Keys, "f", "", "f"},
      {"the PC cut from the screen", Pc, "\x1b\x3b\x60\x58\x53" "v", "\x1b\x3b\x63\x58\x44", ""},
      {"the keyboard straight to the screen and the socket", Pc,
       "\x1b\x3b\x61\x58\x51\x1b\x3b\x61\x5b\x51", "\x1b\x3b\x63\x58\x46\x1b\x3b\x63\x5b\x42", ""},
      {"typed: shown twice, by the keyboard and the loop-back", Keys, "g", "g", "gg"},
      {"no such module: consumed, unanswered", Pc, "\x1b\x3b\x61\x41\x52\x1b\x3b\x61\x58\x54", "", ""},
      {"the echo cut again", Pc, "\x1b\x3b\x60\x58\x52", "\x1b\x3b\x63\x58\x42", ""},
      {"a reset: said on the socket", Pc, "\x1b\x39\x7f", sep + "\x5e", ""},
      {"typed: as at power-on, the echo back", Keys, "h", "h", "h"},
      {"the routing asked: as at power-on", Pc, "\x1b\x3a\x62\x58", "\x1b\x3b\x63\x58\x4c", ""},
  };
  Unlined u;
  for (const Step& s : steps) {
    u.screen.clear();
    if (s.who == Keys)
      u.Type(s.bytes);
    else
      u.FromPc(s.bytes);
    EXPECT_EQ(Drain(u.m), s.socket) << s.name;
    EXPECT_EQ(u.screen, s.screen) << s.name;
  }
  EXPECT_EQ(u.connexionFin, 0);  // nothing dials
  EXPECT_EQ(u.toService, 0);
  EXPECT_FALSE(u.m.Connected());
}

TEST(NoModemLine, AnswersAsTheFirmwareDoes) {
  struct Case {
    const char* name;
    MinitelModel model;
    std::string request;
    std::string reply;
    uint32_t speedAfter;
  };
  const MinitelModel k1B = MinitelModel::Minitel1B;
  const MinitelModel k2 = MinitelModel::Minitel2;
  const std::string nul4("\0\0\0\0", 4);
  const Case cases[] = {
      {"status probe: offline, for good", k1B, nul4 + "\x1b\x39\x70" + nul4, "\x1b\x3a\x71\x46", 1200},
      {"identity of a 1B", k1B, "\x1b\x39\x7b", "\x01" "Cu1\x04", 1200},
      {"identity of a 2", k2, "\x1b\x39\x7b", "\x01" "Cv1\x04", 1200},
      {"speed query", k1B, "\x1b\x39\x74", "\x1b\x3a\x75\x64", 1200},
      {"keyboard status", k1B, "\x1b\x3a\x72\x59", "\x1b\x3b\x73\x59\x40", 1200},
      {"extended keyboard", k1B, "\x1b\x3b\x69\x59\x41", "\x1b\x3b\x73\x59\x41", 1200},
      {"cursor keys in C0, then not", k1B, "\x1b\x3b\x69\x59\x43\x1b\x3b\x6a\x59\x43",
       "\x1b\x3b\x73\x59\x44\x1b\x3b\x73\x59\x40", 1200},
      {"operating status", k1B, "\x1b\x39\x72", "\x1b\x3a\x73\x40", 1200},
      {"scroll mode", k1B, "\x1b\x3a\x69\x43", "\x1b\x3a\x73\x42", 1200},
      {"speed 4800 taken", k1B, nul4 + "\x1b\x3a\x6b\x76", "\x1b\x3a\x75\x76", 4800},
      {"speed 300 taken", k1B, "\x1b\x3a\x6b\x52", "\x1b\x3a\x75\x52", 300},
      {"speed 9600 taken by a 2", k2, "\x1b\x3a\x6b\x7f", "\x1b\x3a\x75\x7f", 9600},
      {"speed 9600: a 1B stays silent", k1B, "\x1b\x3a\x6b\x7f", "", 1200},
      {"speed 75: silent", k2, "\x1b\x3a\x6b\x49", "", 1200},
      {"no speed code: silent", k2, "\x1b\x3a\x6b\x41", "", 1200},
      {"the speed asked after a change", k2, "\x1b\x3a\x6b\x76\x1b\x39\x74", "\x1b\x3a\x75\x76\x1b\x3a\x75\x76", 4800},
  };
  for (const Case& c : cases) {
    Unlined u(c.model);
    u.FromPc(c.request);
    EXPECT_EQ(Drain(u.m), c.reply) << c.name;
    EXPECT_EQ(u.m.SocketSpeed(), c.speedAfter) << c.name;
    EXPECT_EQ(u.screen, "") << c.name;  // consumed, never shown
  }
}

// With a line, the Minitel keeps to the answers it always gave.
TEST(NoModemLine, WithALineTheseRequestsStayUnanswered) {
  LocalMinitel m(MinitelModel::Minitel2, 1200);
  for (const std::string request : {"\x1b\x39\x7b", "\x1b\x39\x74", "\x1b\x3a\x72\x59", "\x1b\x3b\x60\x58\x52",
                                    "\x1b\x3b\x69\x59\x41", "\x1b\x3a\x62\x58"}) {
    for (char c : request) m.HearFromSocket(static_cast<uint8_t>(c));
    EXPECT_EQ(Drain(m), "") << request.substr(1);
  }
  for (char c : std::string("\x1b\x3a\x6b\x49\x1b\x39\x70")) m.HearFromSocket(static_cast<uint8_t>(c));
  EXPECT_EQ(Drain(m), "\x1b\x3a\x75\x64\x1b\x3a\x71\x40");
}

// On the clock: the answer to a speed command comes at the new speed; a speed
// it cannot take leaves the socket quiet at the old one, where a probe is
// still answered.
TEST(NoModemLine, OnTheClockTheSpeedAnswerComesAtTheNewSpeedOrNotAtAll) {
  pc::Machine machine;
  LocalMinitel m(MinitelModel::Minitel1B, 1200, ModemLine::None);
  std::vector<std::pair<uint8_t, uint32_t>> heard;
  MinitelPump pump(machine.clock, m, [&](uint8_t v, const pc::LineFormat& f) { heard.emplace_back(v, f.BitRate()); });
  const pc::LineFormat at1200 = m.SocketFormat();
  auto send = [&](const std::string& bytes, const pc::LineFormat& f) {
    for (char c : bytes) pump.HearFrame(static_cast<uint8_t>(c), f);
    machine.RunFor(pc::kNanosPerSecond);
  };
  send("\x1b\x3a\x6b\x49", at1200);
  EXPECT_TRUE(heard.empty());
  send("\x1b\x39\x70", at1200);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[3], std::make_pair(uint8_t{0x46}, 1200u));
  heard.clear();
  send("\x1b\x3a\x6b\x76", at1200);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[3], std::make_pair(uint8_t{0x76}, 4800u));
  EXPECT_EQ(heard[0].second, 4800u);
}

// On COM1 of the virtual PC: each key typed reaches the PC once, at the
// socket's pace, and the PC's probe is answered between them (after the
// frame already on the wire).
TEST(NoModemLine, OnAComPortTheKeysReachThePcOnce) {
  struct Heard : pc::LineReceiver {
    void ReceiveFrame(uint8_t v, const pc::LineFormat&) override { bytes += static_cast<char>(v); }
    void ReceiveJudged(uint8_t, uint8_t) override {}
    void SetModemInputs(uint8_t) override {}
    pc::LineFormat Format() const override { return {}; }
    std::string bytes;
  };
  pc::Machine machine;
  ModemlessComLine line(machine.clock, MinitelModel::Minitel1B, 1200);
  Heard pc;
  line.Attach(&pc);
  std::string screen;
  line.minitel().shown = [&](uint8_t b) { screen += static_cast<char>(b); };
  line.PressKeys("3615\x13\x41");
  machine.RunFor(pc::kNanosPerSecond / 100);  // long enough for 1 frame at 1200 bit/s, not 2
  EXPECT_EQ(pc.bytes, "3");
  for (char c : std::string("\x1b\x39\x70")) line.Transmit(static_cast<uint8_t>(c), line.minitel().SocketFormat());
  machine.RunFor(pc::kNanosPerSecond);
  EXPECT_EQ(pc.bytes, "36\x1b\x3a\x71\x46" "15\x13\x41");
  EXPECT_EQ(screen, "3615");
}

}  // namespace
}  // namespace sim
