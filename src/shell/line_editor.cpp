// The line editor's keys, and EditLine painting the field and reading keys.
#include "shell/line_editor.h"

#include <algorithm>
#include <string>

#include "common/ascii.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "screen/screen_types.h"
#include "screen/text_screen.h"
#include "shell/cursor_shape.h"

namespace korvan {
namespace {

namespace extkey = pc::scan;  // the second code of a key without a character

constexpr uint8_t kTab = 9;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kCtrlY = 25;
constexpr uint8_t kCtrlU = 21;  // the Unix habit for the same

// Keeps the cursor inside the view after it moved right.
void FollowRight(LineEditor& e) {
  if (e.cursor - e.first + 1 > e.width) e.first = static_cast<uint8_t>(e.cursor - e.width + 1);
}

void Erase(ShortString& text, int index) {
  std::string s(text.view());
  s.erase(static_cast<size_t>(index), 1);
  text = ShortString(s);
}

void CharacterKey(LineEditor& e, uint8_t code) {
  if (e.cursor >= e.maxLength) return;
  e.cursor = static_cast<uint8_t>(e.cursor + 1);
  std::string s(e.text.view());
  if (e.cursor > s.size())
    s.push_back(static_cast<char>(code));
  else
    s[e.cursor - 1] = static_cast<char>(code);
  e.text = ShortString(s);
  if (e.cursor - e.first + 1 > e.width) e.first = static_cast<uint8_t>(e.first + 1);
}

void PlainKey(LineEditor& e, uint8_t code) {
  const int n = e.text.Length();
  switch (code) {
    case kTab:
      e.cursor = static_cast<uint8_t>(std::min((e.cursor / 8 + 1) * 8, n));
      FollowRight(e);
      break;
    case kBackspace:
      if (e.cursor > 0) {
        Erase(e.text, e.cursor - 1);
        e.cursor = static_cast<uint8_t>(e.cursor - 1);
      }
      if (e.first > 0 && e.first >= e.cursor) e.first = static_cast<uint8_t>(e.first - 1);
      break;
    case kCtrlY:
    case kCtrlU:
      e.text = ShortString();
      e.cursor = 0;
      e.first = 0;
      break;
    default:
      if (code >= 32) CharacterKey(e, code);  // other control characters are ignored
      break;
  }
}

void ExtendedKey(LineEditor& e, uint8_t code) {
  const int n = e.text.Length();
  switch (code) {
    case extkey::kShiftTab:
      e.cursor = static_cast<uint8_t>(e.cursor % 8 == 0 ? std::max(e.cursor - 8, 0) : e.cursor - e.cursor % 8);
      if (e.first > e.cursor) e.first = e.cursor;
      break;
    case extkey::kHome:
      e.cursor = 0;
      e.first = 0;
      break;
    case extkey::kLeft:
      if (e.cursor > 0) {
        e.cursor = static_cast<uint8_t>(e.cursor - 1);
        if (e.first > e.cursor) e.first = static_cast<uint8_t>(e.first - 1);
      }
      break;
    case extkey::kRight:
      if (e.cursor < n) {
        e.cursor = static_cast<uint8_t>(e.cursor + 1);
        if (e.cursor - e.first + 1 > e.width) e.first = static_cast<uint8_t>(e.first + 1);
      }
      break;
    case extkey::kEnd:
      e.cursor = static_cast<uint8_t>(n);
      e.first = static_cast<uint8_t>(n >= e.width ? n - e.width + 1 : 0);
      break;
    case extkey::kInsert:
      if (n < e.maxLength) {
        std::string s(e.text.view());
        s.insert(s.begin() + e.cursor, static_cast<char>(kInsertPlaceholder));
        e.text = ShortString(s);
      }
      break;
    case extkey::kDelete:
      if (e.cursor < n) Erase(e.text, e.cursor);
      break;
    default:
      break;  // Ctrl-Break and every other extended key do nothing here
  }
}

void DrawField(TextScreen& screen, const LineEditor& e, uint8_t column, uint8_t row, const uint16_t saved[2]) {
  std::string field(e.width, ' ');
  const std::string_view visible = e.text.view().substr(std::min<size_t>(e.first, e.text.Length()));
  field.replace(0, std::min<size_t>(visible.size(), e.width), visible.substr(0, e.width));
  screen.PutString(ShortString(field), column, row, kColors.highlight);
  if (e.first > 0)
    screen.PutCell(kScrollLeftMark, static_cast<uint8_t>(column - 1), row, kColors.normal);
  else
    screen.WriteCells(&saved[0], static_cast<uint8_t>(column - 1), row, 1);
  if (e.text.Length() > e.first + e.width)
    screen.PutCell(kScrollRightMark, static_cast<uint8_t>(column + e.width), row, kColors.normal);
  else
    screen.WriteCells(&saved[1], static_cast<uint8_t>(column + e.width), row, 1);
}

}  // namespace

LineEditor StartEdit(const ShortString& text, uint16_t position, uint8_t maxLength, uint8_t width) {
  LineEditor e;
  e.text = text;
  e.maxLength = maxLength;
  e.width = width;
  const int n = text.Length();
  const int c = std::min(position > 0 ? position - 1 : 0, n);
  const int half = width / 2;
  int f;
  if (half > c)
    f = 0;
  else if (half + c < n)
    f = c - half;
  else if (n < width)
    f = 0;
  else
    f = n - width + (n == c ? 1 : 0);
  e.cursor = static_cast<uint8_t>(c);
  e.first = static_cast<uint8_t>(f);
  return e;
}

EditResult EditKey(LineEditor& editor, uint8_t code, bool extended) {
  if (extended) {
    ExtendedKey(editor, code);
    return EditResult::Continue;
  }
  if (code == kEnter) return EditResult::Done;
  if (code == ascii::kEscape) return EditResult::Cancel;
  PlainKey(editor, code);
  return EditResult::Continue;
}

ShortString FinishedText(const LineEditor& editor) {
  std::string s(editor.text.view());
  std::erase(s, static_cast<char>(kInsertPlaceholder));
  return ShortString(s);
}

bool EditLine(TextScreen& screen, KeyInput& keys, ShortString& text, uint16_t& position, uint8_t maxLength,
              uint8_t width, uint8_t column, uint8_t row) {
  pc::Machine& machine = screen.machine();
  uint16_t saved[2];
  screen.ReadCells(&saved[0], static_cast<uint8_t>(column - 1), row, 1);
  screen.ReadCells(&saved[1], static_cast<uint8_t>(column + width), row, 1);
  LineEditor editor = StartEdit(text, position, maxLength, width);
  ShowCursor(machine);
  BlockCursor(machine, screen.state().displayKind == kDisplayMonochrome);

  EditResult result = EditResult::Continue;
  while (result == EditResult::Continue) {
    DrawField(screen, editor, column, row, saved);
    screen.SetCursor(static_cast<uint8_t>(column + editor.cursor - editor.first), row);
    uint8_t code = 0;
    bool extended = false;
    while (!ReadCommandKey(keys, code, extended)) machine.WaitForInterrupt();
    result = EditKey(editor, code, extended);
  }

  text = FinishedText(editor);
  position = static_cast<uint16_t>(editor.cursor + 1);
  screen.WriteCells(&saved[0], static_cast<uint8_t>(column - 1), row, 1);
  screen.WriteCells(&saved[1], static_cast<uint8_t>(column + width), row, 1);
  HideCursor(machine);
  return result == EditResult::Done;
}

}  // namespace korvan
