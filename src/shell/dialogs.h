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

// Saves the area under the box, blanks it and frames it with double lines;
// the caller's RestoreRegion removes it.
void OpenBox(TextScreen& screen, ScreenRect rect);

// A text of exactly width characters: (width - length) div 2 fill characters,
// the text (cut to width), then fill characters.
ShortString CentreText(const ShortString& text, uint8_t width, uint8_t fill);

// Waits for Abandon (Esc, A), Reprise (R) or, when offered, Continuer (C).
uint8_t ChoiceBox(TextScreen& screen, KeyInput& keys, const ShortString& title, const ShortString& line1,
                  const ShortString& line2, bool withContinuer);

// Draws the box and returns; the caller removes it with RestoreRegion.
void BusyBox(TextScreen& screen, const ShortString& line1, const ShortString& line2);

// "Entrée" and the Enter sign at (column, row), highlighted.
void ShowEnterHint(TextScreen& screen, uint8_t column, uint8_t row);
// "Echap pour abandonner" centred in `width` cells from column, "Echap" highlighted.
void ShowEscapeHint(TextScreen& screen, uint8_t column, uint8_t row, uint8_t width);

}  // namespace korvan
