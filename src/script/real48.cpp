// Encoding and decoding of the 6-byte REAL through the host's double, which
// holds every REAL exactly.
#include "script/real48.h"

#include <cmath>
#include <cstring>

namespace script {

namespace {
constexpr int kExponentBias = 129;
}  // namespace

const double kRealMax = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kRealMinPositive = std::ldexp(1.0, -128);

// Both directions work on the double's own bits: the REAL's 39-bit fraction
// is the top of the double's 52, and its exponents all fit a normal double.
bool EncodeReal(double x, uint8_t out[kRealBytes]) {
  if (std::isnan(x) || std::isinf(x)) return false;
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  // Zero and the subnormals are far below the smallest REAL.
  if (biased == 0) {
    std::memset(out, 0, kRealBytes);
    return true;
  }
  const bool negative = (bits >> 63) != 0;
  // |x| = 1.f * 2^(biased - 1023); the REAL keeps f to 39 bits, rounded half
  // away from zero.
  int exponent = biased - 1023 + kExponentBias;
  uint64_t f = ((bits & ((uint64_t{1} << 52) - 1)) + (uint64_t{1} << 12)) >> 13;
  if (f >> 39) {
    f = 0;
    ++exponent;
  }
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::memset(out, 0, kRealBytes);
    return true;
  }
  out[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<uint8_t>(f & 0xFF);
    f >>= 8;
  }
  out[5] = static_cast<uint8_t>((out[5] & 0x7F) | (negative ? 0x80 : 0));
  return true;
}

double DecodeReal(const uint8_t in[kRealBytes]) {
  if (in[0] == 0) return 0.0;
  uint64_t f = in[5] & 0x7F;
  for (int i = 4; i >= 1; --i) f = (f << 8) | in[i];
  const uint64_t bits = (static_cast<uint64_t>(in[5] & 0x80) << 56) |
                        (static_cast<uint64_t>(in[0] - kExponentBias + 1023) << 52) | (f << 13);
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

bool RoundToReal(double x, double& rounded) {
  uint8_t bytes[kRealBytes];
  if (!EncodeReal(x, bytes)) return false;
  rounded = DecodeReal(bytes);
  return true;
}

}  // namespace script
