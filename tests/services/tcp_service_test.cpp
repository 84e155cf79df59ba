// The simulated Minitel's modem on real sockets: a TCP service started by the
// test on 127.0.0.1, bytes both ways, the modem's pace over a long burst (on
// the virtual clock), the peer closing or dropping, a refused port, a name
// that does not resolve and a server that never says anything.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "services/loopback_server.h"
#include "services/service_factory.h"
#include "sim/modem_session.h"
#include "sim/sim_com_line.h"
#include "support/temp_directory.h"

namespace services {
namespace {

using sim::test::kReport;
using test::LoopbackServer;

using TcpSession = sim::test::ModemSession;

TEST_F(TcpSession, BytesBothWaysAndConnexionFinCloses) {
  std::string heard;
  auto server = std::make_unique<LoopbackServer>([&](int fd) {
    const std::string hello = "\x0c" "Bonjour";
    send(fd, hello.data(), hello.size(), 0);
    heard = test::ReadAll(fd);
  });
  Start(server->Setting());
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 8; }));
  EXPECT_EQ(frames.bytes, kReport + "\x0c" "Bonjour");
  EXPECT_EQ(line->minitel().TerminalStatus(), 0x4A);
  FromPc("abc\x13\x41");
  FromPc("\x13\x49");  // Connexion/Fin: the connection is closed, never sent on
  ASSERT_TRUE(Drive([&] { return Offline() && line->pump().Idle(); }));
  EXPECT_EQ(frames.bytes, kReport + "\x0c" "Bonjour" + kReport);
  EXPECT_EQ(line->minitel().TerminalStatus(), 0x40);
  server.reset();  // its thread has read to the end
  EXPECT_EQ(heard, "abc\x13\x41");
  EXPECT_TRUE(failures.empty());
}

TEST_F(TcpSession, ABurstComesAtTheModemPaceWithNothingLost) {
  constexpr size_t kBurst = 64 * 1024;
  std::string burst;
  for (size_t i = 0; i < kBurst; ++i) burst += static_cast<char>(0x20 + i % 95);
  std::atomic<size_t> sent{0};
  LoopbackServer server(
      [&](int fd) {
        for (size_t at = 0; at < burst.size();) {
          const ssize_t n = send(fd, burst.data() + at, std::min<size_t>(512, burst.size() - at), MSG_NOSIGNAL);
          if (n <= 0) return;
          at += static_cast<size_t>(n);
          sent = at;
        }
        test::ReadAll(fd);
      },
      4096);
  Start(server.Setting());
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + 1000; }));
  // A thousand characters shown: the sender is held back, far from done.
  EXPECT_LT(sent.load(), kBurst);
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + kBurst; }));
  EXPECT_EQ(frames.bytes.substr(kReport.size()), burst);
  // 1200 bit/s: 10 bits a character.
  const double seconds = static_cast<double>(frames.times.back() - frames.times[kReport.size()]) / pc::kNanosPerSecond;
  EXPECT_NEAR(seconds, (kBurst - 1) / 120.0, 0.5);
  FromPc("\x13\x49");
  ASSERT_TRUE(Drive([&] { return Offline(); }));
}

TEST_F(TcpSession, ThePeerClosingEndsTheSessionQuietly) {
  LoopbackServer server([](int fd) { send(fd, "bye", 3, 0); });
  Start(server.Setting());
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() >= 2 * kReport.size() + 3; }));
  EXPECT_EQ(frames.bytes, kReport + "bye" + kReport);
  EXPECT_TRUE(Offline());
  EXPECT_TRUE(failures.empty());
}

TEST_F(TcpSession, APeerThatDropsIsNamed) {
  LoopbackServer server([](int fd) {
    send(fd, "x", 1, 0);
    char c;
    (void)!read(fd, &c, 1);   // the user's key, then the line breaks
    const linger hard{1, 0};  // close with a reset
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  });
  Start(server.Setting());
  ASSERT_TRUE(Drive([&] { return frames.bytes.size() == kReport.size() + 1; }));
  FromPc("k");
  ASSERT_TRUE(Drive([&] { return !failures.empty() && line->pump().Idle(); }));
  EXPECT_NE(failures[0].find("connection lost"), std::string::npos) << failures[0];
  EXPECT_TRUE(Offline());
  EXPECT_EQ(frames.bytes, kReport + "x" + kReport);
}

