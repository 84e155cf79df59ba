// The virtual PC in a real terminal (tmux): taking the screen, BIOS key words
// for the keys a person types, and the terminal given back at every end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tmux_session.h"

namespace {

std::string Probe() { return std::string(KORVAN_BINARY_DIR) + "/tests/e2e/terminal_probe"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the probe inside a shell that records the terminal modes before and
// after, and its exit status.
struct ProbeRun {
  std::string dir;
  e2e::TmuxSession session;
  explicit ProbeRun(int rows, const std::string& dirName)
      : dir(dirName),
        session(80, rows,
                "sh -c " + e2e::Quote("stty -g >" + dirName + "/before; " + Probe() + " 2>" + dirName +
                                      "/stderr; echo EXIT=$? >" + dirName + "/status; stty -g >" + dirName +
                                      "/after; echo SHELL-BACK; sleep 30")) {}
  bool Ended() const { return session.WaitFor("SHELL-BACK"); }
  std::string Status() const { return ReadFile(dir + "/status"); }
  bool ModesRestored() const {
    const std::string before = ReadFile(dir + "/before");
    return !before.empty() && before == ReadFile(dir + "/after");
  }
};

class TerminalE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/korvan-term-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { e2e::RunCommand("rm -rf " + dir_); }
  std::string dir_;
};

TEST_F(TerminalE2e, KeysArriveAsBiosKeyWordsAndQuittingGivesTheTerminalBack) {
  ProbeRun run(25, dir_);
  ASSERT_TRUE(run.session.WaitFor("PROBE READY é╔═╗")) << run.session.Screen();
  const struct {
    const char* keys;
    const char* word;
  } typed[] = {
      {"F1", "3B00"}, {"F10", "4400"}, {"M-x", "2D00"}, {"BTab", "0F00"},
      {"Escape 1", "3B00"},  // Esc quickly followed by a digit: a function key
      {"Escape", "011B"},    // Esc alone stays Esc
      {"é", "0082"},
  };
  int n = 0;
  for (const auto& t : typed) {
    run.session.SendKeys(t.keys);
    const std::string expected = "#" + std::to_string(++n) + " KEY " + t.word;
    ASSERT_TRUE(run.session.WaitFor(expected)) << t.keys << "\n" << run.session.Screen();
  }
  run.session.SendKeys("q");
  ASSERT_TRUE(run.Ended()) << run.session.Screen();
  EXPECT_EQ(run.Status(), "EXIT=0\n");
  EXPECT_TRUE(run.ModesRestored());
}

TEST_F(TerminalE2e, SigtermSighupAndACrashGiveTheTerminalBack) {
  for (const char* how : {"TERM", "HUP", "crash"}) {
    const std::string dir = dir_ + "/" + how;
    e2e::RunCommand("mkdir -p " + dir);
    ProbeRun run(25, dir);
    ASSERT_TRUE(run.session.WaitFor("PROBE READY")) << how;
    if (std::string(how) == "crash")
      run.session.SendKeys("c");
    else
      // Only this run's probe: the child of its pane's shell.
      e2e::RunCommand(std::string("pkill -") + how + " -P " + run.session.PanePid() + " -f terminal_probe");
    ASSERT_TRUE(run.Ended()) << how << "\n" << run.session.Screen();
    EXPECT_TRUE(run.ModesRestored()) << how;
    EXPECT_NE(run.Status(), "EXIT=0\n") << how;
  }
}

TEST_F(TerminalE2e, ATerminalOf80x24IsToldTheSizeNeeded) {
  ProbeRun run(24, dir_);
  ASSERT_TRUE(run.Ended()) << run.session.Screen();
  EXPECT_EQ(run.Status(), "EXIT=3\n");
  EXPECT_NE(ReadFile(dir_ + "/stderr").find("needs at least 80 columns and 25 rows"), std::string::npos);
  EXPECT_TRUE(run.ModesRestored());
}

}  // namespace
