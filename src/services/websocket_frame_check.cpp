// A frame header read byte by byte, each field judged as soon as it is known.
#include "services/websocket_frame_check.h"

#include <algorithm>

namespace services::websocket {
namespace {
enum Opcode : uint8_t { kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA };
constexpr uint8_t kFin = 0x80;
constexpr uint8_t kRsvBits = 0x70;
constexpr uint8_t kOpcodeBits = 0x0F;
constexpr uint8_t kMaskBit = 0x80;
constexpr uint8_t kLengthBits = 0x7F;
constexpr uint8_t kLength16 = 126;  // the length follows in 2 bytes
constexpr uint8_t kLength64 = 127;  // ... in 8 bytes

bool IsControl(uint8_t opcode) { return opcode & 0x8; }

// Close codes a peer may send (RFC 6455 7.4 and the IANA registry): never
// below 1000, never 1004, 1005, 1006 or 1015 (reserved or for local use
// only), nothing from 1016 to 2999.
bool IsSendableCloseCode(unsigned code) {
  if (code >= 3000 && code <= 4999) return true;
  return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}
}  // namespace

size_t FrameCheck::Feed(uint8_t* data, size_t length) {
  if (broken()) return 0;
  size_t frameStart = 0;  // where the current frame began in `data`
  size_t at = 0;
  while (at < length) {
    if (part_ == Part::Payload) {
      const size_t take = static_cast<size_t>(std::min<uint64_t>(remaining_, length - at));
      if ((header_[0] & kOpcodeBits) == kClose) close_.append(reinterpret_cast<const char*>(data + at), take);
      at += take;
      remaining_ -= take;
      if (remaining_ == 0) {
        if ((header_[0] & kOpcodeBits) == kClose && !JudgeClose()) return frameStart;
        FrameEnds();
        frameStart = at;
      }
      continue;
    }
    const uint8_t byte = data[at++];
    if (part_ == Part::Header) {
      if (have_ == 0) PassAsBytes(data[at - 1]);
      header_[have_++] = byte;
      if (have_ < need_) continue;
      if (!JudgeHeader()) return frameStart;
    } else {
      lengthBytes_[have_++] = byte;
      if (have_ < need_) continue;
      if (!JudgeLength()) return frameStart;
    }
    if (part_ == Part::Payload && remaining_ == 0) {
      if ((header_[0] & kOpcodeBits) == kClose && !JudgeClose()) return frameStart;
      FrameEnds();
      frameStart = at;
    }
  }
  return length;
}

void FrameCheck::PassAsBytes(uint8_t& first) {
  const uint8_t opcode = first & kOpcodeBits;
  if (opcode != kText && opcode != kBinary) return;
  lastMessageText_ = opcode == kText;
  first = static_cast<uint8_t>((first & ~kOpcodeBits) | kBinary);
}

bool FrameCheck::JudgeHeader() {
  const uint8_t opcode = header_[0] & kOpcodeBits;
  const uint8_t rsv = header_[0] & kRsvBits;
  if (rsv != 0) {
    std::string bits;
    for (int i = 0; i < 3; ++i)
      if (rsv & (0x40 >> i)) bits += (bits.empty() ? "RSV" : ", RSV") + std::to_string(i + 1);
    return Break("set the reserved bits " + bits + " (no extension was agreed)");
  }
  if (opcode != kContinuation && opcode != kText && opcode != kBinary && opcode != kClose && opcode != kPing &&
      opcode != kPong)
    return Break("sent a frame of unknown opcode " + std::to_string(opcode));
  if (header_[1] & kMaskBit) return Break("sent a masked frame (a server never masks)");
  if (IsControl(opcode) && !(header_[0] & kFin)) return Break("sent a fragmented control frame");
  if (opcode == kContinuation && !inMessage_) return Break("sent a continuation frame with no message to continue");
  if ((opcode == kText || opcode == kBinary) && inMessage_)
    return Break("began a new message before the last one ended");
  const uint8_t length = header_[1] & kLengthBits;
  if (length == kLength16 || length == kLength64) {
    part_ = Part::Length;
    have_ = 0;
    need_ = length == kLength16 ? 2 : 8;
    return true;
  }
  length_ = length;
  return JudgeLength();
}

bool FrameCheck::JudgeLength() {
  if (part_ == Part::Length) {
    uint64_t length = 0;
    for (size_t i = 0; i < need_; ++i) length = length << 8 | lengthBytes_[i];
    if (need_ == 8 && (length >> 63) != 0) return Break("sent a frame length with its top bit set");
    length_ = length;
  }
  if (IsControl(header_[0] & kOpcodeBits) && length_ > kMaxControlPayload)
    return Break("sent a control frame of " + std::to_string(length_) + " bytes (" +
                 std::to_string(kMaxControlPayload) + " at most)");
  if (part_ == Part::Length && ((need_ == 2 && length_ < kLength16) || (need_ == 8 && length_ <= 0xFFFF)))
    return Break("sent a frame length in a longer form than it needs");
  if (length_ > kMaxFrameBytes)
    return Break("sent a frame of " + std::to_string(length_) + " bytes (" + std::to_string(kMaxFrameBytes) +
                 " at most)");
  part_ = Part::Payload;
  remaining_ = length_;
  close_.clear();
  return true;
}

bool FrameCheck::JudgeClose() {
  if (close_.size() == 1) return Break("sent a close frame with a one-byte payload (a code takes two)");
  if (close_.size() >= 2) {
    const unsigned code = static_cast<uint8_t>(close_[0]) << 8 | static_cast<uint8_t>(close_[1]);
    if (!IsSendableCloseCode(code))
      return Break("closed with code " + std::to_string(code) + ", which no peer may send");
  }
  return true;
}

void FrameCheck::FrameEnds() {
  const uint8_t opcode = header_[0] & kOpcodeBits;
  if (opcode == kClose) closeSeen_ = true;
  if (!IsControl(opcode)) inMessage_ = !(header_[0] & kFin);
  part_ = Part::Header;
  have_ = 0;
  need_ = 2;
}

bool FrameCheck::Break(std::string why) {
  why_ = std::move(why);
  return false;
}

}  // namespace services::websocket
