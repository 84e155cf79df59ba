// Cutting a stream into the modem's pieces.
#include "modem/stream_cutter.h"

#include "videotex/videotex_codes.h"

namespace modem {
namespace vdt = korvan::vdt;

namespace {
constexpr uint8_t kSoh = 0x01;
constexpr uint8_t kEot = 0x04;
}  // namespace

void StreamCutter::Reset() {
  splitter_.Reset();
  afterSep_ = false;
  taken_ = 0;
  length_ = 0;
}

StreamCutter::Piece StreamCutter::Feed(uint8_t value) {
  if (taken_ > 0) {
    piece_[taken_++] = value;
    if (value != kEot && taken_ < kMostBytes) return Piece::Pending;
    length_ = taken_;
    taken_ = 0;
    return Piece::Identity;
  }
  if (afterSep_) {
    afterSep_ = false;
    piece_[0] = vdt::kSep;
    piece_[1] = value;
    length_ = 2;
    return Piece::Key;
  }
  switch (splitter_.Feed(value)) {
    case vdt::ProtocolSplitter::Result::Pending:
      return Piece::Pending;
    case vdt::ProtocolSplitter::Result::PlainAfterEsc:
      // The byte after a lone ESC is the second half of an escape sequence
      // of the page, never a key of its own.
      piece_[0] = vdt::kEsc;
      piece_[1] = value;
      length_ = 2;
      return Piece::Plain;
    case vdt::ProtocolSplitter::Result::Sequence:
      piece_[0] = vdt::kEsc;
      for (int i = 0; i < splitter_.Length(); ++i) piece_[1 + i] = splitter_.sequence()[i];
      length_ = 1 + splitter_.Length();
      return Piece::Sequence;
    case vdt::ProtocolSplitter::Result::Plain:
      break;
  }
  if (keys_ && value == vdt::kSep) {
    afterSep_ = true;
    return Piece::Pending;
  }
  if (identity_ && value == kSoh) {
    piece_[0] = value;
    taken_ = 1;
    return Piece::Pending;
  }
  piece_[0] = value;
  length_ = 1;
  return Piece::Plain;
}

}  // namespace modem
