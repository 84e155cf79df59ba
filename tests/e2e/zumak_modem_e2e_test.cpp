// zumak --line as the modem of a Minitel whose own modem has no line (played
// by the test on a pty), with a TCP service of the test's own: the script
// waits for the service's page, sends a search and reads the answer; the
// Minitel is shown the same stream, its echo cut and put back; what is typed
// on it reaches the service once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "pty_minitel.h"
#include "services/loopback_server.h"
#include "support/program_run.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

const std::string kEchoOff = "\x1b\x3b\x60\x58\x52";
const std::string kEchoOn = "\x1b\x3b\x61\x58\x52";

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) (s += l) += "\r\n";
  return s;
}

// Reads from the service's socket until `what` has come (or the peer ends).
std::string ReadUntil(int fd, const std::string& what) {
  std::string got;
  char c;
  while (got.find(what) == std::string::npos && read(fd, &c, 1) == 1) got += c;
  return got;
}

class ZumakModem : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("zumak_modem_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    ASSERT_FALSE(minitel_.path.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Zumak(const std::string& env, const std::string& args, std::string& out, std::string& err) {
    const ProgramRun run = RunProgram("cd '" + dir_.string() + "' && env LC_ALL=C.UTF-8 KORVAN_COM1=" +
                                          minitel_.path + " " + env + " " + std::string(KORVAN_BINARY_DIR) +
                                          "/src/zumak " + args,
                                      (dir_ / "stderr").string());
    out += run.out;
    err = run.err;
    return run.status;
  }

  fs::path dir_;
  test::PtyMinitel minitel_;
};

TEST_F(ZumakModem, AScriptSearchesOnTheServiceAndTheMinitelShowsTheSamePage) {
  std::mutex mutex;
  std::string search;
  services::test::LoopbackServer server([&](int fd) {
    const std::string welcome = "\x0c" "Bonjour\x1f\x42\x41" "Nom ?";
    (void)!write(fd, welcome.data(), welcome.size());
    const std::string asked = ReadUntil(fd, "\x13\x41");  // ENVOI
    {
      std::lock_guard<std::mutex> lock(mutex);
      search = asked;
    }
    const std::string answer = "\x1f\x44\x41" "DUPONT 01 02 03 04 05";
    (void)!write(fd, answer.data(), answer.size());
    services::test::ReadAll(fd);
  });
  std::ofstream(dir_ / "t.zmk", std::ios::binary) << Lines({
      "DEFBOOL B", "DEFSTR S", "DEFWORD N",
      "B = WAITXY('Nom ?', 0, 2, 20000)",
      "B = ONLINE", "IF B THEN EN_LIGNE", "PRINT('hors ligne')", "LABEL EN_LIGNE", "PRINT('en ligne')",
      "N = SEND('DUPONT')", "ENVOI",
      "B = WAITXY('DUPONT 01 02 03 04 05', 0, 4, 20000)",
      "S = GETSTRXY(0, 4, 21)", "PRINT(S)"});
  std::string out, err;
  const int status = Zumak("KORVAN_SERVICE=" + server.Setting(), "--line --save-page page.txt t.zmk", out, err);
  EXPECT_EQ(status, 0) << out << err;
  EXPECT_EQ(out, "en ligne\nDUPONT 01 02 03 04 05\n") << err;
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(search, "DUPONT\x13\x41") << "the script's keys reach the service once";
  }
  const std::string page = ReadFile(dir_ / "page.txt");
  EXPECT_NE(page.find("Bonjour"), std::string::npos) << page;
  EXPECT_NE(page.find("DUPONT 01 02 03 04 05"), std::string::npos) << page;
  // The Minitel: its echo cut, the service's stream as it came, its echo
  // back at the end; never the script's keys (the service echoes what it wants).
  // zumak has ended; the last bytes it wrote may still be on their way to our reader.
  minitel_.WaitHeard(kEchoOn, 5000);
  const std::string heard = minitel_.Heard();
  const size_t off = heard.find(kEchoOff);
  ASSERT_NE(off, std::string::npos) << testing::PrintToString(heard);
  const size_t welcome = heard.find("\x0c" "Bonjour\x1f\x42\x41" "Nom ?", off);
  const size_t answer = heard.find("\x1f\x44\x41" "DUPONT 01 02 03 04 05", welcome);
  EXPECT_NE(welcome, std::string::npos) << testing::PrintToString(heard);
  EXPECT_NE(answer, std::string::npos) << testing::PrintToString(heard);
  EXPECT_NE(heard.find(kEchoOn, answer), std::string::npos) << testing::PrintToString(heard);
  EXPECT_EQ(heard.find("DUPONT\x13"), std::string::npos);
  EXPECT_EQ(err, "zumak: connected to " + server.Setting() + "\nzumak: session with " + server.Setting() +
                     " ended\n");
}

