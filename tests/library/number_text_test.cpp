// STR's notations and VAL's reading of numbers.
#include "script/library/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.1415926535883;  // the REAL nearest pi

TEST(NumberText, FormatsFixedAndScientific) {
  struct Case {
    double x;
    int16_t width, decimals;
    std::string expected;
  };
  const Case cases[] = {
      {5, 0, 0, "5"},
      {3.14159, 8, 2, "    3.14"},
      {-0.4, 0, 0, "-0"},
      {2.5, 0, 0, "3"},
      {3.7, 0, 0, "4"},
      {-3.5, 0, 0, "-4"},
      {0.125, 0, 2, "0.13"},
      {0.5, 0, 0, "1"},
      {0.04, 0, 1, "0.0"},
      {-0.04, 0, 1, "-0.0"},
      {0, 0, 0, "0"},
      {0, 0, 3, "0.000"},
      {9.99, 0, 1, "10.0"},
      {99.96, 6, 1, " 100.0"},
      {1234.5, 2, 0, "1235"},
      {kPi, 0, 11, "3.14159265360"},
      {kPi, 0, 20, "3.14159265360"},
      {kPi, 0, 10, "3.1415926536"},
      {123456789012345.0, 0, 0, "123456789010000"},
      {1e20, 0, 0, "100000000000000000000"},
      {0.1, 0, 11, "0.10000000000"},
      {1.0 / 3.0, 0, 11, "0.33333333333"},
      {2.0 / 3.0, 0, 11, "0.66666666667"},
      {0.0000123456789012, 0, 11, "0.00001234568"},
      {kPi, 17, -1, " 3.1415926536E+00"},
      {kPi, 0, -1, " 3.1E+00"},
      {-kPi, 10, -1, "-3.142E+00"},
      {123456.0, 12, -1, " 1.23456E+05"},
      {0.000999999, 0, -5, " 1.0E-03"},
      {9.96, 8, -1, " 1.0E+01"},
      {0, 0, -1, " 0.0E+00"},
      {1.7e38, 0, -1, " 1.7E+38"},
      {3e-39, 0, -1, " 3.0E-39"},
      {7, -5, 0, "7"},
      {7, 3, 1, "7.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumberText(c.x, c.width, c.decimals).str(), c.expected)
        << c.x << " width " << c.width << " decimals " << c.decimals;
}

TEST(NumberText, WideFieldsAndLongNumbersStopAt255) {
  EXPECT_EQ(FormatNumberText(1, 32767, 0).str(), std::string(254, ' ') + "1");
  const ShortString big = FormatNumberText(1.7e38, 32767, 11);
  EXPECT_EQ(big.Length(), 255);
  EXPECT_EQ(FormatNumberText(-1.7e38, 0, 11).str(),
            "-170000000000000000000000000000000000000.00000000000");
}

TEST(NumberText, ReadsNumbersWithTheErrorPosition) {
  struct Case {
    std::string text;
    int32_t position;
    double value;
  };
  const Case cases[] = {
      {"  12.5", 0, 12.5},  {"12a", 3, 0},      {"", 1, 0},        {"5.", 0, 5},
      {".5", 0, 0.5},       {"1E10", 0, 1e10},  {"-1.5e-3", 0, -1.5e-3}, {"+7", 0, 7},
      {"12 ", 3, 0},        {".", 2, 0},        {"-", 2, 0},       {"1E", 3, 0},
      {"1E+", 4, 0},        {"1E64", 3, 0},     {"1E63", 5, 0},    {"1E38", 0, 1e38},
      {"1.5.3", 4, 0},      {" a", 2, 0},       {"1E-63", 0, 0},   {"2E-39", 0, 0},
      {"0012", 0, 12},      {"1e5x", 4, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseNumberText(ShortString(c.text), value), c.position) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

}  // namespace
