// The Minitel keyboard on a terminal: keys to Minitel bytes, and where the
// keys go (the service while connected, the socket while offline).
#include "sim/minitel_keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "sim/local_minitel.h"
#include "sim/minitel_pump.h"
#include "sim/minitel_screen.h"
#include "sim/modem.h"
#include "services/service.h"

namespace sim {
namespace {

// What a terminal of type `term` sends, in one go, then the wait for the
// rest of a sequence over.
std::string Keys(const std::string& typed, bool* quit = nullptr, const char* term = "xterm") {
  MinitelKeyboard k(pc::KeySequencesFromTerminfo(term));
  std::string out;
  bool going = k.Feed(typed, 0, out);
  going = k.Expire(pc::TerminalKeyReader::kSequenceWait, out) && going;
  if (quit) *quit = !going;
  return out;
}

TEST(MinitelKeyboard, TerminalKeysBecomeMinitelBytes) {
  struct Case {
    const char* typed;
    std::string sent;
  } cases[] = {
      {"Dupont 75", "Dupont 75"},
      {"\xc3\xa9", "\x19\x42" "e"},   // é: acute
      {"\xc3\xa8", "\x19\x41" "e"},   // è: grave
      {"\xc3\xa0", "\x19\x41" "a"},   // à
      {"\xc3\xa7", "\x19\x4b" "c"},   // ç: cedilla
      {"\xc3\xaa", "\x19\x43" "e"},   // ê: circumflex
      {"\xc3\xb9", "\x19\x41" "u"},   // ù
      {"\xc3\xae", "\x19\x43" "i"},   // î
      {"\xc3\xb4", "\x19\x43" "o"},   // ô
      {"\xc3\xab", "\x19\x48" "e"},   // ë: diaeresis
      {"\xe9", "\x19\x42" "e"},       // é from a Latin-1 terminal
      {"\xe2\x82\xac", ""},            // € : no Minitel key
      {"\x1bOP", "\x13\x41"},          // F1 Envoi (xterm)
      {"\x1bOQ\x1bOR\x1bOS", "\x13\x42\x13\x43\x13\x44"},
      {"\x1b[11~\x1b[14~", "\x13\x41\x13\x44"},  // F1, F4 (vt220)
      {"\x1b[15~", "\x13\x45"},        // F5 Annulation
      {"\x1b[17~", "\x13\x46"},        // F6 Sommaire
      {"\x1b[18~", "\x13\x47"},        // F7 Correction
      {"\x1b[19~", "\x13\x48"},        // F8 Suite
      {"\x1b[20~", "\xc9"},            // F9 Connexion/Fin: the modem's own key
      {"\x1b[20;2~", "\x13\x49"},      // Shift-F9 Maj + Connexion/Fin: SEP 0x49
      {"\x1b[20;5~", ""},               // Ctrl-F9: no Minitel key
      {"\x1b[21~\x1b[1;2P\x1b[A", ""}, // F10, shifted F1, an arrow: no Minitel key
      {"\r", "\x13\x41"},              // Enter: Envoi
      {"\x7f", "\x13\x47"},            // Backspace: Correction
      {"\x08", "\x13\x47"},
      {"\x1b" "a", ""},                // Alt-a
      {"\x1b", ""},                    // a lone Esc
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.typed), c.sent) << "typed: " << c.typed;
}

TEST(MinitelKeyboard, SequenceCutBetweenTwoReadsGoesOn) {
  MinitelKeyboard k(pc::KeySequencesFromTerminfo("xterm"));
  std::string out;
  const pc::Nanos ms = pc::kNanosPerMilli;
  k.Feed("\x1b[1", 0, out);
  k.Expire(5 * ms, out);
  k.Feed("7~\xc3\xa9\xe2\x82", 5 * ms, out);
  k.Expire(10 * ms, out);
  k.Feed("\xac", 10 * ms, out);  // the rest of a euro sign: nothing
  k.Feed("x", 10 * ms, out);
  EXPECT_EQ(out, "\x13\x46\x19\x42" "ex");
}

// Each terminal's own function keys, as its terminfo entry names them: the
// Linux console's F1-F5 are no letters; modified keys are no key at all.
TEST(MinitelKeyboard, FunctionKeysOfEachTerminalByItsEntry) {
  const struct {
    const char* term;
    const char* typed;
    std::string sent;
  } cases[] = {
      {"linux", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "\x13\x41\x13\x42\x13\x43\x13\x44\x13\x45"},
      {"linux", "\x1b[17~\x1b[20~", "\x13\x46\xc9"},
      {"xterm", "\x1b[20;2~", "\x13\x49"},
      {"putty", "\x1b[11~\x1b[15~", "\x13\x41\x13\x45"},
      {"screen", "\x1bOP\x1b[19~", "\x13\x41\x13\x48"},
      {"vt220", "\x1bOS\x1b[18~", "\x13\x44\x13\x47"},
      {"screen", "\x1b[1;5C\x1b[1;2P\x1b[15;5~a", "a"},
      {"linux", "\x1b[1;3Cb", "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.typed, nullptr, c.term), c.sent) << c.term << " " << c.typed + 1;
}

TEST(MinitelKeyboard, CtrlCQuits) {
  bool quit = false;
  Keys("ab", &quit);
  EXPECT_FALSE(quit);
  Keys("a\x03", &quit);
  EXPECT_TRUE(quit);
}

TEST(MinitelKeyboard, HelpLineFitsTheTerminal) {
  for (int columns : {40, 60, 80, 132}) {
    const std::string line = HelpLine(columns, "/dev/pts/7");
    int width = 0;
    for (char c : line) width += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
    EXPECT_LE(width, columns);
    EXPECT_NE(line.find("Som"), std::string::npos) << columns;
  }
  EXPECT_NE(HelpLine(80, "/dev/pts/7").find("/dev/pts/7"), std::string::npos);
}

TEST(MinitelScreen, TooSmallMessageFitsTheTerminal) {
  struct Case {
    int columns, rows;
    bool whole;  // the message fits in full
  };
  const Case cases[] = {{39, 30, true}, {30, 20, true}, {79, 24, true}, {12, 12, true},
                        {10, 3, false}, {5, 40, true}, {1, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    const std::vector<std::string> lines = TooSmallLines(c.columns, c.rows);
    const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_LE(static_cast<int>(lines.size()), c.rows) << size;
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), c.columns) << size << ": " << line;
      EXPECT_FALSE(line.empty()) << size;
      joined += line + " ";
    }
    if (!c.whole) continue;
    // Words are kept whole where they fit on a line.
    if (c.columns >= 12) {
      EXPECT_NE(joined.find("terminal is " + size + ":"), std::string::npos) << size << ": " << joined;
      EXPECT_NE(joined.find("needs 40x26."), std::string::npos) << size << ": " << joined;
    }
    EXPECT_NE(joined.find("quit."), std::string::npos) << size << ": " << joined;
  }
}

// A service that records what it hears and says what the test gives it.
class FakeService : public services::Service {
 public:
  void Connect() override {
    up = true;
    Ready();
  }
  void Disconnect() override {
    up = false;
    gone = true;
    Ready();
  }
  bool Established() const override { return up; }
  void Send(uint8_t value) override { heard += static_cast<char>(value); }
  Take Receive(uint8_t& value) override {
    if (!said.empty()) {
      value = said.front();
      said.pop_front();
      return Take::Byte;
    }
    return gone ? Take::Gone : Take::None;
  }
  const std::string& GoneReason() const override { return reason; }
  void Say(const std::string& text) {
    said.insert(said.end(), text.begin(), text.end());
    Ready();
  }

