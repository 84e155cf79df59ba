// The one-line text editor of the dialogs: typing overwrites, Ins opens a
// placeholder, the view scrolls sideways with marks at both ends. The editor
// itself is a plain record and a key function that know nothing of the
// screen; EditLine paints it and reads the keys.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "shell/command_keys.h"

namespace korvan {

class TextScreen;

constexpr uint8_t kScrollLeftMark = 0x11;   // more text to the left
constexpr uint8_t kScrollRightMark = 0x10;  // more text to the right
constexpr uint8_t kInsertPlaceholder = 0xFA;

struct LineEditor {
  ShortString text;
  uint8_t cursor = 0;  // characters before the cursor, 0..length
  uint8_t first = 0;   // index of the first visible character
  uint8_t maxLength = 255;
  uint8_t width = 1;
};

enum class EditResult : uint8_t { Continue, Done, Cancel };

// The editor on `text` with the cursor at 1-based `position` (0: at the start).
LineEditor StartEdit(const ShortString& text, uint16_t position, uint8_t maxLength, uint8_t width);
// One key: Enter gives Done, Esc Cancel, everything else Continue.
EditResult EditKey(LineEditor& editor, uint8_t code, bool extended);
// The text as the caller keeps it: every placeholder removed.
ShortString FinishedText(const LineEditor& editor);

// Edits `text` in place in a field of `width` cells at (column, row):
// true when ended with Enter, false with Esc (the edits are kept either way).
// `position` is the 1-based cursor, in and out.
bool EditLine(TextScreen& screen, KeyInput& keys, ShortString& text, uint16_t& position, uint8_t maxLength,
              uint8_t width, uint8_t column, uint8_t row);

}  // namespace korvan
