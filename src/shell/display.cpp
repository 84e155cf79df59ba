// Display set-up and restore through the toolkit.
#include "shell/display.h"

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {
namespace {

// The cursor is hidden during the whole run: bit 5 of the start scan line
// switches it off, bits 5 and 6 cleared first.
void HideHardwareCursor(pc::Machine& machine) {
  const uint8_t start = static_cast<uint8_t>((machine.video.CursorStart() & ~0x60) | 0x20);
  machine.SetCursorShape(start, machine.video.CursorEnd());
}

}  // namespace

void SetUpDisplay(TextScreen& screen, Settings& settings) {
  pc::Machine& machine = screen.machine();
  if (settings.display == DisplayKind::Auto)
    settings.display = (machine.EquipmentWord() & 0x30) == 0x30 ? DisplayKind::Monochrome : DisplayKind::Colour;
  screen.InitVideo(static_cast<uint8_t>(settings.display), false);
  HideHardwareCursor(machine);
  screen.ClearRect({0, 0, 80, 25}, kColors.normal);
}

void RestoreDisplay(TextScreen& screen) { screen.DoneVideo(); }

}  // namespace korvan
