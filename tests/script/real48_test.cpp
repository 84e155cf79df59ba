// The 6-byte REAL: exact layout, rounding into 39 bits, range limits, and the
// integer and real literal syntaxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "script/literals.h"
#include "script/real48.h"

using namespace script;

namespace {

std::vector<int> Bytes(double x) {
  uint8_t b[6] = {};
  EXPECT_TRUE(EncodeReal(x, b));
  return std::vector<int>(b, b + 6);
}

TEST(Real48, KnownEncodings) {
  EXPECT_EQ(Bytes(M_PI), (std::vector<int>{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));
  EXPECT_EQ(Bytes(1.0), (std::vector<int>{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(-1.0), (std::vector<int>{0x81, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(Bytes(0.0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(0.5), (std::vector<int>{0x80, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(7.0), (std::vector<int>{0x83, 0, 0, 0, 0, 0x60}));
}

TEST(Real48, RoundTrips) {
  for (double x : {1.0, -1.0, 0.1, 5.5, 65535.0, -2147483648.0, 2147483647.0, 1e10, 1.5e-30, 123456.789,
                   kRealMax, -kRealMax, kRealMinPositive}) {
    double r = 0;
    ASSERT_TRUE(RoundToReal(x, r)) << x;
    EXPECT_NEAR(r, x, std::fabs(x) * std::ldexp(1.0, -39)) << x;
    double again = 0;
    ASSERT_TRUE(RoundToReal(r, again));
    EXPECT_EQ(again, r) << x;  // a REAL encodes to itself
  }
  // Every 32-bit integer is exact.
  double r = 0;
  ASSERT_TRUE(RoundToReal(2147483647.0, r));
  EXPECT_EQ(r, 2147483647.0);
}

TEST(Real48, RoundsToNearestFraction) {
  // 1 + 2^-40 lies halfway: rounds away to 1 + 2^-39; 1 + 2^-41 rounds down to 1.
  double r = 0;
  ASSERT_TRUE(RoundToReal(1.0 + std::ldexp(1.0, -40), r));
  EXPECT_EQ(r, 1.0 + std::ldexp(1.0, -39));
  ASSERT_TRUE(RoundToReal(1.0 + std::ldexp(1.0, -41), r));
  EXPECT_EQ(r, 1.0);
  // A fraction that rounds up to 2 carries into the exponent.
  ASSERT_TRUE(RoundToReal(2.0 - std::ldexp(1.0, -45), r));
  EXPECT_EQ(r, 2.0);
}

TEST(Real48, RangeLimits) {
  uint8_t b[6];
  EXPECT_NEAR(kRealMax, 1.7e38, 0.01e38);
  EXPECT_NEAR(kRealMinPositive, 2.9e-39, 0.1e-39);
  EXPECT_FALSE(EncodeReal(kRealMax * 1.0000001, b));
  EXPECT_FALSE(EncodeReal(1e39, b));
  EXPECT_FALSE(EncodeReal(NAN, b));
  EXPECT_FALSE(EncodeReal(INFINITY, b));
  ASSERT_TRUE(EncodeReal(1e-40, b));  // below the smallest REAL: zero
  EXPECT_EQ(b[0], 0);
  ASSERT_TRUE(EncodeReal(kRealMax, b));
  EXPECT_EQ(b[0], 255);
}

// The conversions as first written, through frexp and ldexp: the ones on
// the double's bits must give the same bytes and values.
bool ReferenceEncode(double x, uint8_t out[6]) {
  if (std::isnan(x) || std::isinf(x)) return false;
  if (x == 0.0) {
    std::memset(out, 0, 6);
    return true;
  }
  const bool negative = x < 0;
  int exp2 = 0;
  const double m = std::frexp(std::fabs(x), &exp2);
  int exponent = exp2 - 1 + 129;
  double fraction = std::floor((2.0 * m - 1.0) * 549755813888.0 + 0.5);
  if (fraction >= 549755813888.0) {
    fraction = 0;
    ++exponent;
  }
  if (exponent > 255) return false;
  if (exponent < 1) {
    std::memset(out, 0, 6);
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

double ReferenceDecode(const uint8_t in[6]) {
  if (in[0] == 0) return 0.0;
  uint64_t f = in[5] & 0x7F;
  for (int i = 4; i >= 1; --i) f = (f << 8) | in[i];
  const double magnitude = std::ldexp(1.0 + static_cast<double>(f) / 549755813888.0, in[0] - 129);
  return (in[5] & 0x80) ? -magnitude : magnitude;
}

TEST(Real48, SameAsThroughFrexpAndLdexp) {
  std::mt19937_64 random(48);
  auto check = [](double x) {
    uint8_t mine[6] = {1, 2, 3, 4, 5, 6};
    uint8_t reference[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(EncodeReal(x, mine), ReferenceEncode(x, reference)) << x;
    ASSERT_EQ(0, std::memcmp(mine, reference, 6)) << x;
    const double a = DecodeReal(mine);
    const double b = ReferenceDecode(mine);
    ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << x;
  };
  const double edges[] = {0.0, -0.0, 1.0, -1.0, 1.5, 0.1, kRealMax, -kRealMax, kRealMinPositive,
                          kRealMinPositive / 2, std::nextafter(kRealMinPositive, 0.0),
                          std::ldexp(1.0, 127), std::ldexp(2.0 - std::ldexp(1.0, -40), 126),
                          std::ldexp(1.0, -1074), std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(), std::nan("")};
  for (double x : edges) check(x);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    if (i % 2) bits = (bits & ~(uint64_t{0x7FF} << 52)) | (static_cast<uint64_t>((1023 - 140 + i % 280) & 0x7FF) << 52);
    if (i % 3 == 0) bits = (bits & ~uint64_t{0x1FFF}) | (i % 6 ? 0x1000 : 0x0FFF);  // rounding edges
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    check(x);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(Literals, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},           {"123", true, 123},        {"-5", true, -5},          {"+7", true, 7},
      {"2147483647", true, 2147483647},  {"-2147483648", true, INT32_MIN},  {"2147483648", false, 0},
      {"-2147483649", false, 0},  {"$FF", true, 255},   {"$FFFFFFFF", true, -1},  {"$0000000001", true, 1},
      {"$100000000", false, 0},  {"-$10", true, -16},   {"$", false, 0},           {"", false, 0},
      {"-", false, 0},          {"2.0", false, 0},         {"1E3", false, 0},         {"1X", false, 0},
      {"$1G", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(ParseIntegerLiteral(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Literals, Reals) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"5.", true, 5},     {".5", true, 0.5},    {"1E10", true, 1e10},  {"-2.5", true, -2.5},
      {"+3", true, 3},     {"1.5E-3", true, 0.0015}, {"1E63", false, 0}, {"1E38", true, 1e38},
      {"1E39", false, 0},  {"1E64", false, 0},   {"1E-64", false, 0},  {"1E-63", true, 0},
      {".", false, 0},     {"", false, 0},       {"E5", false, 0},     {"1E", false, 0},
      {"1.2.3", false, 0}, {"5x", false, 0},     {"'a'", false, 0},    {"1E+5", true, 1e5},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseRealLiteral(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-11) << c.text;
    }
  }
}

}  // namespace
