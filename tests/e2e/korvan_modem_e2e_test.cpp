// KORVAN as the modem of a Minitel whose own modem has no line: minitel-sim
// --no-modem --screen on a pty, korvan on that pty with KORVAN_SERVICE naming
// a test service (raw TCP or WebSocket): the same page on both screens, a
// name typed on the Minitel reaching the service once, Connexion/Fin hanging
// up and dialling again, F1 running a script that searches, at 1200, 4800
// and 9600 bit/s.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "tmux_session.h"


namespace {

std::string Bin(const std::string& name) { return std::string(KORVAN_BINARY_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the Minitel on the pty answers, read by the test itself.
std::string AskThePty(const std::string& pty, const std::string& request, size_t count) {
  const int fd = open(pty.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return "cannot open " + pty;
  // What the Minitel still said to korvan at its end is not the answer.
  usleep(200 * 1000);
  tcflush(fd, TCIFLUSH);
  std::string got;
  if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    while (got.size() < count) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      char buf[16];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  close(fd);
  return got;
}

// Debian's own python3, where python3-websockets lives.
constexpr const char* kPython = "/usr/bin/python3";

// The test service as a child process; its first output line is its port.
class TestService {
 public:
  TestService(const std::string& kind, const std::string& log)
      : child_({kPython, std::string(KORVAN_SOURCE_DIR) + "/tests/e2e/fixtures/modem_service.py", kind, log}),
        port(child_.firstLine) {}

 private:
  korvan::ChildProcess child_;

 public:
  std::string port;
};

class KorvanModem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/korvan-modem-XXXXXX";
    dir_ = mkdtemp(pattern);
    log_ = dir_ + "/service.log";
  }
  void TearDown() override { e2e::RunCommand("rm -rf " + dir_); }

  // minitel-sim with no modem of its own, its screen in a terminal; the pty it names.
  std::string StartMinitel(const std::string& options) {
    minitel_ = std::make_unique<e2e::TmuxSession>(
        80, 26, "sh -c " + e2e::Quote(Bin("sim/minitel-sim") + " --no-modem --screen " + options + "; sleep 30"));
    if (!minitel_->WaitFor("/dev/pts/")) return "";
    const std::string screen = minitel_->Screen();
    const size_t at = screen.find("/dev/pts/");
    return screen.substr(at, screen.find_first_not_of("0123456789", at + 9) - at);
  }
  void StartKorvan(const std::string& pty, const std::string& service, const std::string& speed) {
    korvan_ = std::make_unique<e2e::TmuxSession>(
        80, 25,
        "sh -c " + e2e::Quote("cd " + dir_ + " && KORVAN_COM1=" + pty + " KORVAN_SERVICE=" + service +
                              " KORVAN_SPEED=" + speed + " " + Bin("src/korvan") + " /COM1 2>" + dir_ +
                              "/stderr; echo EXIT=$? >" + dir_ + "/status; echo SHELL-BACK; sleep 30"));
    ASSERT_TRUE(korvan_->WaitFor("Tapez une touche pour continuer")) << korvan_->Screen();
    korvan_->SendKeys("Enter");
  }
  // Both screens show the text.
  void ExpectBoth(const std::string& text) {
    EXPECT_TRUE(minitel_->WaitFor(text)) << text << "\n" << minitel_->Screen();
    EXPECT_TRUE(korvan_->WaitFor(text)) << text << "\n" << korvan_->Screen();
  }
  // A name typed on the Minitel's keyboard, then Envoi: the service answers.
  void SearchOnTheMinitel(const std::string& name) {
    minitel_->SendKeys(name);
    ASSERT_TRUE(minitel_->WaitFor("Nom : " + name)) << minitel_->Screen();
    minitel_->SendKeys("Enter");
    ExpectBoth("Resultat: " + name + " 01 02 03 04 05");
  }
  void Quit() {
    korvan_->SendKeys("Escape");
    ASSERT_TRUE(korvan_->WaitFor("Quitter KORVAN ...")) << korvan_->Screen();
    korvan_->SendKeys("c");
    ASSERT_TRUE(korvan_->WaitFor("SHELL-BACK")) << korvan_->Screen();
    EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=0\n") << ReadFile(dir_ + "/stderr");
  }

  std::string dir_, log_;
  std::unique_ptr<e2e::TmuxSession> minitel_, korvan_;
};

TEST_F(KorvanModem, OverTcpAt1200TheMinitelTypesHangsUpDialsAndAScriptSearches) {
  TestService service("tcp", log_);
  ASSERT_FALSE(service.port.empty());
  const std::string pty = StartMinitel("");
  ASSERT_FALSE(pty.empty());
  const std::string setting = "tcp:127.0.0.1:" + service.port;
  StartKorvan(pty, setting, "1200");
  ExpectBoth("Service de test, appel 1");
  EXPECT_TRUE(korvan_->WaitFor("connected to " + setting)) << korvan_->Screen();

  // Typed once: the service's echo is all the Minitel shows.
  SearchOnTheMinitel("MARTIN");
  EXPECT_EQ(ReadFile(log_), "CALL 1\nMARTIN\x13\x41");

  // Maj + Connexion/Fin on the Minitel hangs up; pressed again, it dials
  // again (Connexion/Fin alone is its own modem's: nothing on the socket).
  minitel_->SendKeys("S-F9");
  EXPECT_TRUE(korvan_->WaitFor("session with")) << korvan_->Screen();
  minitel_->SendKeys("S-F9");
  ExpectBoth("Service de test, appel 2");

  // F1: a script searches on the service, as if typed on the Minitel.
  std::ofstream(dir_ + "/CHERCHE.ZMK", std::ios::binary)
      << "DEFBOOL B\r\nDEFSTR S\r\nDEFWORD N\r\nB = WAITXY('Nom :', 0, 3, 20000)\r\nN = SEND('DUPONT')\r\n"
         "ENVOI\r\nB = WAITXY('Resultat: DUPONT 01', 0, 5, 20000)\r\nS = GETSTRXY(10, 5, 6)\r\n"
         "PRINT('trouve ', S)\r\n";
  korvan_->SendKeys("F1");
  ASSERT_TRUE(korvan_->WaitFor("Executer les instructions")) << korvan_->Screen();
  korvan_->SendKeys("C-y");
  korvan_->SendKeys("CHERCHE.ZMK");
  korvan_->SendKeys("Enter");
  ExpectBoth("Resultat: DUPONT 01 02 03 04 05");
  EXPECT_TRUE(korvan_->WaitFor("trouve DUPONT")) << korvan_->Screen();
  EXPECT_EQ(ReadFile(log_), "CALL 1\nMARTIN\x13\x41" "CALL 2\nDUPONT\x13\x41");

  // At the end the Minitel has its own echo back.
  Quit();
  minitel_->SendKeys("xyz");
  EXPECT_TRUE(minitel_->WaitFor("xyz")) << minitel_->Screen();
}

TEST_F(KorvanModem, OverWebSocketAt4800) {
  TestService service("ws", log_);
  if (service.port.empty()) GTEST_SKIP() << "python3-websockets is not installed";
  const std::string pty = StartMinitel("");
  ASSERT_FALSE(pty.empty());
  StartKorvan(pty, "ws://127.0.0.1:" + service.port + "/", "4800");
  ExpectBoth("Service de test, appel 1");
  SearchOnTheMinitel("LEROY");
  EXPECT_EQ(ReadFile(log_), "CALL 1\nLEROY\x13\x41");
  Quit();
}

TEST_F(KorvanModem, OverTcpAt9600OnAMinitel2) {
  TestService service("tcp", log_);
  ASSERT_FALSE(service.port.empty());
  const std::string pty = StartMinitel("--model 2");
  ASSERT_FALSE(pty.empty());
  StartKorvan(pty, "tcp:127.0.0.1:" + service.port, "9600");
  ExpectBoth("Service de test, appel 1");
  SearchOnTheMinitel("DURAND");
  Quit();
}

TEST_F(KorvanModem, AMinitel1BAskedFor9600IsNotReadyAtThatSpeed) {
  TestService service("tcp", log_);
  ASSERT_FALSE(service.port.empty());
  const std::string pty = StartMinitel("");
  ASSERT_FALSE(pty.empty());
  StartKorvan(pty, "tcp:127.0.0.1:" + service.port, "9600");
  EXPECT_TRUE(korvan_->WaitFor("Minitel local non pr\u00eat \u00e0 9600 bit/s")) << korvan_->Screen();
  korvan_->SendKeys("a");
  ASSERT_TRUE(korvan_->WaitFor("SHELL-BACK")) << korvan_->Screen();
  EXPECT_EQ(ReadFile(log_), "") << "never dialled";
}

// Every way out but SIGKILL puts the Minitel back: its first speed, its
// echo, its routing; korvan still ends with 128 + the signal.
TEST_F(KorvanModem, EachSignalPutsTheMinitelBack) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    TestService service("tcp", log_);
    ASSERT_FALSE(service.port.empty());
    const std::string pty = StartMinitel("");
    ASSERT_FALSE(pty.empty());
    StartKorvan(pty, "tcp:127.0.0.1:" + service.port, "4800");
    ExpectBoth("Service de test, appel 1");
    const std::string korvan = e2e::RunCommand("pgrep -P " + korvan_->PanePid());
    ASSERT_GT(std::atoi(korvan.c_str()), 0) << korvan;
    kill(std::atoi(korvan.c_str()), signal);
    ASSERT_TRUE(korvan_->WaitFor("SHELL-BACK")) << signal << "\n" << korvan_->Screen();
    EXPECT_EQ(ReadFile(dir_ + "/status"), "EXIT=" + std::to_string(128 + signal) + "\n") << signal;
    // Asked at its first speed, the Minitel answers at it.
    EXPECT_EQ(AskThePty(pty, "\x1b\x39\x74", 4), "\x1b\x3a\x75\x64") << signal;
    EXPECT_EQ(AskThePty(pty, "\x1b\x3a\x62\x58", 5), "\x1b\x3b\x63\x58\x4c") << signal << ": the echo back";
    EXPECT_EQ(AskThePty(pty, "\x1b\x3a\x62\x5b", 5), "\x1b\x3b\x63\x5b\x42") << signal << ": the keyboard";
    minitel_.reset();
    korvan_.reset();
  }
}

