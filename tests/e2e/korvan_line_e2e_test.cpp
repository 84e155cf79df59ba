// The korvan program in a real terminal with its Minitel line: the
// "Un instant ..." box, the ready state, the end; on the built-in simulated
// Minitel, on minitel-sim through a pty, and with a device that is missing.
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

class KorvanLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/korvan-line-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { e2e::RunCommand("rm -rf " + dir_); }
  // korvan /COM1 in an 80x25 terminal, with its stderr and status kept.
  std::string Command(const std::string& environment) const {
    return "sh -c " + e2e::Quote("cd " + dir_ + " && env " + environment + " " + Bin("src/korvan") + " /COM1 2>" +
                                 dir_ + "/stderr; echo EXIT=$? >" + dir_ + "/status; echo SHELL-BACK; sleep 30");
  }
  // The banner, then the box shows, goes, and the session waits for its keys.
  void ExpectReadyAfterTheBox(const e2e::TmuxSession& s) {
    ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
    s.SendKeys("Enter");
    ASSERT_TRUE(s.WaitFor("Un instant ...")) << s.Screen();
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      gone = s.Screen().find("Un instant") == std::string::npos;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << s.Screen();
    EXPECT_EQ(s.Screen().find("SHELL-BACK"), std::string::npos);  // ready, waiting
    ASSERT_TRUE(s.WaitFor("Pause/Reprise")) << s.Screen();
    s.SendKeys("Escape");
    ASSERT_TRUE(s.WaitFor("Quitter KORVAN ...")) << s.Screen();
    s.SendKeys("c");
    ASSERT_TRUE(s.WaitFor("SHELL-BACK"));
    EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n");
  }
  std::string dir_;
};

TEST_F(KorvanLine, OnTheBuiltInMinitelAt4800) {
  e2e::TmuxSession s(80, 25, Command("KORVAN_SIM_SPEED=4800"));
  ExpectReadyAfterTheBox(s);
  EXPECT_EQ(ReadFile(dir_ + "/stderr"), "");
}

TEST_F(KorvanLine, OnMinitelSimThroughAPty) {
  // minitel-sim in the background; its first line is the slave's path.
  const std::string pathFile = dir_ + "/pty";
  e2e::RunCommand("(" + Bin("sim/minitel-sim") + " --speed 4800 >" + pathFile + " 2>/dev/null & echo $! >" + dir_ +
                  "/sim.pid)");
  std::string path;
  for (int i = 0; i < 100 && path.empty(); ++i) {
    path = ReadFile(pathFile);
    if (path.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  while (!path.empty() && path.back() == '\n') path.pop_back();
  ASSERT_FALSE(path.empty());
  {
    e2e::TmuxSession s(80, 25, Command("KORVAN_COM1=" + path));
    ExpectReadyAfterTheBox(s);
  }
  e2e::RunCommand("kill $(cat " + dir_ + "/sim.pid)");
  EXPECT_EQ(ReadFile(dir_ + "/stderr"), "");
}

// A serial device that cannot be opened ends with status 4 and its cause.
TEST_F(KorvanLine, AMissingDeviceIsNamedOnStandardErrorWithStatus4) {
  e2e::TmuxSession s(80, 25, Command("KORVAN_COM1=/dev/korvan-missing"));
  ASSERT_TRUE(s.WaitFor("Tapez une touche pour continuer")) << s.Screen();
  s.SendKeys("Enter");
  ASSERT_TRUE(s.WaitFor("SHELL-BACK"));
  EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=4\n");
  EXPECT_NE(ReadFile(dir_ + "/stderr").find("COM1: cannot open /dev/korvan-missing"), std::string::npos)
      << ReadFile(dir_ + "/stderr");
}

// korvan's own terminal as its serial line would leave it at 9600 bit/s, raw
// and silent: refused, the terminal as it was.
TEST_F(KorvanLine, ItsOwnTerminalIsRefusedAsASerialLine) {
  for (const char* device : {"/dev/tty", "$(tty)"}) {
    e2e::TmuxSession s(80, 25,
                       "sh -c " + e2e::Quote("cd " + dir_ + " && stty -g >before && env KORVAN_COM1=" + device + " " +
                                             Bin("src/korvan") + " /COM1 2>stderr; echo EXIT=$? >status; stty -g "
                                             ">after; echo SHELL-BACK; sleep 30"));
    ASSERT_TRUE(s.WaitFor("Tapez une touche")) << device;  // the line opens past the banner
    s.SendKeys("Enter");
    ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << device;
    EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=4\n") << device;
    EXPECT_NE(ReadFile(dir_ + "/stderr").find("is KORVAN's own terminal"), std::string::npos)
        << device << ": " << ReadFile(dir_ + "/stderr");
    EXPECT_EQ(ReadFile(dir_ + "/before"), ReadFile(dir_ + "/after")) << device;
  }
}

}  // namespace
