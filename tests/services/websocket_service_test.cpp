// The simulated Minitel's modem on a WebSocket service: a python3-websockets
// server started by the test on 127.0.0.1 (binary and text frames, both
// ways, a close from the service, a burst at the modem's pace), and what
// fails: a handshake refused, TLS with a server that speaks none, a server
// that accepts and never answers.
#include <gtest/gtest.h>

#include <string>

#include "services/loopback_server.h"
#include "sim/modem_session.h"
#include "support/child_process.h"
#include "support/temp_directory.h"

namespace services {
namespace {

using sim::Modem;
using sim::test::kReport;
using test::LoopbackServer;
using WebSocketSession = sim::test::ModemSession;

// Debian's own python3, where python3-websockets lives.
constexpr const char* kPython = "/usr/bin/python3";

// The python server as a child process; its first output line is its port.
class PythonServer {
 public:
  PythonServer() : child_({kPython, std::string(KORVAN_SOURCE_DIR) + "/tests/services/fixtures/ws_server.py"}),
                   port(child_.firstLine) {}
  std::string Url(const std::string& path) const { return "ws://127.0.0.1:" + port + path; }

 private:
  korvan::ChildProcess child_;

 public:
  std::string port;
};

bool HavePythonWebsockets() {
  return system((std::string(kPython) + " -c 'import websockets' 2>/dev/null").c_str()) == 0;
}

TEST_F(WebSocketSession, BinaryFramesBothWays) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  ASSERT_FALSE(server.port.empty());
  Start(server.Url("/echo"));
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 8; }));
  EXPECT_EQ(frames.bytes, kReport + "\x0c" "Bonjour");
  FromPc("ab");
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 12; }));
  EXPECT_EQ(frames.bytes.substr(kReport.size() + 8), "<a<b");
  FromPc("\x13\x49");
  ASSERT_TRUE(Drive([&] { return Offline() && line->pump().Idle(); }));
  EXPECT_EQ(frames.bytes.substr(frames.bytes.size() - 4), kReport);
  EXPECT_TRUE(failures.empty());
}

TEST_F(WebSocketSession, TextFramesToo) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  Start(server.Url("/text"));
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 6; }));
  EXPECT_EQ(frames.bytes, kReport + "\x0c" "Texte");
  FromPc("z");  // answered in a text frame, as the service speaks
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 8; }));
  EXPECT_EQ(frames.bytes.substr(kReport.size() + 6), "<z");
}

TEST_F(WebSocketSession, ATextFrameBringsBytes0x80To0xFFAsTheyAre) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  Start(server.Url("/latin"));
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 6 || !failures.empty(); }));
  EXPECT_EQ(frames.bytes, kReport + "\x0c\xe9t\xe9\x80\xff");
  EXPECT_TRUE(failures.empty()) << failures[0];
  EXPECT_TRUE(Online());
}

// A service of the services file, reached by its name with its subprotocol.
TEST_F(WebSocketSession, AServiceOfTheDirectoryIsReachedWithItsSubprotocol) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  korvan::TempDirectory dir;
  dir.Write("services", "VDT " + server.Url("/protocol") + " protocol=videotex\nOTHER " + server.Url("/protocol") +
                            " protocol=chat\n");
  korvan::ScopedEnv file("KORVAN_SERVICES", dir.path() + "/services");
  Start("vdt");
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 24 || !failures.empty(); }));
  EXPECT_EQ(frames.bytes, kReport + "\x0cSous-protocole videotex");
  line.reset();
  // One the service does not speak: refused at the handshake.
  frames.bytes.clear();
  Start("other");
  ASSERT_TRUE(Drive([&] { return !failures.empty(); }));
  EXPECT_NE(failures[0].find("the service does not speak the subprotocol 'chat'"), std::string::npos) << failures[0];
  EXPECT_EQ(frames.bytes, "");
}

TEST_F(WebSocketSession, TheServiceClosingEndsTheSessionQuietly) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  Start(server.Url("/close"));
  ASSERT_TRUE(Drive([&] { return Offline() && frames.bytes.size() >= 2 * kReport.size() + 3; }))
      << testing::PrintToString(frames.bytes) << (failures.empty() ? "" : failures[0]);
  EXPECT_EQ(frames.bytes, kReport + "bye" + kReport);
  EXPECT_TRUE(failures.empty()) << failures[0];
}

TEST_F(WebSocketSession, ABurstComesAtTheModemPaceWithNothingLost) {
  if (!HavePythonWebsockets()) GTEST_SKIP() << "python3-websockets is not installed";
  PythonServer server;
  Start(server.Url("/burst"));
  constexpr size_t kBurst = 64 * 1024;
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + kBurst; }));
  std::string burst;
  for (size_t i = 0; i < kBurst; ++i) burst += static_cast<char>(0x20 + i % 95);
  EXPECT_EQ(frames.bytes.substr(kReport.size()), burst);
  const double seconds = static_cast<double>(frames.times.back() - frames.times[kReport.size()]) / pc::kNanosPerSecond;
  EXPECT_NEAR(seconds, (kBurst - 1) / 120.0, 0.5);
}

TEST_F(WebSocketSession, WhatFailsLeavesTheMinitelOfflineAndIsNamed) {
  LoopbackServer notWebSocket([](int fd) {
    const std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    test::ReadAll(fd);
  });
  LoopbackServer noTls([](int fd) {
    const std::string answer = "HTTP/1.1 400 Bad Request\r\n\r\n";
    send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
  });
  struct Case {
    std::string setting;
    const char* named;
  } const cases[] = {
      {"ws://127.0.0.1:" + std::to_string(notWebSocket.port) + "/", "refused the WebSocket"},
      {"wss://127.0.0.1:" + std::to_string(noTls.port) + "/", "TLS failure"},
      {"ws://korvan-no-such-host.invalid:80/", "cannot resolve"},
  };
  for (const Case& c : cases) {
    failures.clear();
    frames.bytes.clear();
    Start(c.setting);
    ASSERT_TRUE(Drive([&] { return !failures.empty(); })) << c.setting;
    EXPECT_NE(failures[0].find(c.named), std::string::npos) << failures[0];
    EXPECT_TRUE(Offline());
    EXPECT_EQ(frames.bytes, "") << c.setting;
  }
}

TEST_F(WebSocketSession, AServerThatNeverAnswersTimesOut) {
  LoopbackServer silent([](int fd) { test::ReadAll(fd); });
  Start("ws://127.0.0.1:" + std::to_string(silent.port) + "/");
  // Connected and the request sent, the answer never comes.
  m.RunFor(sim::kPreparationQuietNs);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) {
    m.host.Poll(5 * pc::kNanosPerMilli);
    m.RunFor(0);
  }
  EXPECT_EQ(line->modem().state(), Modem::State::Dialing);
  m.RunFor(11 * pc::kNanosPerSecond);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no answer"), std::string::npos) << failures[0];
  EXPECT_TRUE(Offline());
  EXPECT_EQ(frames.bytes, "");
  line.reset();  // the socket closes: the server's thread ends
}

}  // namespace
}  // namespace services
