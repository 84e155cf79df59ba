// The WebSocket connection's steps: TCP, TLS, the opening handshake, frames.
#include "services/websocket_service.h"

#include <openssl/rand.h>
#include <poll.h>
#include <wslay/wslay.h>

#include <algorithm>

#include "services/websocket_handshake.h"

namespace services {
namespace {
constexpr size_t kHighWater = 512;  // stop reading frames with this much not yet shown
constexpr int kReceiveBuffer = 4096;
// What may wait to go out (the user's keys, pongs and every other control
// frame) before the service stops reading from a peer that does not read.
constexpr size_t kMaxPendingOut = 64 * 1024;
// A queued message costs its frame header and the library's bookkeeping,
// empty or not: a flood of empty pings must count too.
constexpr size_t kQueuedMessageCost = 64;
// A turn reads at most this much from a busy socket (and what TLS holds
// already decrypted), so the keyboard and the screen get their turn.
constexpr size_t kReadPerTurn = 16 * 1024;
}  // namespace

// wslay calls back through these with the service as its user data.
struct WebSocketService::Callbacks {
  static WebSocketService* Self(void* user) { return static_cast<WebSocketService*>(user); }

  static ssize_t Recv(wslay_event_context_ptr ctx, uint8_t* buffer, size_t length, int, void* user) {
    bool wouldBlock = false;
    const long n = Self(user)->ReadTransport(buffer, length, wouldBlock);
    if (n > 0) return n;
    wslay_event_set_error(ctx, wouldBlock ? WSLAY_ERR_WOULDBLOCK : WSLAY_ERR_CALLBACK_FAILURE);
    return -1;
  }

  static ssize_t Send(wslay_event_context_ptr ctx, const uint8_t* data, size_t length, int, void* user) {
    bool wouldBlock = false;
    const long n = Self(user)->WriteTransport(data, length, wouldBlock);
    if (n > 0) return n;
    wslay_event_set_error(ctx, wouldBlock ? WSLAY_ERR_WOULDBLOCK : WSLAY_ERR_CALLBACK_FAILURE);
    return -1;
  }

  static int Mask(wslay_event_context_ptr, uint8_t* buffer, size_t length, void*) {
    return RAND_bytes(buffer, static_cast<int>(length)) == 1 ? 0 : -1;
  }

  static void FrameStart(wslay_event_context_ptr, const wslay_event_on_frame_recv_start_arg* arg, void* user) {
    Self(user)->FrameStarts(arg->opcode);
  }

  static void FrameChunk(wslay_event_context_ptr, const wslay_event_on_frame_recv_chunk_arg* arg, void* user) {
    Self(user)->FrameData(arg->data, arg->data_length);
  }

