// Choice box, busy box, the common box frame and the Enter and Escape hints.
#include "shell/dialogs.h"

#include <initializer_list>
#include <string_view>

#include "common/ascii.h"
#include "platform/machine.h"
#include "screen/screen_types.h"
#include "screen/text_screen.h"

namespace korvan {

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

void OpenFieldBox(TextScreen& screen, const BoxInside& inside, const ShortString& title) {
  OpenBox(screen, inside.box);
  screen.PutString(CentreText(title, inside.Width(), ' '), inside.Left(), inside.Row(1), kColors.bright);
  ShowEscapeHint(screen, inside.Left(), inside.Bottom(), inside.Width());
}

namespace {

constexpr BoxInside kChoiceBox{{18, 8, 44, 7}};
constexpr BoxInside kBusyBox{{18, 9, 44, 6}};

// A row of choices centred at the bottom of the box, each initial lit.
void ShowChoices(TextScreen& screen, std::string_view choices, std::initializer_list<uint8_t> initials) {
  const uint8_t column = kChoiceBox.CentredColumn(static_cast<uint8_t>(choices.size()));
  screen.PutString(ShortString(choices), column, kChoiceBox.Bottom(), kColors.normal);
  for (uint8_t at : initials)
    screen.PutCell(static_cast<uint8_t>(choices[at]), static_cast<uint8_t>(column + at), kChoiceBox.Bottom(),
                   kColors.highlight);
}

void ShowTwoLines(TextScreen& screen, const BoxInside& inside, uint8_t firstRow, const ShortString& line1,
                  const ShortString& line2) {
  screen.PutString(CentreText(line1, inside.Width(), ' '), inside.Left(), inside.Row(firstRow), kColors.bright);
  screen.PutString(CentreText(line2, inside.Width(), ' '), inside.Left(), inside.Row(firstRow + 1), kColors.bright);
}

}  // namespace

uint8_t ChoiceBox(TextScreen& screen, KeyInput& keys, const ShortString& title, const ShortString& line1,
                  const ShortString& line2, bool withContinuer, bool afterLoneEscape) {
  OpenBox(screen, kChoiceBox.box);
  // The title sits on the top frame.
  if (!title.Empty()) screen.PutString(title, kChoiceBox.CentredColumn(title.Length()), kChoiceBox.Row(0), kColors.normal);
  ShowTwoLines(screen, kChoiceBox, 2, line1, line2);
  if (withContinuer)
    ShowChoices(screen, "Abandon   Reprise   Continuer", {0, 10, 20});
  else
    ShowChoices(screen, "Abandon  ou  Reprise", {0, 13});
  if (afterLoneEscape) DropTypedAhead(keys);
  // The rest of a sequence ("[" or "O" first, then parameters, then its
  // final byte) is looked for in the first keys only.
  bool firstKey = afterLoneEscape;
  bool inSequenceTail = false;
  uint8_t choice = 0;
  while (choice == 0) {
    uint8_t code = 0;
    bool extended = false;
    if (!ReadCommandKey(keys, code, extended)) {
      screen.machine().WaitForInterrupt();
      continue;
    }
    if (extended) continue;
    if (firstKey && (code == '[' || code == 'O')) {
      firstKey = false;
      inSequenceTail = true;
      continue;
    }
    firstKey = false;
    if (inSequenceTail) {
      inSequenceTail = code < 0x40 || code > 0x7E;  // parameters go on; the final byte ends it
      continue;
    }
    code = ascii::Upper(code);
    if (code == ascii::kEscape || code == 'A')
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
  OpenBox(screen, kBusyBox.box);
  ShowTwoLines(screen, kBusyBox, 1, line1, line2);
  const uint8_t column = static_cast<uint8_t>(kBusyBox.Left() + 2);
  screen.PutString("Abandon", column, kBusyBox.Bottom(), kColors.normal);
  screen.PutCell('A', column, kBusyBox.Bottom(), kColors.highlight);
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
