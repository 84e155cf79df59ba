// Code page 437 to Unicode, for showing page text on a UTF-8 host.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

// The Unicode code point of a code page 437 glyph (0x00-0x1F and 0x7F as
// their display glyphs, as on the PC screen).
char32_t Cp437ToUnicode(uint8_t c);

// Appends the UTF-8 form of a code page 437 character.
void AppendCp437AsUtf8(std::string& out, uint8_t c);

}  // namespace korvan
