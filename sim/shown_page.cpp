// The Minitel's screen decoded as KORVAN decodes the page, in the Minitel's mode.
#include "sim/shown_page.h"

#include "videotex/decoder.h"

namespace sim {

ShownPage::ShownPage() {
  korvan::InitPageBuffer(&page_);
  korvan::InitDrcsBuffer(&drcs_);
  korvan::InitTerminal(terminal_, &page_, &drcs_);
  terminal_.display = false;
  for (uint8_t b : korvan::kOpeningSequence) korvan::FeedByte(terminal_, b);
}

void ShownPage::Show(uint8_t value, bool scrollMode) {
  terminal_.pageMode = !scrollMode;
  korvan::FeedByte(terminal_, value);
}

}  // namespace sim
