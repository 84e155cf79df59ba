// KORVAN's session in a real terminal (tmux, 80 x 25) on the built-in
// simulated Minitel: the panel with the service's page beside it, F1 running
// a script into the log, F10 pausing and resuming, Alt-X and Continuer
// quitting with the terminal given back.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace {

std::string Bin(const std::string& name) { return std::string(KORVAN_BINARY_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The screen's line holding `text`, or "".
std::string LineWith(const std::string& screen, const std::string& text) {
  const size_t at = screen.find(text);
  if (at == std::string::npos) return "";
  const size_t start = screen.rfind('\n', at);
  const size_t end = screen.find('\n', at);
  return screen.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

class KorvanSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/korvan-session-XXXXXX";
    dir_ = mkdtemp(pattern);
    e2e::RunCommand("cp " + std::string(KORVAN_SOURCE_DIR) + "/examples/demo.zmk " + dir_ + "/DEMO.ZMK");
    std::string slow;
    for (int i = 0; i < 40; ++i) slow += "DELAY(100)\r\n";
    std::ofstream(dir_ + "/SLOW.ZMK", std::ios::binary) << slow << "PRINT('lent, fini')\r\n";
  }
  void TearDown() override { e2e::RunCommand("rm -rf " + dir_); }
  std::string Command(const std::string& environment = "") const {
    return "sh -c " + e2e::Quote("cd " + dir_ + "; stty -g >before; " + environment + Bin("src/korvan") + " /COM1 2>stderr; echo EXIT=$? >status; stty -g >after; echo SHELL-BACK; sleep 30");
  }
  // F1, the name typed over the remembered one, Enter.
  static void RunScript(const e2e::TmuxSession& s, const std::string& name) {
    s.SendKeys("F1");
    ASSERT_TRUE(s.WaitFor("Executer les instructions \"ZUMAK\"")) << s.Screen();
    s.SendKeys("C-y");
    s.SendKeys(name);
    s.SendKeys("Enter");
  }
  // The pause label's line with its colours, as the terminal shows it.
  static std::string PauseLabel(const e2e::TmuxSession& s) {
    return LineWith(s.Tmux("capture-pane -e -p -t t"), "Pause/Reprise");
  }
  std::string dir_;
};

TEST_F(KorvanSession, PanelPageScriptPauseAndQuit) {
  e2e::TmuxSession s(80, 25, Command());
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  s.SendKeys("Enter");

  // The panel on the left, the service's first page on the right.
  ASSERT_TRUE(s.WaitFor("Service de d")) << s.Screen();
  std::string screen = s.Screen();
  EXPECT_EQ(screen.rfind(" K O R V A N                  ( page  )", 0), 0u) << screen;
  const std::string title = LineWith(screen, "Service de d");
  EXPECT_EQ(title.rfind("\u2551", 0), 0u) << title;  // the panel's frame starts the line
  EXPECT_NE(title.find("\u2551\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7Service de d"), std::string::npos) << title;
  EXPECT_NE(screen.find("\u2551Suivi des op\u00e9rations:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Automate: (L.----)"), std::string::npos) << screen;

  // F1: the demo's PRINT lines in the log; it ends and the counter is back.
  RunScript(s, "DEMO.ZMK");
  ASSERT_TRUE(s.WaitFor("\u2551Fin ")) << s.Screen();
  // Its results are in the log, none written over the page or the panel.
  screen = s.Screen();
  EXPECT_NE(screen.find("\u2551Apres effacement : 0, IORESULT : 0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Sortie standard"), std::string::npos) << screen;
  EXPECT_TRUE(s.WaitFor("Automate: (L.----)")) << s.Screen();
  // A slower script shows its line counter counting.
  RunScript(s, "SLOW.ZMK");
  ASSERT_TRUE(s.WaitFor("Automate: (L.00")) << s.Screen();
  std::string first = LineWith(s.Screen(), "Automate: (L.");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_NE(LineWith(s.Screen(), "Automate: (L."), first);
  ASSERT_TRUE(s.WaitFor("lent, fini")) << s.Screen();
  EXPECT_TRUE(s.WaitFor("Automate: (L.----)")) << s.Screen();

  // F10 lights the pause label; F10 again puts it back.
  const std::string running = PauseLabel(s);
  s.SendKeys("F10");
  std::string paused;
  for (int i = 0; i < 100 && (paused = PauseLabel(s)) == running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(paused, running);
  s.SendKeys("F10");
  std::string resumed;
  for (int i = 0; i < 100 && (resumed = PauseLabel(s)) != running; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(resumed, running);

  // Alt-X asks, Continuer quits, the terminal is as it was.
  s.SendKeys("M-x");
  ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
  s.SendKeys("C");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
  const std::string before = ReadFile(dir_ + "/before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, ReadFile(dir_ + "/after"));
}

// TERM=screen has no modified keys in its entry: Ctrl-Right, Shift-F1, Ctrl-F5
// and Alt-Right as tmux sends them beep and never quit; Ctrl-Left in the
// F6 name field leaves it open.
TEST_F(KorvanSession, ModifiedKeysOnAScreenTerminalNeverQuit) {
  e2e::TmuxSession s(80, 25, Command("env TERM=screen "));
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("Pause/Reprise")) << s.Screen();
  for (const char* key : {"C-Right", "S-F1", "C-F5", "M-Right", "S-Right"}) {
    s.SendKeys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // its beep
    const std::string screen = s.Screen();
    EXPECT_EQ(screen.find("Quitter KORVAN"), std::string::npos) << key << "\n" << screen;
    EXPECT_EQ(screen.find("SHELL-BACK"), std::string::npos) << key << "\n" << screen;
  }
  s.SendKeys("F6");
  ASSERT_TRUE(s.WaitFor("Sauver en ASCII")) << s.Screen();
  s.SendKeys("ab");
  s.SendKeys("C-Left");
  s.SendKeys("c");
  ASSERT_TRUE(s.WaitFor("abc")) << s.Screen();
  EXPECT_NE(s.Screen().find("Sauver en ASCII"), std::string::npos) << s.Screen();
  s.SendKeys("Escape");
  for (int i = 0; i < 100 && s.Screen().find("Sauver en ASCII") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(s.Screen().find("Sauver en ASCII"), std::string::npos) << s.Screen();
  s.SendKeys("M-x");
  ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
  s.SendKeys("C");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
}

// At 80x24 the screen's row 0 is the terminal's title, its spaces kept; the
// terminal's own title is put back at the end.
TEST_F(KorvanSession, At24RowsRowZeroIsTheTitleAndTheOldTitleComesBack) {
  e2e::TmuxSession s(80, 24, Command("printf '\\033]2;MON TITRE\\007'; "));
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("Suivi des op")) << s.Screen();
  std::string title;
  for (int i = 0; i < 100 && title.find("( page  )") == std::string::npos; ++i) {
    title = s.Tmux("display-message -p -t t '#{pane_title}'");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(title.rfind("K O R V A N                  ( page  )", 0), 0u) << title;
  s.SendKeys("M-x");
  ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
  s.SendKeys("C");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
  EXPECT_EQ(s.Tmux("display-message -p -t t '#{pane_title}'"), "MON TITRE\n");
}

// Each shrink below 80x24 names the size the terminal has now, the second
// one too; grown again, the screen comes back.
TEST_F(KorvanSession, EachShrinkNamesItsOwnSize) {
  e2e::TmuxSession s(80, 25, Command());
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("Suivi des op")) << s.Screen();
  for (const char* size : {"70x20", "60x18"}) {
    const std::string w(size, 2), h(size + 3);
    s.Tmux("resize-window -t t -x " + w + " -y " + h);
    EXPECT_TRUE(s.WaitFor(std::string("this terminal is ") + size)) << size << "\n" << s.Screen();
  }
  s.Tmux("resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(s.WaitFor("Suivi des op")) << s.Screen();
  s.SendKeys("M-x");
  ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
  s.SendKeys("C");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
}

// Under a locale without UTF-8 the screen is drawn in ASCII stand-ins:
// frames '+', '-', '|', an empty cell '.', a mosaic '#', accents dropped.
TEST_F(KorvanSession, UnderACLocaleTheScreenIsDrawnInAscii) {
  e2e::TmuxSession s(80, 25, Command("env LC_ALL=C "));
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  EXPECT_NE(s.Screen().find("+------------------------------------------+"), std::string::npos) << s.Screen();
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("|Suivi des operations:")) << s.Screen();
  ASSERT_TRUE(s.WaitFor("Serv")) << s.Screen();  // the service's page has begun
  const std::string screen = s.Screen();
  for (char c : screen) ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << screen;
  EXPECT_EQ(screen.find('?'), std::string::npos) << screen;
  EXPECT_NE(screen.find("+--------------------------------------+"), std::string::npos) << screen;
  EXPECT_NE(screen.find("|Automate: (L.----)|"), std::string::npos) << screen;
  EXPECT_NE(screen.find("|........................................"), std::string::npos) << screen;
  EXPECT_NE(screen.find("####"), std::string::npos) << screen;
  s.SendKeys("M-x");
  ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
  s.SendKeys("C");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
}

}  // namespace
