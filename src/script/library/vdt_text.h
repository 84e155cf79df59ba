// Texts between the Minitel and the PC for scripts: removing videotex control
// sequences, videotex to code page 437 and back. These tables are the script
// library's own; the page decoder keeps different ones.
#pragma once

#include "common/short_string.h"

// Drops control codes with the bytes they govern (SEP, US, ESC sequences);
// printable characters and the SS2 sequences stay.
void StripVideotexControls(ShortString& text);
// Videotex bytes (SS2 accents and G2 characters) to code page 437 text.
void VdtToIbmText(const ShortString& source, ShortString& destination);
// Code page 437 text to videotex bytes. A character whose bytes would pass the
// 255th is left out with everything after it: the output stops at a character
// boundary, never in the middle of an SS2 sequence.
void IbmToVdtText(const ShortString& source, ShortString& destination);
