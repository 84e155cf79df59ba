// Encoding and decoding of the 6-byte REAL through the host's double, which
// holds every REAL exactly.
#include "script/real48.h"

#include <cmath>
#include <cstring>

namespace script {

namespace {
constexpr int kExponentBias = 129;
constexpr double kFractionScale = 549755813888.0;  // 2^39
}  // namespace

const double kRealMax = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kRealMinPositive = std::ldexp(1.0, -128);

bool EncodeReal(double x, uint8_t out[kRealBytes]) {
  if (std::isnan(x) || std::isinf(x)) return false;
  if (x == 0.0) {
    std::memset(out, 0, kRealBytes);
    return true;
  }
  const bool negative = x < 0;
  int exp2 = 0;
  const double m = std::frexp(std::fabs(x), &exp2);  // |x| = m * 2^exp2, m in [0.5, 1)
  int exponent = exp2 - 1 + kExponentBias;
  // (2m - 1) * 2^39 is exact in a double; round it half away from zero.
  double fraction = std::floor((2.0 * m - 1.0) * kFractionScale + 0.5);
  if (fraction >= kFractionScale) {
    fraction = 0;
    ++exponent;
  }
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::memset(out, 0, kRealBytes);
    return true;
  }
  uint64_t f = static_cast<uint64_t>(fraction);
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
  const double magnitude = std::ldexp(1.0 + static_cast<double>(f) / kFractionScale, in[0] - kExponentBias);
  return (in[5] & 0x80) ? -magnitude : magnitude;
}

bool RoundToReal(double x, double& rounded) {
  uint8_t bytes[kRealBytes];
  if (!EncodeReal(x, bytes)) return false;
  rounded = DecodeReal(bytes);
  return true;
}

}  // namespace script
