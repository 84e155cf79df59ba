// What holds a WebSocket link to a service, on the machine's virtual clock
// with a peer of the test's own making: text frames carrying bytes
// 0x80-0xFF, the subprotocol asked for and the answer judged, and the
// keepalive ping sent once the link has been idle for its period.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "services/event_loop.h"
#include "services/websocket_peer.h"
#include "services/websocket_service.h"

namespace services {
namespace {

using test::ClientFrame;
using test::Frame;
using test::PeerLink;
using test::ReadClientFrame;
using test::WebSocketPeer;

constexpr uint8_t kText = 0x1;
constexpr uint8_t kBinary = 0x2;
constexpr uint8_t kPing = 0x9;

// The WebSocket service alone on a machine whose clock stands still unless
// the test moves it.
struct Link : ::testing::Test {
  pc::Machine m;
  std::unique_ptr<WebSocketService> service;
  std::string received;

  void Open(const std::string& url, LinkOptions link = {}) {
    ServiceAddress address;
    std::string error;
    ASSERT_TRUE(ReadServiceAddress(url, address, error)) << error;
    service = std::make_unique<WebSocketService>(MachineEventLoop(m), address, std::move(link));
    service->Connect();
  }
  // Serves the host's events (the peer answers in real time) and the events
  // due now until `done`, 10 s at most; the virtual clock does not move
  // meanwhile, so the connection's time-out cannot overtake the kernel.
  bool Drive(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m.host.Poll(2 * pc::kNanosPerMilli);
      m.RunFor(0);  // what is due now, the clock standing still
      for (uint8_t b; service->Receive(b) == Service::Take::Byte;) received += static_cast<char>(b);
    }
    return true;
  }
  bool Gone() {
    uint8_t b;
    return service->Receive(b) == Service::Take::Gone;
  }
};

// What the peer read from the client, frame by frame, as its thread finds it.
struct FrameLog {
  std::mutex lock;
  std::vector<ClientFrame> frames;
  void Add(const ClientFrame& f) {
    std::lock_guard<std::mutex> hold(lock);
    frames.push_back(f);
  }
  size_t Size() {
    std::lock_guard<std::mutex> hold(lock);
    return frames.size();
  }
  // "t:x" for a text frame holding x, "b:x" binary, "ping".
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> seen;
    for (const ClientFrame& f : frames)
      seen.push_back(f.opcode == kPing ? "ping" : (f.opcode == kText ? "t:" : "b:") + f.payload);
    return seen;
  }
};

// Reads the client's frames until it goes; a key "r" is answered with a
// data frame "R".
WebSocketPeer::Scene Recording(FrameLog& log, uint8_t kind) {
  return [&log, kind](PeerLink& link) {
    for (ClientFrame f; ReadClientFrame(link, f);) {
      log.Add(f);
      if (f.payload == "r") link.Write(Frame(0x80 | kind, "R"));
    }
  };
}

TEST_F(Link, TextFramesCarryBytes0x80To0xFFAsTheyAre) {
  // A page as a gateway relays it, and split over a text message's frames.
  const std::string page = "\x0c\x1b\x46\xe9t\xe9\x80\xff\x19\x42" "e";
  FrameLog log;
  WebSocketPeer peer([&](PeerLink& link) {
    link.Write(Frame(0x81, page) + Frame(0x01, "\xc3") + Frame(0x80, "\x28\xfe"));
    Recording(log, kText)(link);
  });
  Open(peer.Url("/"));
  ASSERT_TRUE(Drive([&] { return received.size() >= page.size() + 3 || Gone(); })) << received;
  EXPECT_EQ(received, page + "\xc3\x28\xfe");
  EXPECT_TRUE(service->Established()) << service->GoneReason();
  // The user's keys go back in the service's kind of frame.
  service->Send(0x41);
  service->Send(0xe9);
  ASSERT_TRUE(Drive([&] { return log.Size() >= 2; }));
  EXPECT_EQ(log.Seen(), (std::vector<std::string>{"t:A", "t:\xe9"}));
  service.reset();  // the peer's scene ends
}

