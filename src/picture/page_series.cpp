// Cutting the stream: the clear that begins a page is looked for before each
// byte is decoded, so the page it ends is handed over as it was shown.
#include "picture/page_series.h"

#include <cstring>

#include "videotex/decoder.h"

namespace korvan {

namespace {
// Longer than any clearing sequence (ESC [ with a few parameters).
constexpr size_t kLongestHeldSequence = 32;

// What a cell shows a person: its paper and, when it has any, its ink;
// two cells that look the same compare equal.
struct CellLook {
  uint8_t paper = 0;
  bool inked = false;
  uint8_t character = 0;
  uint16_t inkAttributes = 0;
  bool operator==(const CellLook&) const = default;
};

CellLook LookOf(const PageCell& cell) {
  const uint16_t a = cell.attributes;
  const bool inverse = (a & attr::kInverse) != 0;
  CellLook look;
  look.paper = static_cast<uint8_t>(inverse ? a & attr::kForeground : (a & attr::kBackground) >> 3);
  bool inked = cell.character != 0 && (a & attr::kMasked) == 0 && !IsCompanionCell(cell);
  if (inked && (a & (attr::kMosaic | attr::kDrcs)) == attr::kMosaic) inked = MosaicCells(cell.character) != 0;
  else if (inked && (a & attr::kDrcs) == 0) inked = cell.character != ' ' || (a & attr::kLining);
  if (inked) {
    look.inked = true;
    look.character = cell.character;
    look.inkAttributes = a & (attr::kForeground | attr::kBackground | attr::kSize | attr::kInverse | attr::kLining |
                              attr::kMosaic | attr::kDrcs);
  }
  return look;
}

}  // namespace

size_t FileHeaderLength(const uint8_t* data, size_t count) {
  if (count < 4 || data[0] != 0 || data[1] != 0 || (data[2] == 0 && data[3] == 0)) return 0;
  return 4;
}

PageSeries::PageSeries(PageSink& sink, bool drcs) : sink_(sink) {
  InitPageBuffer(&page_);
  InitDrcsBuffer(&drcs_);
  InitTerminal(terminal_, &page_, drcs ? &drcs_ : nullptr);
  for (uint8_t b : kOpeningSequence) FeedByte(terminal_, b);
  cleared_ = page_;
}

bool PageSeries::SeenSinceClear() const {
  if (std::memcmp(&page_, &cleared_, sizeof(page_)) == 0) return false;
  for (int row = 0; row < kPageRows; ++row)
    for (int column = 0; column < kPageColumns; ++column)
      if (!(LookOf(page_.cells[row][column]) == LookOf(cleared_.cells[row][column]))) return true;
  return false;
}

bool PageSeries::EndPage() {
  ++pages_;
  bytesInPage_ = 0;
  if (!sink_.PageEnded(terminal_)) failed_ = true;
  return !failed_;
}

void PageSeries::Decode(uint8_t byte) {
  out_.push_back(static_cast<char>(byte));
  FeedByte(terminal_, byte);
  ++bytesInPage_;
  sequenceLength_ = terminal_.state == DecoderState::Ground ? 0 : sequenceLength_ + 1;
}

bool PageSeries::PassBytes(size_t count) {
  if (count == 0 || failed_) return !failed_;
  if (!sink_.Bytes(reinterpret_cast<const uint8_t*>(out_.data()), count)) failed_ = true;
  out_.erase(0, count);
  return !failed_;
}

bool PageSeries::Feed(const uint8_t* data, size_t count) {
  if (failed_) return false;
  size_t i = 0;
  if (!started_ && count > 0) {
    // The header is kept in the first page's bytes, never decoded.
    started_ = true;
    i = FileHeaderLength(data, count);
    out_.append(reinterpret_cast<const char*>(data), i);
  }
  for (; i < count; ++i) {
    if (!ClearsWholePage(terminal_, data[i])) {
      Decode(data[i]);
      continue;
    }
    // The bytes before the clear belong to the page it ends; those of the
    // sequence it closes (ESC [ 2 before J) begin the next page with it.
    if (!PassBytes(out_.size() - sequenceLength_)) return false;
    if (SeenSinceClear()) {
      if (!EndPage()) return false;
      bytesInPage_ = sequenceLength_;
    }
    Decode(data[i]);
    cleared_ = page_;
  }
  // A sequence still open waits for the next bytes, unless it has run so
  // long (transparency, DRCS data) that it is no clear's.
  if (sequenceLength_ > kLongestHeldSequence) sequenceLength_ = 0;
  return PassBytes(out_.size() - sequenceLength_);
}

bool PageSeries::Finish() {
  if (!PassBytes(out_.size())) return false;
  if (SeenSinceClear() || bytesInPage_ > 0 || pages_ == 0) return EndPage();
  return true;
}

}  // namespace korvan
