// The WebSocket service against peers of the test's own making: every byte
// on its own (in the clear and through TLS), a flood of pings never read,
// frames that break the protocol, and the Host header of an IPv6 address.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>

#include "services/websocket_peer.h"
#include "sim/modem_session.h"

namespace services {
namespace {

using namespace std::chrono_literals;
using sim::test::kReport;
using test::Frame;
using test::PeerLink;
using test::WebSocketPeer;
using PeerSession = sim::test::ModemSession;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Under AddressSanitizer freed memory is kept aside a while: the peak
// grows with everything allocated, bounded or not.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMemoryTells = false;
#else
constexpr bool kPeakMemoryTells = true;
#endif

// The most memory this process has held, in kB.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

TEST_F(PeerSession, AFrameHeaderSplitAcrossReadsKeepsTheSocketWatched) {
  test::TrustFixtureCertificate trust;
  const std::string page = "\x0c" "Bonjour";
  const std::string longer(200, 'x');  // its length in two more bytes
  for (bool tls : {false, true}) {
    WebSocketPeer peer({tls, AF_INET, ""}, [&](PeerLink& link) {
      link.WriteEach(Frame(0x82, page) + Frame(0x82, longer), 1ms);
      link.ReadAll();
    });
    frames.bytes.clear();
    Start(peer.Url("/"));
    EXPECT_TRUE(Drive([&] { return frames.bytes.size() >= kReport.size() + page.size() + longer.size(); }))
        << (tls ? "wss: " : "ws: ") << testing::PrintToString(frames.bytes)
        << (failures.empty() ? "" : failures.back());
    EXPECT_EQ(frames.bytes, kReport + page + longer) << (tls ? "wss" : "ws");
    line.reset();  // the client goes: the peer's scene ends
  }
  EXPECT_TRUE(failures.empty()) << failures[0];
}

TEST_F(PeerSession, APeerFloodingPingsWithoutReadingIsHeldBackInBoundedMemory) {
  constexpr size_t kFlood = 64 << 20;  // what the peer would send if let
  std::atomic<size_t> sent{0};
  std::atomic<bool> heldBack{false};
  std::atomic<bool> done{false};
  WebSocketPeer peer([&](PeerLink& link) {
    std::string burst;
    while (burst.size() < 64 * 1024) burst += Frame(0x89, std::string(125, 'p'));
    while (sent < kFlood) {
      if (!link.WriteWithin(burst, 500ms)) {
        heldBack = true;  // the client no longer reads
        break;
      }
      sent += burst.size();
    }
    while (!done) std::this_thread::sleep_for(5ms);  // never reads a pong
  });
  // A pipe stands for the keyboard: written every turn, it must be served.
  int keys[2];
  ASSERT_EQ(pipe2(keys, O_NONBLOCK | O_CLOEXEC), 0);
  size_t served = 0;
  m.host.Watch(keys[0], [&] {
    char c;
    while (read(keys[0], &c, 1) == 1) ++served;
  });
  const long before = PeakKb();
  Start(peer.Url("/"));
  ASSERT_TRUE(Drive([&] { return Online(); }));
  size_t turns = 0;
  Drive([&] {
    ++turns;
    (void)!write(keys[1], "k", 1);
    return heldBack || sent >= kFlood;
  });
  EXPECT_TRUE(heldBack) << "the client read " << sent << " bytes of pings";
  EXPECT_LT(sent.load(), kFlood);
  if (kPeakMemoryTells) {
    EXPECT_LT(PeakKb() - before, 16 * 1024) << "kB more at the peak";
  }
  EXPECT_GE(served + 1, turns);  // every turn served the keys
  // The user still hangs up at once.
  FromPc("\x13\x49");
  EXPECT_TRUE(Drive([&] { return Offline(); }));
  done = true;
  m.host.Unwatch(keys[0]);
  close(keys[0]);
  close(keys[1]);
}

TEST_F(PeerSession, ProtocolErrorsAreNamedForWhatThePeerDid) {
  struct Case {
    std::string frames;
    const char* named;
  } const cases[] = {
      {Frame(0x88, Bytes({0x03, 0xED})), "the service closed with code 1005, which no peer may send"},
      {Frame(0x88, Bytes({0x00, 0x00})), "the service closed with code 0, which no peer may send"},
      {Frame(0x88, Bytes({0x03})), "the service sent a close frame with a one-byte payload"},
      {Bytes({0x82, 0x81, 1, 2, 3, 4, 'a' ^ 1}), "the service sent a masked frame"},
      {Frame(0xA2, "x"), "the service set the reserved bits RSV2"},
      {Frame(0x8D, "x"), "the service sent a frame of unknown opcode 13"},
      {Frame(0x89, std::string(200, 'p')), "the service sent a control frame of 200 bytes (125 at most)"},
      {Bytes({0x82, 0x7F, 0x40, 0, 0, 0, 0, 0, 0, 0}), "the service sent a frame of 4611686018427387904 bytes"},
      {Frame(0x80, "x"), "the service sent a continuation frame with no message to continue"},
  };
  for (const Case& c : cases) {
    WebSocketPeer peer([&](PeerLink& link) {
      link.Write(Frame(0x82, "ok") + c.frames);
      link.ReadAll();
    });
    failures.clear();
    frames.bytes.clear();
    Start(peer.Url("/"));
    ASSERT_TRUE(Drive([&] { return !failures.empty() && line->pump().Idle(); })) << c.named;
    EXPECT_NE(failures[0].find(c.named), std::string::npos) << failures[0];
    EXPECT_EQ(failures[0].rfind(peer.Url("/") + ": ", 0), 0u) << failures[0];
    // What came before the broken frame is shown, then the line drops.
    EXPECT_EQ(frames.bytes, kReport + "ok" + kReport) << c.named;
    EXPECT_TRUE(Offline());
    line.reset();
  }
}

TEST_F(PeerSession, ACloseWithACodeAPeerMaySendEndsQuietly) {
  for (int code : {1000, 1001, 1012, 4000}) {
    WebSocketPeer peer([&](PeerLink& link) {
      link.Write(Frame(0x82, "ok") + Frame(0x88, Bytes({code >> 8, code & 0xFF})));
      link.ReadAll();
    });
    failures.clear();
    frames.bytes.clear();
    Start(peer.Url("/"));
    ASSERT_TRUE(Drive([&] { return Offline() && frames.bytes.size() >= 2 * kReport.size() + 2; })) << code;
    EXPECT_EQ(frames.bytes, kReport + "ok" + kReport) << code;
    EXPECT_TRUE(failures.empty()) << code << ": " << failures[0];
    line.reset();
  }
}

TEST_F(PeerSession, AnIpv6AddressGoesInBracketsInTheHostHeader) {
  WebSocketPeer peer({false, AF_INET6, ""}, [](PeerLink& link) { link.ReadAll(); });
  if (!peer.Listening()) GTEST_SKIP() << "this host has no IPv6 loopback";
  const std::string url = peer.Url("/page?x=1");
  const std::string port = url.substr(url.rfind(':') + 1, url.find('/', 8) - url.rfind(':') - 1);
  Start(url);
  ASSERT_TRUE(Drive([&] { return Online(); })) << (failures.empty() ? "" : failures[0]);
  line.reset();
  peer.Join();
  EXPECT_EQ(peer.request().rfind("GET /page?x=1 HTTP/1.1\r\nHost: [::1]:" + port + "\r\n", 0), 0u)
      << peer.request();
}

}  // namespace
}  // namespace services
