// Text utility unit: in-place operations on ShortString (numbers in decimal and
// hexadecimal, trimming, character ranges, wildcard comparison, accents). Used by
// the string functions, the date formatting, the shell and the Minitel commands.
#pragma once

#include <cstdint>

#include "common/short_string.h"

// Decimal text of n, after the current end of s; -2147483648 gives all ten digits.
void AppendDecimal(ShortString& s, int32_t n);
// As AppendDecimal, right-aligned with blanks in a field of width characters.
void AppendDecimalWidth(ShortString& s, int32_t n, int16_t width);
// As AppendDecimalWidth, the padding made of '0' (the sign stays by the digits).
void AppendDecimalZeros(ShortString& s, int32_t n, int16_t width);
// As AppendDecimalWidth, the padding made of the fill character.
void AppendDecimalFill(ShortString& s, int32_t n, uint8_t fill, int16_t width);
// As AppendDecimal, every '0' written as the letter 'O'.
void AppendDecimalLetterO(ShortString& s, int32_t n);
// As AppendDecimalWidth, every '0' and every padding blank written as 'O'.
void AppendDecimalWidthLetterO(ShortString& s, int32_t n, int16_t width);

void AppendHexByte(ShortString& s, uint8_t b);
void AppendHexWord(ShortString& s, uint16_t w);
void AppendHexLong(ShortString& s, uint32_t n);
// "HHHH:LLLL", the high then the low 16 bits.
void AppendHexPointer(ShortString& s, uint32_t n);

// Positions are 1-based; out-of-range positions and counts do nothing. Results
// that would pass 255 characters are cut at 255.
void ReplaceCharInRange(ShortString& s, int32_t start, int32_t count, uint8_t from, uint8_t to);
void ReplaceCharAll(ShortString& s, uint8_t from, uint8_t to);
void DeleteCharAll(ShortString& s, uint8_t c);
void TruncateText(ShortString& s, int16_t n);
void InsertTextAt(ShortString& s, const ShortString& t, int32_t p);
void InsertRepeatedChar(ShortString& s, int32_t p, int32_t count, uint8_t c);
void DeleteTextRange(ShortString& s, int32_t p, int32_t count);
void FillTextRange(ShortString& s, int32_t p, int32_t count, uint8_t c);
// First position >= p holding c; 0 when none or p is outside 1..length.
int32_t FindCharFrom(const ShortString& s, int32_t p, uint8_t c);

void TrimLeadingBlanks(ShortString& s);
void TrimTrailingBlanks(ShortString& s);
void TrimBlanks(ShortString& s);
// Drops leading and trailing blanks and makes every inner run one blank.
void CollapseBlanks(ShortString& s);
// Only a-z change; accented letters stay.
void UpperCaseAscii(ShortString& s);
// Accented letters of code page 437 (0x80-0xAD) to their plain letters.
void StripAccents(ShortString& s);

// -1, 0 or 1. Byte 1 in a matches any one character of b; a NUL byte in a ends
// the comparison as equal; without exact, a-z compare as A-Z.
int CompareText(const ShortString& a, const ShortString& b, bool exact);
