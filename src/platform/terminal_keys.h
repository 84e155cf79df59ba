// Terminal keys to BIOS key words: what a PC keyboard would have put in the
// BIOS buffer for the key the terminal reported (decoded through terminfo by
// ncurses), and the Esc-digit and Esc-letter forms for terminals that send no
// function keys or no Alt.
#pragma once

#include <cstdint>

namespace pc {

// The BIOS word for an ncurses function key code (KEY_F(1), KEY_UP, ...);
// 0 when the key has no PC equivalent.
uint16_t BiosKeyForCursesKey(int cursesKey);
// The BIOS word for a character typed on the terminal (a Unicode code point,
// control characters included); 0 when the PC keyboard cannot type it.
// Ctrl-C is not a key: it is Ctrl-Break.
uint16_t BiosKeyForCharacter(char32_t c);
// After Esc: a digit gives F1..F10 ('0' is F10), a letter Alt and the letter;
// 0 when the pair means nothing together.
uint16_t BiosKeyForEscFollowedBy(char32_t c);

constexpr char32_t kCtrlC = 3;

}  // namespace pc