TEST_F(Link, TheSubprotocolAskedForMustBeTheOneAnswered) {
  struct Case {
    const char* asked;
    const char* answered;
    const char* refusal;  // empty: the link opens
  } const cases[] = {
      {"", "", ""},
      {"videotex.v1", "videotex.v1", ""},
      {"videotex.v1", "", "the service does not speak the subprotocol 'videotex.v1'"},
      {"videotex.v1", "chat", "the service answered with the subprotocol 'chat', not 'videotex.v1'"},
      {"", "chat", "the service answered with the subprotocol 'chat', which was not asked for"},
  };
  for (const Case& c : cases) {
    WebSocketPeer peer({false, AF_INET, c.answered}, [](PeerLink& link) { link.ReadAll(); });
    LinkOptions link;
    link.protocol = c.asked;
    Open(peer.Url("/ws"), link);
    ASSERT_TRUE(Drive([&] { return service->Established() || Gone(); })) << c.asked;
    if (*c.refusal) {
      EXPECT_EQ(service->GoneReason(), peer.Url("/ws") + ": " + c.refusal) << c.asked << "/" << c.answered;
    } else {
      EXPECT_TRUE(service->Established()) << c.asked << "/" << c.answered << ": " << service->GoneReason();
    }
    service.reset();  // the peer's scene ends
    peer.Join();
    const bool askedInRequest = peer.request().find("\r\nSec-WebSocket-Protocol: " + std::string(c.asked) + "\r\n") !=
                                std::string::npos;
    EXPECT_EQ(askedInRequest, *c.asked != 0) << peer.request();
  }
}

TEST_F(Link, APingGoesOnceTheLinkHasBeenIdleForItsPeriod) {
  FrameLog log;
  WebSocketPeer peer(Recording(log, kBinary));
  LinkOptions options;
  options.pingSeconds = 30;
  Open(peer.Url("/"), options);
  ASSERT_TRUE(Drive([&] { return service->Established() || Gone(); })) << service->GoneReason();
  const auto key = [&](char c) {
    const size_t before = log.Size();
    service->Send(static_cast<uint8_t>(c));
    ASSERT_TRUE(Drive([&] { return log.Size() > before; }));
  };
  // A key every 29 s keeps the link busy: no ping comes between them.
  m.RunFor(29 * pc::kNanosPerSecond);
  key('a');
  m.RunFor(29 * pc::kNanosPerSecond);
  key('r');  // answered by the peer
  ASSERT_TRUE(Drive([&] { return received == "R"; }));
  // What the service sends counts too.
  m.RunFor(29 * pc::kNanosPerSecond);
  key('b');
  // 30 s idle: a ping; 30 s more, another.
  m.RunFor(30 * pc::kNanosPerSecond);
  ASSERT_TRUE(Drive([&] { return log.Size() >= 4; }));
  m.RunFor(30 * pc::kNanosPerSecond);
  ASSERT_TRUE(Drive([&] { return log.Size() >= 5; }));
  key('c');
  EXPECT_EQ(log.Seen(), (std::vector<std::string>{"b:a", "b:r", "b:b", "ping", "ping", "b:c"}));
  EXPECT_TRUE(service->Established()) << service->GoneReason();
  // Once the link has ended, no ping is due (its frame library is gone).
  service->Disconnect();
  m.RunFor(60 * pc::kNanosPerSecond);
  EXPECT_FALSE(service->Established());
  service.reset();
}

TEST_F(Link, NoPingWithoutAPeriod) {
  FrameLog log;
  WebSocketPeer peer(Recording(log, kBinary));
  Open(peer.Url("/"));
  ASSERT_TRUE(Drive([&] { return service->Established() || Gone(); })) << service->GoneReason();
  m.RunFor(3600 * pc::kNanosPerSecond);
  service->Send('a');
  ASSERT_TRUE(Drive([&] { return log.Size() >= 1; }));
  EXPECT_EQ(log.Seen(), (std::vector<std::string>{"b:a"}));
  service.reset();
}

}  // namespace
}  // namespace services
