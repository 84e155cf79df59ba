// The 6-byte REAL: byte 0 the exponent biased by 129 (0 means zero), bytes 1-5
// a 39-bit fraction, least significant byte first, the sign in bit 7 of byte 5.
#pragma once

#include <cstdint>

namespace script {

constexpr int kRealBytes = 6;
// Largest magnitude: 2^126 * (2 - 2^-39), about 1.7E38.
extern const double kRealMax;
// Smallest nonzero magnitude: 2^-128, about 2.9E-39.
extern const double kRealMinPositive;

// Encodes x rounded to the nearest REAL (ties away from zero in the fraction).
// Magnitudes below the smallest REAL become 0. False, out untouched, when x is
// beyond the range or not a number.
bool EncodeReal(double x, uint8_t out[kRealBytes]);
// Decodes exactly (every REAL is a double).
double DecodeReal(const uint8_t in[kRealBytes]);
// x rounded to the nearest REAL; false when beyond the range.
bool RoundToReal(double x, double& rounded);

}  // namespace script