TEST_F(TcpSession, WhatCannotBeReachedLeavesTheMinitelOffline) {
  LoopbackServer refused(nullptr);
  struct Case {
    std::string setting;
    const char* named;
  } const cases[] = {
      {refused.Setting(), "refused"},
      {"tcp:korvan-no-such-host.invalid:23", "korvan-no-such-host.invalid"},
  };
  for (const Case& c : cases) {
    failures.clear();
    frames.bytes.clear();
    Start(c.setting);
    ASSERT_TRUE(Drive([&] { return !failures.empty(); })) << c.setting;
    EXPECT_NE(failures[0].find(c.named), std::string::npos) << failures[0];
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Offline());
    EXPECT_EQ(frames.bytes, "") << c.setting;  // never connected, nothing reported
    EXPECT_EQ(line->minitel().TerminalStatus(), 0x40);
  }
}

TEST_F(TcpSession, AServerThatNeverAnswersKeepsAQuietSession) {
  LoopbackServer server([](int fd) { test::ReadAll(fd); });
  Start(server.Setting());
  ASSERT_TRUE(Drive([&] { return Online() && line->pump().Idle(); }));
  m.RunFor(60 * pc::kNanosPerSecond);
  EXPECT_TRUE(Online());
  EXPECT_EQ(frames.bytes, kReport);
  FromPc("\x13\x49");
  ASSERT_TRUE(Drive([&] { return Offline() && line->pump().Idle(); }));
  EXPECT_EQ(frames.bytes, kReport + kReport);
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace services

namespace sim {
namespace {

// In KORVAN the reason waits for the terminal to be given back.
TEST(SimulatedMinitelOnCom1, AServiceThatCannotBeReachedIsNamedOnStandardErrorAtTheEnd) {
  testing::internal::CaptureStderr();
  {
    pc::Machine m;
    pc::PlatformSettings settings;
    settings.service = "tcp:korvan-no-such-host.invalid:3615";
    auto line = MakeSimulatedMinitel(m, settings);
    line->ModemControl(true, true);
    m.RunFor(3 * pc::kNanosPerSecond);
    EXPECT_EQ(static_cast<SimComLine*>(line.get())->modem().state(), Modem::State::Offline);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // not yet
    // The program's log has it as it happens; no session, no connection mark.
    std::string notice;
    EXPECT_TRUE(m.notices.Take(notice));
    EXPECT_EQ(notice,
              "simulated Minitel: tcp:korvan-no-such-host.invalid:3615: cannot resolve korvan-no-such-host.invalid "
              "(no such host name)");
    EXPECT_EQ(m.notices.session(), pc::HostNotices::Session::Offline);
    testing::internal::CaptureStderr();
    m.Shutdown();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "simulated Minitel: tcp:korvan-no-such-host.invalid:3615: cannot resolve korvan-no-such-host.invalid "
            "(no such host name)\n");
}

// A setting that names no service it can reach is never replaced by the
// demo: each call fails with the setting's fault.
TEST(SimulatedMinitelOnCom1, ABadSettingIsNeverTheDemoService) {
  korvan::TempDirectory dir;
  dir.Write("services", "MINIPAVI ws://localhost:8182\n");
  korvan::ScopedEnv file("KORVAN_SERVICES", dir.path() + "/services");
  const struct {
    const char* setting;
    const char* said;
  } cases[] = {
      {"tcp:localhost", "KORVAN_SERVICE: 'tcp:localhost': "},
      {"tcp:h:99999", "KORVAN_SERVICE: 'tcp:h:99999': "},
      {"nosuch", "KORVAN_SERVICE: no service named 'nosuch' in "},
      {"directory", "KORVAN_SERVICE: the directory page is not available here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    pc::Machine m;
    pc::PlatformSettings settings;
    settings.service = c.setting;
    settings.serviceGiven = true;
    auto line = MakeSimulatedMinitel(m, settings);
    line->ModemControl(true, true);
    m.RunFor(3 * pc::kNanosPerSecond);
    EXPECT_EQ(static_cast<SimComLine*>(line.get())->modem().state(), Modem::State::Offline);
    EXPECT_EQ(m.notices.session(), pc::HostNotices::Session::Offline);
    std::string notice;
    ASSERT_TRUE(m.notices.Take(notice));
    EXPECT_EQ(notice.rfind(std::string("simulated Minitel: ") + c.said, 0), 0u) << notice;
    testing::internal::CaptureStderr();
    m.Shutdown();
    testing::internal::GetCapturedStderr();
  }
}

TEST(SimulatedMinitelOnCom1, TheSessionItHoldsIsKnownToTheProgram) {
  pc::Machine m;
  pc::PlatformSettings settings;  // the demo service
  auto line = MakeSimulatedMinitel(m, settings);
  EXPECT_EQ(m.notices.session(), pc::HostNotices::Session::Offline) << "offline at power-on";
  line->ModemControl(true, true);
  m.RunFor(3 * pc::kNanosPerSecond);
  EXPECT_EQ(m.notices.session(), pc::HostNotices::Session::Online);
  std::string notice;
  EXPECT_FALSE(m.notices.Take(notice)) << "a session that opens is not news";
}

}  // namespace
}  // namespace sim
