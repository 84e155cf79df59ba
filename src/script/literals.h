// Number literals: integers (decimal, or $ and up to 32 significant bits of
// hexadecimal, optional sign) and reals (digits, '.', exponent E-63..E63),
// checked to fit a LONG or the 6-byte REAL.
#pragma once

#include <cstdint>
#include <string_view>

namespace script {

bool ParseIntegerLiteral(std::string_view text, int32_t& value);
// The value rounded into the REAL; false for bad syntax or beyond the range.
bool ParseRealLiteral(std::string_view text, double& value);

}  // namespace script
