// Choice box, busy box, the common box frame and the Enter and Escape hints.
#include "shell/dialogs.h"

#include "platform/machine.h"
#include "screen/screen_types.h"
#include "screen/text_screen.h"

namespace korvan {
namespace {

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace

void OpenBox(TextScreen& screen, ScreenRect rect) {
  screen.SaveRegion(rect);
  screen.ClearRect(rect, kColors.normal);
  screen.DrawFrame(rect, kDoubleFrame, kColors.normal);
}

ShortString CentreText(const ShortString& text, uint8_t width, uint8_t fill) {
  std::string out(width, static_cast<char>(fill));
  const uint8_t length = text.Length() < width ? text.Length() : width;
  const uint8_t before = static_cast<uint8_t>((width - length) / 2);
  out.replace(before, length, text.view().substr(0, length));
  return ShortString(out);
}

uint8_t ChoiceBox(TextScreen& screen, KeyInput& keys, const ShortString& title, const ShortString& line1,
                  const ShortString& line2, bool withContinuer) {
  OpenBox(screen, ScreenRect{18, 8, 44, 7});
  if (!title.Empty()) {
    const int length = title.Length() < 42 ? title.Length() : 42;
    screen.PutString(title, static_cast<uint8_t>(18 + (42 - length) / 2 + 1), 8, kColors.normal);
  }
  screen.PutString(CentreText(line1, 42, ' '), 19, 10, kColors.bright);
  screen.PutString(CentreText(line2, 42, ' '), 19, 11, kColors.bright);
  if (withContinuer) {
    screen.PutString("Abandon   Reprise   Continuer", 25, 13, kColors.normal);
    screen.PutCell('A', 25, 13, kColors.highlight);
    screen.PutCell('R', 35, 13, kColors.highlight);
    screen.PutCell('C', 45, 13, kColors.highlight);
  } else {
    screen.PutString("Abandon  ou  Reprise", 30, 13, kColors.normal);
    screen.PutCell('A', 30, 13, kColors.highlight);
    screen.PutCell('R', 43, 13, kColors.highlight);
  }
  uint8_t choice = 0;
  while (choice == 0) {
    uint8_t code = 0;
    bool extended = false;
    if (!ReadCommandKey(keys, code, extended)) {
      screen.machine().WaitForInterrupt();
      continue;
    }
    if (extended) continue;
    code = Upper(code);
    if (code == 27 || code == 'A')
      choice = kChoiceAbandon;
    else if (code == 'R')
      choice = kChoiceReprise;
    else if (code == 'C' && withContinuer)
      choice = kChoiceContinuer;
  }
  screen.RestoreRegion();
  return choice;
}

void BusyBox(TextScreen& screen, const ShortString& line1, const ShortString& line2) {
  OpenBox(screen, ScreenRect{18, 9, 44, 6});
  screen.PutString(CentreText(line1, 42, ' '), 19, 10, kColors.bright);
  screen.PutString(CentreText(line2, 42, ' '), 19, 11, kColors.bright);
  screen.PutString("Abandon", 21, 13, kColors.normal);
  screen.PutCell('A', 21, 13, kColors.highlight);
}

void ShowEnterHint(TextScreen& screen, uint8_t column, uint8_t row) {
  screen.PutString("Entr\x82" "e\x11\xD9", column, row, kColors.highlight);
}

void ShowEscapeHint(TextScreen& screen, uint8_t column, uint8_t row, uint8_t width) {
  constexpr uint8_t kLength = 21;
  const uint8_t start = static_cast<uint8_t>(column + (width - kLength) / 2 + 1);
  screen.PutString("Echap pour abandonner", start, row, kColors.normal);
  screen.SetRectAttr(ScreenRect{start, row, 5, 1}, kColors.highlight);  // "Echap"
}

}  // namespace korvan
