// The decoder run on a page of its own that nobody looks at.
#include "sim/sequence_boundary.h"

#include "videotex/decoder.h"

namespace sim {

SequenceBoundary::SequenceBoundary() { Reset(); }

void SequenceBoundary::Passed(uint8_t value) { korvan::FeedByte(terminal_, value); }

void SequenceBoundary::Reset() {
  korvan::InitPageBuffer(&page_);
  korvan::InitDrcsBuffer(&drcs_);
  korvan::InitTerminal(terminal_, &page_, &drcs_);
  terminal_.display = false;
}

}  // namespace sim
