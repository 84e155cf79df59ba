// Stand-ins for the cursor shapes and the file-name dialog while their own
// files are being written: the cursor shapes as they will be, the dialog as a
// plain field that takes characters, Backspace, Ctrl-Y, Enter and Esc.
#include "platform/machine.h"
#include "screen/screen_types.h"
#include "screen/text_screen.h"
#include "shell/cursor_shape.h"
#include "shell/dialogs.h"
#include "shell/file_name_dialog.h"

namespace korvan {

void HideCursor(pc::Machine& machine) {
  const uint8_t start = static_cast<uint8_t>((machine.video.CursorStart() & ~0x60) | 0x20);
  machine.SetCursorShape(start, machine.video.CursorEnd());
}

void ShowCursor(pc::Machine& machine) {
  machine.SetCursorShape(static_cast<uint8_t>(machine.video.CursorStart() & ~0x60), machine.video.CursorEnd());
}

void BlockCursor(pc::Machine& machine, uint8_t displayKind) {
  const uint8_t start = machine.video.CursorStart() & 0xE0;
  const uint8_t end = static_cast<uint8_t>((machine.video.CursorEnd() & 0xE0) | (displayKind == 1 ? 13 : 7));
  machine.SetCursorShape(start, end);
}

void OpenFileNameDialog(TextScreen& screen, const ShortString& title) {
  const ScreenRect box{10, 8, 60, 7};
  screen.SaveRegion(box);
  screen.ClearRect(box, kColors.normal);
  screen.DrawFrame(box, kDoubleFrame, kColors.normal);
  screen.PutString(CentreText(title, 58, ' '), 11, 9, kColors.bright);
  screen.PutString("Nom du fichier:", 11, 11, kColors.bright);
}

bool EditFileName(TextScreen& screen, KeyInput& keys, ShortString& name) {
  for (;;) {
    ShortString shown(std::string(34, ' '));
    const uint8_t first = name.Length() > 33 ? static_cast<uint8_t>(name.Length() - 33) : 0;
    for (int i = first; i < name.Length() && i - first < 34; ++i) shown.Set(i - first + 1, name.data()[i]);
    screen.PutString(shown, 26, 11, kColors.highlight);
    uint8_t code = 0;
    bool extended = false;
    if (!ReadCommandKey(keys, code, extended)) {
      screen.machine().WaitForInterrupt();
      continue;
    }
    if (extended) continue;
    if (code == 13) return true;
    if (code == 27) return false;
    if (code == 25) name = ShortString();
    if (code == 8 && !name.Empty()) name.Truncate(name.Length() - 1);
    if (code >= 32) name.Append(code);
  }
}

}  // namespace korvan
