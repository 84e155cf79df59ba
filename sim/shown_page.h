// The page on the Minitel's own screen, decoded from the bytes the Minitel
// shows. The Minitel takes its page or scroll mode from sequences it keeps to
// itself (the service's or the PC's), so the mode comes with each byte.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

namespace sim {

class ShownPage {
 public:
  ShownPage();
  ShownPage(const ShownPage&) = delete;
  ShownPage& operator=(const ShownPage&) = delete;

  // A byte the Minitel shows while in scroll mode or not: past the last row
  // the page rolls up in scroll mode and starts again at the top otherwise.
  void Show(uint8_t value, bool scrollMode);
  const korvan::VideotexTerminal& terminal() const { return terminal_; }

 private:
  korvan::PageBuffer page_{};
  korvan::DrcsStore drcs_{};
  korvan::VideotexTerminal terminal_{};
};

}  // namespace sim
