// Numbers as text and back: STR's fixed and scientific notations (at most 11
// significant digits, rounded half up) and VAL's reading with its error position.
#pragma once

#include <cstdint>

#include "common/short_string.h"

// The largest magnitude the 6-byte REAL holds: 2^126 * (2 - 2^-39).
constexpr double kRealMaxMagnitude = 1.7014118346015974e38;
// The smallest nonzero magnitude: 2^-128.
constexpr double kRealMinMagnitude = 2.938735877055719e-39;

// The text of x: decimals >= 0 gives fixed notation with min(decimals, 11)
// digits after the point; decimals < 0 scientific notation with
// min(max(width - 6, 2), 11) significant digits. Right-aligned in width.
ShortString FormatNumberText(double x, int16_t width, int16_t decimals);

// Reads s as a real number: leading blanks, an optional sign, digits with an
// optional point and fraction (at least one digit), an optional exponent E
// (or e) with an optional sign and -63..63, up to the last character. Returns
// 0 and the value, or the 1-based position of the first character that does
// not fit and value 0. A value beyond the REAL range fails at length + 1.
int32_t ParseNumberText(const ShortString& s, double& value);