  bool up = false;
  bool gone = false;
  std::string heard;
  std::deque<uint8_t> said;
  std::string reason;
};

struct KeyRouting : ::testing::Test {
  pc::Machine m;
  LocalMinitel minitel{MinitelModel::Minitel1B, 1200};
  FakeService service;
  std::string socket;  // what the PC hears
  std::string screen;  // what the Minitel shows
  MinitelPump pump{m.clock, minitel, [this](uint8_t v, const pc::LineFormat&) { socket += static_cast<char>(v); }};
  Modem modem{m.clock, minitel, service, [this] { pump.Kick(); }};

  void SetUp() override {
    minitel.shown = [this](uint8_t v) { screen += static_cast<char>(v); };
    modem.PowerOn(Modem::FirstCall::ByUser);
  }
  void Press(const std::string& keys) {
    for (char c : keys) minitel.KeyPressed(static_cast<uint8_t>(c));
    pump.Kick();
    m.RunFor(pc::kNanosPerSecond);
  }
};

TEST_F(KeyRouting, OfflineKeysGoToTheSocketAndTheScreen) {
  Press("Ab\x13\x41");
  EXPECT_EQ(socket, "Ab\x13\x41");
  EXPECT_EQ(screen, "Ab");  // the function key is not shown
  EXPECT_EQ(service.heard, "");
  EXPECT_EQ(modem.state(), Modem::State::Offline);
}

TEST_F(KeyRouting, ConnexionFinDialsThenKeysGoToTheService) {
  // The PC's requests do not dial a Minitel the user connects himself.
  for (char c : std::string("\x1b\x39\x70")) minitel.HearFromSocket(static_cast<uint8_t>(c));
  pump.Kick();
  m.RunFor(10 * pc::kNanosPerSecond);
  EXPECT_EQ(modem.state(), Modem::State::Offline);
  socket.clear();

  Press("\x13\x49");
  EXPECT_EQ(modem.state(), Modem::State::Online);
  EXPECT_EQ(socket, "\x13\x59\x13\x53");
  service.Say("Bonjour");
  m.RunFor(pc::kNanosPerSecond);
  EXPECT_EQ(screen, "Bonjour");
  socket.clear();
  screen.clear();

  Press("Nom\x19\x42" "e\x13\x41");
  EXPECT_EQ(service.heard, "Nom\x19\x42" "e\x13\x41");
  EXPECT_EQ(socket, "");  // the service echoes what it wants shown
  EXPECT_EQ(screen, "");

  Press("\x13\x49");  // Connexion/Fin again: the session ends
  EXPECT_EQ(modem.state(), Modem::State::Offline);
  EXPECT_EQ(service.heard, "Nom\x19\x42" "e\x13\x41");
}

TEST_F(KeyRouting, KeysRightAfterFinInTheSameBurstAreTheMinitelsOwn) {
  Press("\x13\x49");
  ASSERT_EQ(modem.state(), Modem::State::Online);
  service.Say(std::string(200, 'x'));  // a page still coming
  m.RunFor(pc::kNanosPerSecond / 10);
  socket.clear();
  screen.clear();
  Press("\x13\x49" "Au revoir");
  EXPECT_EQ(modem.state(), Modem::State::Offline);
  EXPECT_EQ(service.heard, "");
  // The echo already on the wire, the end reported, then the local echo.
  const size_t end = socket.find('\x13');
  EXPECT_EQ(socket.find_first_not_of('x'), end) << socket;
  EXPECT_EQ(socket.substr(end), "\x13\x59\x13\x53" "Au revoir");
  EXPECT_EQ(screen, "Au revoir");
}

}  // namespace
}  // namespace sim