TEST_F(ZumakModem, WhatIsTypedOnTheMinitelReachesTheServiceOnce) {
  std::mutex mutex;
  std::string typed;
  services::test::LoopbackServer server([&](int fd) {
    const std::string welcome = "\x0c" "Tapez";
    (void)!write(fd, welcome.data(), welcome.size());
    const std::string got = ReadUntil(fd, "\x13\x41");
    {
      std::lock_guard<std::mutex> lock(mutex);
      typed = got;
    }
    (void)!write(fd, "\x1f\x43\x41" "OK", 5);
    services::test::ReadAll(fd);
  });
  std::ofstream(dir_ / "t.zmk", std::ios::binary)
      << Lines({"DEFBOOL B", "B = WAITXY('Tapez', 0, 1, 20000)", "PRINT('pret')", "B = WAITXY('OK', 0, 3, 20000)",
                "IF B THEN VU", "PRINT('jamais')", "LABEL VU", "PRINT('vu')"});
  std::thread keys([this] {
    if (minitel_.WaitHeard("Tapez")) minitel_.Type("MARTIN\x13\x41");
  });
  std::string out, err;
  const int status = Zumak("KORVAN_SERVICE=" + server.Setting(), "--line t.zmk", out, err);
  keys.join();
  EXPECT_EQ(status, 0) << out << err;
  EXPECT_EQ(out, "pret\nvu\n") << err;
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(typed, "MARTIN\x13\x41");
}

TEST_F(ZumakModem, AServiceThatCannotBeReachedIsSaidAsItHappens) {
  services::test::LoopbackServer refused(nullptr);  // a port nobody listens on
  std::ofstream(dir_ / "t.zmk", std::ios::binary)
      << Lines({"DEFBOOL B", "B = WAITXY('JAMAIS', 0, 1, 1500)", "B = ONLINE", "IF B THEN EN_LIGNE",
                "PRINT('hors ligne')", "LABEL EN_LIGNE"});
  std::string out, err;
  const int status = Zumak("KORVAN_SERVICE=" + refused.Setting(), "--line t.zmk", out, err);
  EXPECT_EQ(status, 0) << out << err;
  EXPECT_EQ(out, "hors ligne\n");
  EXPECT_EQ(err, "zumak: " + refused.Setting() + ": Connection refused\n");
  EXPECT_EQ(minitel_.Heard().find(kEchoOff), std::string::npos) << "the Minitel's echo never cut";
}

TEST_F(ZumakModem, AMinitelSwitchedTo9600ThatDoesNotAnswerThereIsNotReady) {
  services::test::LoopbackServer server([](int fd) { services::test::ReadAll(fd); });
  std::ofstream(dir_ / "t.zmk", std::ios::binary) << Lines({"PRINT('jamais')"});
  minitel_.refuses9600 = true;
  std::string out, err;
  const int status = Zumak("KORVAN_SERVICE=" + server.Setting() + " KORVAN_SPEED=9600", "--line t.zmk", out, err);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("Minitel local non pr\xc3\xaat \xc3\xa0 9600 bit/s"), std::string::npos) << err;
}

// Ended by a signal in the middle of a session, zumak still hangs up and
// puts the Minitel back: its echo, then its first speed.
TEST_F(ZumakModem, EachSignalPutsTheMinitelBack) {
  services::test::LoopbackServer server([](int fd) { services::test::ReadAll(fd); });
  std::ofstream(dir_ / "t.zmk", std::ios::binary)
      << Lines({"DEFBOOL B", "B = WAITXY('JAMAIS', 0, 1, 60000)"});
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    const size_t before = minitel_.Heard().size();
    const std::string command = "cd '" + dir_.string() + "' && exec env LC_ALL=C.UTF-8 KORVAN_COM1=" +
                                minitel_.path + " KORVAN_SPEED=4800 KORVAN_SERVICE=" + server.Setting() + " " +
                                std::string(KORVAN_BINARY_DIR) + "/src/zumak --line t.zmk";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int out = open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      const int err = open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // In a session: the Minitel's echo cut.
    for (int i = 0; i < 300 && minitel_.Heard().find(kEchoOff, before) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);

    // zumak has ended; its last bytes may still be on their way to our reader.
    for (int i = 0; i < 250 && minitel_.Heard().find("\x1b\x3a\x6b\x64", before) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string heard = minitel_.Heard().substr(before);
    const size_t cut = heard.find(kEchoOff);
    const size_t back = heard.find(kEchoOn, cut);
    ASSERT_NE(cut, std::string::npos) << signal << " " << testing::PrintToString(heard);
    EXPECT_NE(back, std::string::npos) << signal << " " << testing::PrintToString(heard);
    EXPECT_NE(heard.find("\x1b\x3a\x6b\x64", back), std::string::npos)
        << signal << ": the first speed back " << testing::PrintToString(heard);
  }
}

}  // namespace
}  // namespace korvan
