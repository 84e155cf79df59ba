// Keeping a terminal's picture of the page up to date: the first frame paints
// the whole page, each later one only the cells that changed since the last.
#pragma once

#include <string>

#include "videotex/page_colours.h"
#include "videotex/page_model.h"

namespace korvan {

class PageRepaint {
 public:
  explicit PageRepaint(const ColourOptions& options) : options_(options) {}

  // The sequences that bring the terminal from the last frame to the page: the
  // page's first row drawn on terminal row `top`, column 1; attributes reset
  // after each run of cells; the cursor left where the last run ended.
  std::string Frame(const VideotexTerminal& t, int top = 1);
  // The next frame clears the screen and paints everything (after the
  // terminal was used for something else).
  void Invalidate() { valid_ = false; }

 private:
  ColourOptions options_;
  bool valid_ = false;
  PageBuffer last_{};
  DrcsStore lastDrcs_{};
};

}  // namespace korvan
