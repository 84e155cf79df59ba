// The choice box (Abandon, Reprise and sometimes Continuer), the busy box,
// and the centring of texts they use. Every box saves what it covers.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "screen/screen_types.h"
#include "shell/command_keys.h"

namespace korvan {

class TextScreen;

constexpr uint8_t kChoiceReprise = 1;
constexpr uint8_t kChoiceAbandon = 2;
constexpr uint8_t kChoiceContinuer = 3;

// Places inside a box, from its rectangle: the frame takes the outer cells.
struct BoxInside {
  ScreenRect box;
  constexpr uint8_t Left() const { return static_cast<uint8_t>(box.column + 1); }
  constexpr uint8_t Width() const { return static_cast<uint8_t>(box.width - 2); }
  // The row `n` rows below the top frame.
  constexpr uint8_t Row(uint8_t n) const { return static_cast<uint8_t>(box.row + n); }
  // The last row inside the frame.
  constexpr uint8_t Bottom() const { return static_cast<uint8_t>(box.row + box.height - 2); }
  // Where a text of `length` cells starts when centred inside.
  constexpr uint8_t CentredColumn(uint8_t length) const {
    return static_cast<uint8_t>(Left() + (Width() - (length < Width() ? length : Width())) / 2);
  }
};

// Saves the area under the box, blanks it and frames it with double lines;
// the caller's RestoreRegion removes it.
void OpenBox(TextScreen& screen, ScreenRect rect);
// The box of a dialog with a field: the title centred on its first row, the
// Esc hint on its last.
void OpenFieldBox(TextScreen& screen, const BoxInside& inside, const ShortString& title);

// A text of exactly width characters: (width - length) div 2 fill characters,
// the text (cut to width), then fill characters.
ShortString CentreText(const ShortString& text, uint8_t width, uint8_t fill);

// Waits for Abandon (Esc, A), Reprise (R) or, when offered, Continuer (C).
// `afterLoneEscape` for a box a lone Esc opened: the keys already received
// when the box is drawn are dropped, and so is the rest of a key sequence
// whose Esc came apart from it ("[1;5C" 100 ms later over a slow link), so
// that only a key typed to the box answers it.
uint8_t ChoiceBox(TextScreen& screen, KeyInput& keys, const ShortString& title, const ShortString& line1,
                  const ShortString& line2, bool withContinuer, bool afterLoneEscape = false);

// Draws the box and returns; the caller removes it with RestoreRegion.
void BusyBox(TextScreen& screen, const ShortString& line1, const ShortString& line2);

// "Entrée" and the Enter sign at (column, row), highlighted.
void ShowEnterHint(TextScreen& screen, uint8_t column, uint8_t row);
// "Echap pour abandonner" centred in `width` cells from column, "Echap" highlighted.
void ShowEscapeHint(TextScreen& screen, uint8_t column, uint8_t row, uint8_t width);

}  // namespace korvan
