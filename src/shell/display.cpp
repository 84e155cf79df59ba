// Display set-up and restore through the toolkit.
#include "shell/display.h"

#include "platform/machine.h"
#include "screen/text_screen.h"
#include "shell/cursor_shape.h"

namespace korvan {

void SetUpDisplay(TextScreen& screen, Settings& settings) {
  pc::Machine& machine = screen.machine();
  if (settings.display == DisplayKind::Auto)
    settings.display = (machine.EquipmentWord() & 0x30) == 0x30 ? DisplayKind::Monochrome : DisplayKind::Colour;
  screen.InitVideo(static_cast<uint8_t>(settings.display), false);
  HideCursor(machine);  // hidden for the whole run but inside the line editor
  screen.ClearRect({0, 0, 80, 25}, kColors.normal);
}

void RestoreDisplay(TextScreen& screen) { screen.DoneVideo(); }

}  // namespace korvan