// A hostile service: a speed command, the routing commands that would cut
// the socket off and a reset leave the Minitel typing and showing as before
// (its echo not doubled); a call that ends inside a position leaves its
// decoder outside it; the end puts the Minitel back.
TEST_F(KorvanModem, AHostileServiceCannotTakeTheMinitelAway) {
  TestService service("tcp", log_);
  ASSERT_FALSE(service.port.empty());
  const std::string pty = StartMinitel("");
  ASSERT_FALSE(pty.empty());
  StartKorvan(pty, "tcp:127.0.0.1:" + service.port, "1200");
  ExpectBoth("Service de test, appel 1");
  minitel_->SendKeys("F4");  // Guide: the hostile sequences
  ExpectBoth("Encore :");
  minitel_->SendKeys("ROUX");
  EXPECT_TRUE(minitel_->WaitFor("Encore : ROUX")) << "once, not doubled: " << minitel_->Screen();
  minitel_->SendKeys("Enter");
  ExpectBoth("Resultat: ROUX 01 02 03 04 05");
  EXPECT_EQ(korvan_->Screen().find("\x13"), std::string::npos);
  minitel_->SendKeys("F6");  // Sommaire: the call ends inside a position
  EXPECT_TRUE(korvan_->WaitFor("tcp:127.0.0.1:" + service.port)) << korvan_->Screen();
  Quit();
  EXPECT_EQ(AskThePty(pty, "\x1b\x39\x74", 4), "\x1b\x3a\x75\x64");
  EXPECT_EQ(AskThePty(pty, "\x1b\x3a\x62\x58", 5), "\x1b\x3b\x63\x58\x4c") << "the echo back";
  minitel_->SendKeys("zq");
  EXPECT_TRUE(minitel_->WaitFor("zq")) << "no key eaten by a position: " << minitel_->Screen();
}

}  // namespace
