// Fuzz target: arbitrary streams into a terminal that paints on a headless
// virtual PC screen. Besides the range checks of the decoder target, the
// screen must show exactly what a full repaint of the page would show (the
// connection mark aside), since painting follows the page cell by cell.
#include <cstdint>

#include "platform/machine.h"
#include "screen/text_screen.h"
#include "videotex/decoder.h"
#include "videotex/page_model.h"
#include "videotex/render.h"
#include "videotex_checks.h"

using namespace korvan;
using namespace korvan::fuzz;

namespace {

uint16_t RepaintOf(const PageCell& cell) {
  if (cell.character == 0) return 0x07FA;
  const uint16_t attribute = (cell.attributes & attr::kDrcs) ? 0x70 : 0x0F;
  const uint8_t ch = (cell.attributes & attr::kMosaic) ? 0xF0 : cell.character;
  return static_cast<uint16_t>(attribute << 8 | ch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static pc::Machine machine;
  static TextScreen screen(machine);
  static PageRenderer renderer(screen);
  static PageBuffer page;
  static DrcsStore drcs;
  static bool started = false;
  if (!started) {
    screen.ToolkitInit();
    started = true;
  }
  screen.InitVideo(kDisplayColour, false);  // clears the screen

  const uint8_t options = data[0];
  InitPageBuffer(&page);
  InitDrcsBuffer(&drcs);
  VideotexTerminal t;
  InitTerminal(t, &page, (options & 1) ? &drcs : nullptr);
  t.insertCharsEnabled = (options & 2) == 0;
  t.insertionQuirk = options & 4;
  t.underlineQuirk = options & 8;
  t.originColumn = 40;
  AttachRenderer(t, renderer);
  for (uint8_t b : kOpeningSequence) FeedByte(t, b);
  for (size_t i = 1; i < size; ++i) {
    FeedByte(t, data[i]);
    CheckTerminal(t);
  }
  CheckPage(t);
  for (int r = 0; r < kPageRows; ++r)
    for (int c = 0; c < kPageColumns; ++c) {
      if (r == 0 && c >= 36 && c <= 38) continue;
      VDT_CHECK(machine.video.Cell(40 + c, r) == RepaintOf(page.cells[r][c]));
    }
  for (int r = 0; r < kPageRows; ++r)  // the left half stays the panel's
    for (int c = 0; c < 40; ++c) VDT_CHECK(machine.video.Cell(c, r) == 0x0720);
  return 0;
}
