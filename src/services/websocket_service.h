// A videotex service reached over WebSocket (ws://, or wss:// through TLS):
// the opening handshake over the connection, then the frames through wslay.
// The service's frames, text or binary, are its stream (a text frame's bytes
// are taken as they come, UTF-8 or not); what the user sends goes out in
// frames of the kind it last used. A subprotocol may be asked for, and the
// link kept alive by a ping once it has been idle a while. Frames are read only as the
// modem takes their bytes, and only while the service reads what it is sent
// (pongs included), so a fast sender is held back by TCP's flow control and
// memory stays bounded. A frame that breaks the protocol ends the session
// with what the peer did as its reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "services/event_loop.h"
#include "services/link_options.h"
#include "services/service.h"
#include "services/service_address.h"
#include "services/socket_stream.h"
#include "services/tcp_connector.h"
#include "services/websocket_frame_check.h"

struct wslay_event_context;

namespace services {

class WebSocketService : public Service {
 public:
  // `secure`: wss://, with the server's certificate checked against the host.
  WebSocketService(std::unique_ptr<EventLoop> loop, ServiceAddress address, LinkOptions link = {});
  ~WebSocketService() override;

  void Connect() override;
  void Disconnect() override;
  bool Established() const override { return state_ == State::Open; }
  void Send(uint8_t value) override;
  Take Receive(uint8_t& value) override;
  const std::string& GoneReason() const override { return reason_; }

  // Connecting, TLS and the opening handshake together.
  pc::Nanos connectTimeoutNs = 10 * pc::kNanosPerSecond;

 private:
  enum class State : uint8_t { Closed, Connecting, Tls, Handshake, Open, Gone };
  struct Callbacks;  // the frame library's, beside the code

  void Connected(int fd, const std::string& error);
  void Pump();
  bool StepTls();
  bool StepHandshake();
  bool StepFrames();
  bool SendOwed();  // false when the connection ended
  void UpdateWatch();
  // Bytes waiting to go out, as the frame library holds them.
  size_t Outgoing() const;
  // Frames may be read now: the modem has room, the peer reads what it is
  // owed, and its frames keep the rules.
  bool ReadingAllowed() const;
  void RefusePeer();
  void Fail(const std::string& reason);
  void End();
  void Release();
  std::string Where() const;

  // The frame library's transport and what it found.
  long ReadTransport(uint8_t* buffer, size_t length, bool& wouldBlock);
  long WriteTransport(const uint8_t* data, size_t length, bool& wouldBlock);
  void FrameStarts(uint8_t opcode);
  void FrameData(const uint8_t* data, size_t length);
  // The keepalive ping, due once the link has been idle for its period.
  void SchedulePing();

  std::unique_ptr<EventLoop> loop_;
  ServiceAddress address_;
  LinkOptions link_;
  TcpConnector connector_;
  SocketStream stream_;
  State state_ = State::Closed;
  wslay_event_context* frames_ = nullptr;
  websocket::FrameCheck check_;
  // What a read or a write that would block waits for (POLLIN, POLLOUT: TLS
  // may have to write to read), over one pump.
  short readWaitsFor_ = 0;
  short writeWaitsFor_ = 0;
  size_t readBudget_ = 0;   // what this turn may still read
  std::string key_;
  std::string request_;     // the handshake not yet written
  std::string answer_;      // the handshake's answer read so far
  std::string in_;          // the service's stream, not yet taken
  size_t taken_ = 0;
  uint8_t frameOpcode_ = 0;
  uint8_t messageOpcode_ = 0;  // the kind of the service's last message (binary at first)
  std::string reason_;
  EventLoop::EventId timeout_ = 0;
  EventLoop::EventId ping_ = 0;
};

}  // namespace services
