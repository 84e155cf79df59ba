// The decoder run on a page of its own that nobody looks at.
#include "videotex/stream_boundary.h"

#include "videotex/decoder.h"

namespace korvan {

StreamBoundary::StreamBoundary() { Reset(); }

void StreamBoundary::Passed(uint8_t value) { FeedByte(terminal_, value); }

uint8_t StreamBoundary::Closer() const {
  switch (terminal_.state) {
    case DecoderState::Repetition:
      return 0x40;  // repeated no times
    case DecoderState::Ss2:
    case DecoderState::Accent:
      return 0x20;  // a space at most
    case DecoderState::DrcsHeader:
    case DecoderState::DrcsData:
    case DecoderState::Transparency:
      return 0x1F;  // a position ends them; its row and column follow
    default:
      return 0x41;  // row or column 1, a colour, the cursor up one

  }
}

void StreamBoundary::Reset() {
  InitPageBuffer(&page_);
  InitDrcsBuffer(&drcs_);
  InitTerminal(terminal_, &page_, &drcs_);
  terminal_.display = false;
}

}  // namespace korvan
