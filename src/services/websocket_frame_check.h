// The rules of RFC 6455 (section 5) for what a server sends, checked on its
// bytes as they pass on their way to the frame library, so that a broken
// rule is named for what the peer did ("sent a masked frame") where the
// library would only close. Only the first broken rule counts.
// A text frame is passed on marked as binary: a videotex stream sent in text
// frames carries bytes 0x80-0xFF that are no UTF-8, and the frame library
// would close on them; what the message really was is kept apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace services::websocket {

// The largest frame a service may send: a page is a few kilobytes, and a
// length beyond this says the stream is not framed as it should be.
constexpr uint64_t kMaxFrameBytes = 16 * 1024 * 1024;
// A control frame's payload (close, ping, pong) is this long at most.
constexpr size_t kMaxControlPayload = 125;

class FrameCheck {
 public:
  // The next bytes of the server's stream, a text frame's opcode turned into
  // binary's. Gives how many of them come before the frame that broke a rule
  // (all of them while none is broken).
  size_t Feed(uint8_t* data, size_t length);
  // The last text or binary message whose header has passed was text.
  bool lastMessageText() const { return lastMessageText_; }
  bool broken() const { return !why_.empty(); }
  // What the peer did, as "sent a masked frame (a server never masks)".
  const std::string& why() const { return why_; }
  // A close frame that keeps the rules has arrived whole.
  bool closeSeen() const { return closeSeen_; }

 private:
  enum class Part : uint8_t { Header, Length, Payload };
  // A frame's first byte: a text frame's opcode made binary's.
  void PassAsBytes(uint8_t& first);
  bool JudgeHeader();
  bool JudgeLength();
  bool JudgeClose();
  void FrameEnds();
  bool Break(std::string why);

  Part part_ = Part::Header;
  uint8_t header_[2] = {};
  uint8_t lengthBytes_[8] = {};
  size_t have_ = 0;          // bytes of the current header part
  size_t need_ = 2;
  uint64_t remaining_ = 0;   // payload bytes still to come
  uint64_t length_ = 0;
  bool inMessage_ = false;   // a fragmented text or binary message is open
  std::string close_;        // a close frame's payload, as it comes
  bool closeSeen_ = false;
  bool lastMessageText_ = false;
  std::string why_;
};

}  // namespace services::websocket