  static constexpr wslay_event_callbacks kTable = {Recv, Send, Mask, FrameStart, FrameChunk, nullptr, nullptr};
};

WebSocketService::WebSocketService(std::unique_ptr<EventLoop> loop, ServiceAddress address, LinkOptions link)
    : loop_(std::move(loop)), address_(std::move(address)), link_(std::move(link)), connector_(*loop_) {}

WebSocketService::~WebSocketService() { Release(); }

std::string WebSocketService::Where() const { return address_.Name(); }

void WebSocketService::Connect() {
  Release();
  reason_.clear();
  in_.clear();
  taken_ = 0;
  check_ = websocket::FrameCheck();
  messageOpcode_ = WSLAY_BINARY_FRAME;
  state_ = State::Connecting;
  timeout_ = loop_->ScheduleAfter(connectTimeoutNs, [this] {
    timeout_ = 0;
    if (state_ != State::Open && state_ != State::Gone) Fail(Where() + ": no answer");
  });
  connector_.Open(address_.host, address_.Port(), connectTimeoutNs, kReceiveBuffer,
                  [this](int fd, const std::string& error) { Connected(fd, error); });
}

void WebSocketService::Connected(int fd, const std::string& error) {
  if (fd < 0) return Fail(Where() + ": " + error);
  std::string why;
  if (!stream_.Open(fd, address_.secure ? address_.host : std::string(), why)) return Fail(Where() + ": " + why);
  state_ = address_.secure ? State::Tls : State::Handshake;
  key_ = websocket::NewKey();
  request_ = websocket::Request(address_.HostHeader(), address_.path, key_, link_.protocol);
  answer_.clear();
  Pump();
}

long WebSocketService::ReadTransport(uint8_t* buffer, size_t length, bool& wouldBlock) {
  wouldBlock = false;
  const bool open = state_ == State::Open;
  if (open && (!ReadingAllowed() || (readBudget_ == 0 && !stream_.Buffered()))) {
    wouldBlock = true;  // leave the rest with TCP for now
    return -1;
  }
  size_t n = 0;
  switch (stream_.Read(buffer, length, n)) {
    case SocketStream::Io::Done: {
      if (!open) return static_cast<long>(n);
      readBudget_ -= std::min(readBudget_, n);
      // The frames before a broken one still go through.
      const size_t good = check_.Feed(buffer, n);
      if (check_.broken() && reason_.empty()) reason_ = Where() + ": the service " + check_.why();
      if (good > 0) return static_cast<long>(good);
      wouldBlock = true;
      return -1;
    }
    case SocketStream::Io::WouldBlock:
      wouldBlock = true;
      readWaitsFor_ = stream_.WaitFor();
      return -1;
    case SocketStream::Io::Closed:
      return 0;
    case SocketStream::Io::Failed:
      if (reason_.empty()) reason_ = Where() + ": " + stream_.error();
      return 0;
  }
  return 0;
}

long WebSocketService::WriteTransport(const uint8_t* data, size_t length, bool& wouldBlock) {
  wouldBlock = false;
  size_t n = 0;
  switch (stream_.Write(data, length, n)) {
    case SocketStream::Io::Done:
      return static_cast<long>(n);
    case SocketStream::Io::WouldBlock:
      wouldBlock = true;
      writeWaitsFor_ = stream_.WaitFor();
      return -1;
    case SocketStream::Io::Closed:
    case SocketStream::Io::Failed:
      if (reason_.empty()) reason_ = Where() + ": " + stream_.error();
      return 0;
  }
  return 0;
}

void WebSocketService::FrameStarts(uint8_t opcode) {
  frameOpcode_ = opcode;
  // The check passes text frames on as binary: it knows what they were.
  if (opcode == WSLAY_BINARY_FRAME) messageOpcode_ = check_.lastMessageText() ? WSLAY_TEXT_FRAME : WSLAY_BINARY_FRAME;
}

void WebSocketService::FrameData(const uint8_t* data, size_t length) {
  if (frameOpcode_ == WSLAY_BINARY_FRAME || frameOpcode_ == WSLAY_CONTINUATION_FRAME) {
    in_.append(reinterpret_cast<const char*>(data), length);
    SchedulePing();
  }
}

void WebSocketService::SchedulePing() {
  loop_->Cancel(ping_);
  ping_ = 0;
  if (link_.pingSeconds == 0 || state_ != State::Open) return;
  ping_ = loop_->ScheduleAfter(static_cast<pc::Nanos>(link_.pingSeconds) * pc::kNanosPerSecond, [this] {
    ping_ = 0;
    if (state_ != State::Open || !frames_) return;
    const wslay_event_msg ping{WSLAY_PING, nullptr, 0};
    wslay_event_queue_msg(frames_, &ping);
    SchedulePing();
    Pump();
  });
}

// Runs every step that can make progress now, then watches for the rest.
void WebSocketService::Pump() {
  readWaitsFor_ = writeWaitsFor_ = 0;
  bool ok = true;
  if (state_ == State::Tls) ok = StepTls();
  if (ok && state_ == State::Handshake) ok = StepHandshake();
  if (ok && state_ == State::Open) StepFrames();
  UpdateWatch();  // nothing to watch once the connection is released
}

bool WebSocketService::StepTls() {
  switch (stream_.Handshake()) {
    case SocketStream::Io::Done:
      state_ = State::Handshake;
      return true;
    case SocketStream::Io::WouldBlock:
      readWaitsFor_ = stream_.WaitFor();
      return false;
    case SocketStream::Io::Closed:
    case SocketStream::Io::Failed:
      break;
  }
  Fail(Where() + ": " + stream_.error());
  return false;
}

bool WebSocketService::StepHandshake() {
  bool wouldBlock = false;
  while (!request_.empty()) {
    const long n = WriteTransport(reinterpret_cast<const uint8_t*>(request_.data()), request_.size(), wouldBlock);
    if (n <= 0) {
      if (!wouldBlock) Fail(reason_.empty() ? Where() + ": connection lost" : reason_);
      return false;
    }
    request_.erase(0, static_cast<size_t>(n));
  }
  // The answer, a byte at a time so that no frame byte is read past its end.
  while (!websocket::AnswerComplete(answer_)) {
    if (answer_.size() > websocket::kMaxAnswerBytes) {
      Fail(Where() + ": not a WebSocket service");
      return false;
    }
    uint8_t b;
    const long n = ReadTransport(&b, 1, wouldBlock);
    if (n <= 0) {
      if (!wouldBlock) Fail(reason_.empty() ? Where() + ": closed during the handshake" : reason_);
      return false;
    }
    answer_ += static_cast<char>(b);
  }
  std::string why;
  if (!websocket::Accepted(answer_, key_, link_.protocol, why)) {
    Fail(Where() + ": " + why);
    return false;
  }
  if (wslay_event_context_client_init(&frames_, &Callbacks::kTable, this) != 0) {
    Fail(Where() + ": out of memory");
    return false;
  }
  wslay_event_config_set_no_buffering(frames_, 1);  // data frames come through FrameData
  loop_->Cancel(timeout_);
  timeout_ = 0;
  state_ = State::Open;
  SchedulePing();
  Ready();
  return true;
}

bool WebSocketService::StepFrames() {
  readBudget_ = kReadPerTurn;
  // What the peer is owed goes out first (once it reads, we read on), what
  // reading brought (pongs, a close) after.
  if (!SendOwed()) return false;
  if (ReadingAllowed() && wslay_event_recv(frames_) != 0) {
    End();
    return false;
  }
  if (check_.broken()) {
    RefusePeer();
    return false;
  }
  if (!SendOwed()) return false;
  if (!wslay_event_want_read(frames_) && !wslay_event_want_write(frames_)) {
    End();  // both sides have closed
    return false;
  }
  if (in_.size() > taken_) Ready();
  return true;
}

bool WebSocketService::SendOwed() {
  if (!wslay_event_want_write(frames_) || wslay_event_send(frames_) == 0) return true;
  End();
  return false;
}

size_t WebSocketService::Outgoing() const {
  return wslay_event_get_queued_msg_length(frames_) + wslay_event_get_queued_msg_count(frames_) * kQueuedMessageCost;
}

bool WebSocketService::ReadingAllowed() const {
  return frames_ && wslay_event_want_read(frames_) && !check_.broken() && in_.size() - taken_ < kHighWater &&
         Outgoing() < kMaxPendingOut;
}

void WebSocketService::UpdateWatch() {
  if (!stream_.IsOpen()) return;
  short events = static_cast<short>(readWaitsFor_ | writeWaitsFor_);
  if (state_ == State::Open) {
    // Whatever the frame layer still wants keeps the socket watched, even
    // when the last read gave bytes: half a header waits for the rest.
    events = 0;
    if (ReadingAllowed()) events |= readWaitsFor_ ? readWaitsFor_ : POLLIN;
    if (wslay_event_want_write(frames_)) events |= writeWaitsFor_ ? writeWaitsFor_ : POLLOUT;
  }
  if (events == 0)
    loop_->Unwatch(stream_.fd());
  else
    loop_->WatchEvents(stream_.fd(), events, [this](short) { Pump(); });
}

void WebSocketService::Send(uint8_t value) {
  if (state_ != State::Open) return;
  if (Outgoing() >= kMaxPendingOut) return;  // a service that reads nothing: drop, as a full line would
  const wslay_event_msg message{messageOpcode_, &value, 1};
  wslay_event_queue_msg(frames_, &message);
  SchedulePing();
  Pump();
}

Service::Take WebSocketService::Receive(uint8_t& value) {
  if (taken_ < in_.size()) {
    value = static_cast<uint8_t>(in_[taken_++]);
    if (taken_ == in_.size()) {
      in_.clear();
      taken_ = 0;
      if (state_ == State::Open) Pump();  // room again: read on
    }
    return Take::Byte;
  }
  return state_ == State::Gone ? Take::Gone : Take::None;
}

void WebSocketService::RefusePeer() {
  // Say why, if the socket takes it at once; nothing more is read from it.
  wslay_event_queue_close(frames_, WSLAY_CODE_PROTOCOL_ERROR, nullptr, 0);
  wslay_event_send(frames_);
  End();
}

void WebSocketService::End() {
  // What the service sent before it closed is still shown.
  if (reason_.empty() && frames_ && !wslay_event_get_close_received(frames_) && !check_.closeSeen()) {
    // The frame library closed on a rule of its own (a close frame's reason
    // that is not UTF-8), or the connection went.
    const bool badText = wslay_event_get_close_sent(frames_) &&
                         wslay_event_get_status_code_sent(frames_) == WSLAY_CODE_INVALID_FRAME_PAYLOAD_DATA;
    reason_ = Where() + (badText ? ": the service closed with a reason that is not UTF-8" : ": connection lost");
  }
  Release();
  state_ = State::Gone;
  Ready();
}

void WebSocketService::Fail(const std::string& reason) {
  if (reason_.empty()) reason_ = reason;
  in_.clear();
  taken_ = 0;
  Release();
  state_ = State::Gone;
  Ready();
}

void WebSocketService::Disconnect() {
  if (state_ == State::Open && frames_) {
    // A polite close, sent if the socket takes it at once.
    wslay_event_queue_close(frames_, WSLAY_CODE_NORMAL_CLOSURE, nullptr, 0);
    wslay_event_send(frames_);
  }
  in_.clear();
  taken_ = 0;
  Release();
  if (state_ != State::Closed) state_ = State::Gone;
  reason_.clear();
  Ready();
}

void WebSocketService::Release() {
  connector_.Cancel();
  loop_->Cancel(timeout_);
  timeout_ = 0;
  loop_->Cancel(ping_);
  ping_ = 0;
  if (frames_) wslay_event_context_free(frames_);
  frames_ = nullptr;
  if (stream_.IsOpen()) loop_->Unwatch(stream_.fd());
  stream_.Close();
}

}  // namespace services
