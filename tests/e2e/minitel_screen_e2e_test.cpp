// minitel-sim --screen in a real terminal: the demo service's pages on the
// Minitel's own screen, its keys typed on the terminal, the terminal given
// back at the end, and a terminal too small refused.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "tmux_session.h"

namespace {

std::string Bin(const std::string& name) { return std::string(KORVAN_BINARY_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MinitelScreenE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/minitel-screen-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { e2e::RunCommand("rm -rf " + dir_); }
  std::string Command(const std::string& options, const std::string& environment = "") const {
    return "sh -c " + e2e::Quote("LANG=C.UTF-8 LC_ALL=C.UTF-8 " + environment + Bin("sim/minitel-sim") + " " + options + " 2>" +
                                 dir_ + "/stderr; echo EXIT=$? >" + dir_ + "/status; stty -a | grep -q \" icanon\" && echo ECHO-ON; echo SHELL-BACK; sleep 30");
  }
  std::string dir_;
};

TEST_F(MinitelScreenE2e, DialsThenSommaireAndASearch) {
  e2e::TmuxSession s(80, 26, Command("--screen"));
  ASSERT_TRUE(s.WaitFor("Service de d\u00e9monstration")) << s.Screen();  // dialled by itself
  EXPECT_NE(s.Screen().find("F6 Som"), std::string::npos) << s.Screen();      // the keys named
  s.SendKeys("F6");
  ASSERT_TRUE(s.WaitFor("Votre choix")) << s.Screen();
  s.SendKeys("1 Enter");
  ASSERT_TRUE(s.WaitFor("ANNUAIRE")) << s.Screen();
  s.SendKeys("-l dupont");
  ASSERT_TRUE(s.WaitFor("dupont")) << s.Screen();  // the service's echo
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("DUPONT Marie")) << s.Screen();
  EXPECT_NE(s.Screen().find("12 rue des Lilas"), std::string::npos) << s.Screen();
  s.SendKeys("C-c");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
  EXPECT_NE(s.Screen().find("ECHO-ON"), std::string::npos) << s.Screen();
  // The main screen is back: the page has gone with the alternate screen.
  EXPECT_EQ(s.Screen().find("DUPONT Marie"), std::string::npos) << s.Screen();
}

// The connection mark at the end of the status row (the 39th cell of the
// first line): C connected, F (fin) not.
bool MarkIs(const e2e::TmuxSession& s, char mark) {
  for (int i = 0; i < 200; ++i) {
    const std::string screen = s.Screen();
    int cell = 0;
    for (size_t at = 0; at < screen.size() && screen[at] != '\n'; ++at) {
      if ((static_cast<unsigned char>(screen[at]) & 0xC0) == 0x80) continue;
      if (cell++ == 38 && screen[at] == mark) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Under a locale without UTF-8 the page and the line naming the keys are
// drawn in ASCII stand-ins, never '?'.
TEST_F(MinitelScreenE2e, UnderACLocaleThePageAndTheKeysAreAscii) {
  e2e::TmuxSession s(80, 26, Command("--screen", "LC_ALL=C "));
  ASSERT_TRUE(s.WaitFor("Service de demonstration")) << s.Screen();
  const std::string screen = s.Screen();
  for (char c : screen) ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << screen;
  EXPECT_NE(screen.find("F3 Rep F4"), std::string::npos) << screen;  // R\u00e9p in UTF-8
  EXPECT_EQ(screen.find('?'), std::string::npos) << screen;
  s.SendKeys("C-c");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
}

TEST_F(MinitelScreenE2e, StartOfflineWaitsForConnexionFin) {
  e2e::TmuxSession s(40, 26, Command("--screen --start-offline"));
  ASSERT_TRUE(s.WaitFor("Cnx")) << s.Screen();
  EXPECT_TRUE(MarkIs(s, 'F')) << s.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(s.Screen().find("monstration"), std::string::npos) << s.Screen();
  s.SendKeys("F9");
  ASSERT_TRUE(s.WaitFor("Service de d\u00e9monstration")) << s.Screen();
  EXPECT_TRUE(MarkIs(s, 'C')) << s.Screen();
  s.SendKeys("F9");  // hung up: the page stays, the mark goes back
  EXPECT_TRUE(MarkIs(s, 'F')) << s.Screen();
  EXPECT_NE(s.Screen().find("Service de d\u00e9monstration"), std::string::npos) << s.Screen();
  s.SendKeys("C-c");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
}

TEST_F(MinitelScreenE2e, EndsOnSigtermWithTheTerminalBack) {
  e2e::TmuxSession s(80, 26, Command("--screen"));
  ASSERT_TRUE(s.WaitFor("F6 Som")) << s.Screen();
  e2e::RunCommand("pkill -TERM -P " + s.PanePid() + " -x minitel-sim");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=143\n");
  EXPECT_NE(s.Screen().find("ECHO-ON"), std::string::npos) << s.Screen();  // cooked mode again
}

TEST_F(MinitelScreenE2e, KorvanOnItsPtyFollowsTheSamePage) {
  if (access(Bin("src/korvan").c_str(), X_OK) != 0) GTEST_SKIP() << "korvan is not built";
  e2e::TmuxSession minitel(80, 26, Command("--screen"));
  ASSERT_TRUE(minitel.WaitFor("/dev/pts/")) << minitel.Screen();
  const std::string screen = minitel.Screen();
  const size_t at = screen.find("/dev/pts/");
  const std::string path = screen.substr(at, screen.find_first_not_of("0123456789", at + 9) - at);
  e2e::TmuxSession korvan(80, 25, "sh -c " + e2e::Quote("cd " + dir_ + " && KORVAN_COM1=" + path + " " +
                                                         Bin("src/korvan") + " /COM1; sleep 30"));
  ASSERT_TRUE(korvan.WaitFor("Tapez une touche pour continuer")) << korvan.Screen();
  korvan.SendKeys("Enter");
  ASSERT_TRUE(minitel.WaitFor("Service de d\u00e9monstration")) << minitel.Screen();
  ASSERT_TRUE(korvan.WaitFor("Service de d\u00e9monstration")) << korvan.Screen();
  minitel.SendKeys("F6");  // the Minitel's own key, KORVAN sees the page change
  ASSERT_TRUE(minitel.WaitFor("Votre choix")) << minitel.Screen();
  ASSERT_TRUE(korvan.WaitFor("Votre choix")) << korvan.Screen();
  EXPECT_NE(korvan.Screen().find("1  Annuaire"), std::string::npos) << korvan.Screen();
}

// Bytes from the pty's slave until `count` have come or a second is quiet.
std::string ReadPty(int fd, size_t count) {
  std::string got;
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    char buf[64];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// With no modem line the program on the pty is the Minitel's way out: each
// key reaches it once, function keys and Connexion/Fin too, what it sends
// shows, and it can cut the local echo.
TEST_F(MinitelScreenE2e, NoModemSendsTheKeysToThePtyOnce) {
  e2e::TmuxSession s(80, 26, Command("--screen --no-modem"));
  ASSERT_TRUE(s.WaitFor("/dev/pts/")) << s.Screen();
  const std::string screen = s.Screen();
  const size_t at = screen.find("/dev/pts/");
  const std::string path = screen.substr(at, screen.find_first_not_of("0123456789", at + 9) - at);
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << path;  // raw at 1200 bit/s 7E1 as minitel-sim left it, the Minitel's own speed
  s.SendKeys("abc F1 F9 S-F9");  // Connexion/Fin alone silent, Maj + Connexion/Fin out
  EXPECT_EQ(ReadPty(fd, 7), "abc\x13\x41\x13\x49");
  ASSERT_TRUE(s.WaitFor("abc")) << s.Screen();  // the local echo
  const std::string cutEcho = "XY\x1b\x3b\x60\x58\x52";
  ASSERT_EQ(write(fd, cutEcho.data(), cutEcho.size()), static_cast<ssize_t>(cutEcho.size()));
  EXPECT_EQ(ReadPty(fd, 5), "\x1b\x3b\x63\x58\x48");
  ASSERT_TRUE(s.WaitFor("abcXY")) << s.Screen();
  s.SendKeys("de");
  EXPECT_EQ(ReadPty(fd, 2), "de");
  ASSERT_EQ(write(fd, "Z", 1), 1);
  ASSERT_TRUE(s.WaitFor("abcXYZ")) << s.Screen();  // and no "de": the echo is cut
  EXPECT_TRUE(MarkIs(s, 'F')) << s.Screen();      // nothing dialled
  EXPECT_EQ(ReadPty(fd, 1), "");                    // nor said anything more
  close(fd);
  s.SendKeys("C-c");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
}

// The colours chosen as korvan-vdt chooses them: the welcome page's cyan
// banner and yellow line, as tmux keeps their attributes.
TEST_F(MinitelScreenE2e, ColoursFollowNoColorAndGrey) {
  struct Case {
    const char* name;
    const char* environment;
    const char* options;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"colours", "", "--screen", {"\x1b[36m", "\x1b[33m"}, {"38;5;"}},
      {"NO_COLOR", "NO_COLOR=1 ", "--screen", {"\x1b[7m"}, {"\x1b[36m", "\x1b[33m", "38;5;"}},
      {"grey levels on 256 colours", "", "--screen --grey", {"38;5;"}, {"\x1b[36m", "\x1b[33m"}},
      {"a terminal without colours", "TERM=vt100 ", "--screen", {"Tapez SOMMAIRE"}, {"\x1b[36m", "38;5;"}},
  };
  for (const Case& c : cases) {
    e2e::TmuxSession s(80, 26, Command(c.options, c.environment));
    ASSERT_TRUE(s.WaitFor("Tapez SOMMAIRE")) << c.name << "\n" << s.Screen();
    const std::string screen = s.Tmux("capture-pane -e -p -t t");
    for (const std::string& text : c.shown) EXPECT_NE(screen.find(text), std::string::npos) << c.name << ": " << text;
    for (const std::string& text : c.absent) EXPECT_EQ(screen.find(text), std::string::npos) << c.name << ": " << text;
    s.SendKeys("C-c");
    ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << c.name << "\n" << s.Screen();
  }
}

// A terminal resized while the page is shown: smaller than the page, a
// message in its place; large enough again, the page whole, with what came
// meanwhile; larger, repainted at the new size.
TEST_F(MinitelScreenE2e, ResizedTerminalRepaintsOrSaysItIsTooSmall) {
  e2e::TmuxSession s(80, 26, Command("--screen"));
  ASSERT_TRUE(s.WaitFor("Tapez SOMMAIRE")) << s.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the help line and the page done
  const std::string welcome = s.Screen();

  s.Tmux("resize-window -t t -x 30 -y 20");
  ASSERT_TRUE(s.WaitFor("needs 40x26")) << s.Screen();
  EXPECT_NE(s.Screen().find("30x20"), std::string::npos) << s.Screen();
  EXPECT_EQ(s.Screen().find("Tapez"), std::string::npos) << s.Screen();
  s.Tmux("resize-window -t t -x 80 -y 26");
  ASSERT_TRUE(s.WaitFor("Tapez SOMMAIRE")) << s.Screen();
  std::string back;
  for (int i = 0; i < 40 && (back = s.Screen()) != welcome; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(back, welcome);  // exactly as before: nothing of the message left

  // The menu arrives while the terminal is one column short.
  s.Tmux("resize-window -t t -x 39 -y 26");
  ASSERT_TRUE(s.WaitFor("39x26")) << s.Screen();
  s.SendKeys("F6");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(s.Screen().find("Votre choix"), std::string::npos) << s.Screen();
  // 40x25: the page without the line naming the keys.
  s.Tmux("resize-window -t t -x 40 -y 25");
  ASSERT_TRUE(s.WaitFor("Votre choix")) << s.Screen();
  EXPECT_NE(s.Screen().find("1  Annuaire"), std::string::npos) << s.Screen();
  EXPECT_EQ(s.Screen().find("40x26"), std::string::npos) << s.Screen();
  EXPECT_EQ(s.Screen().find("F1"), std::string::npos) << s.Screen();
  // Wider and taller: the line naming the keys comes back, longer.
  s.Tmux("resize-window -t t -x 100 -y 30");
  ASSERT_TRUE(s.WaitFor("F6 Sommaire")) << s.Screen();
  EXPECT_NE(s.Screen().find("1  Annuaire"), std::string::npos) << s.Screen();

  s.SendKeys("C-c");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
}

TEST_F(MinitelScreenE2e, RefusesATerminalTooSmall) {
  e2e::TmuxSession s(39, 30, Command("--screen"));
  ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=2\n");
  EXPECT_NE(ReadFile(dir_ + "/stderr").find("40x26"), std::string::npos) << ReadFile(dir_ + "/stderr");
}

}  // namespace
