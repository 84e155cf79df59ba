// STR's number notations and VAL's number reading. A REAL carries about twelve
// decimal digits, so a number is first taken to twelve significant digits and
// the notations round from those, which keeps binary noise out of the text.
#include "script/library/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kHeldDigits = 12;  // digits taken from the number
constexpr int kMaxShown = 11;    // significant digits ever written

// |x| as d0.d1d2...d11 times 10^exponent; all zero digits for 0.
struct DecimalDigits {
  int digit[kHeldDigits] = {};
  int exponent = 0;

  // The digit worth 10^power.
  int At(int power) const {
    const int index = exponent - power;
    return (index >= 0 && index < kHeldDigits) ? digit[index] : 0;
  }
};

DecimalDigits DigitsOf(double x) {
  DecimalDigits d;
  if (!std::isfinite(x) || x == 0) return d;
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", kHeldDigits - 1, std::fabs(x));
  // text is "d.ddddddddddde+XX"
  d.digit[0] = text[0] - '0';
  for (int i = 1; i < kHeldDigits; ++i) d.digit[i] = text[i + 1] - '0';
  d.exponent = std::atoi(text + kHeldDigits + 2);
  return d;
}

std::string FixedText(double x, int decimals) {
  const DecimalDigits d = DigitsOf(x);
  const int top = std::max(d.exponent, 0);
  const int lowest = std::max(-decimals, d.exponent - (kMaxShown - 1));  // last digit kept
  // kept[i] holds the digit worth 10^(top - i), down to 10^-decimals.
  std::string kept;
  for (int power = top; power >= -decimals; --power)
    kept.push_back(static_cast<char>('0' + (power >= lowest ? d.At(power) : 0)));
  if (d.At(lowest - 1) >= 5) {
    int i = top - lowest;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) ++kept[static_cast<size_t>(i)];
    else kept.insert(kept.begin(), '1');
  }
  std::string text;
  if (x < 0) text.push_back('-');
  const size_t integerDigits = kept.size() - static_cast<size_t>(decimals);
  text.append(kept, 0, integerDigits);
  if (decimals > 0) {
    text.push_back('.');
    text.append(kept, integerDigits, std::string::npos);
  }
  return text;
}

std::string ScientificText(double x, int significant) {
  DecimalDigits d = DigitsOf(x);
  int exponent = d.exponent;
  std::string kept;
  for (int i = 0; i < significant; ++i) kept.push_back(static_cast<char>('0' + d.digit[i]));
  if (d.digit[significant] >= 5) {
    int i = significant - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  std::string text(1, x < 0 ? '-' : ' ');
  text.push_back(kept[0]);
  text.push_back('.');
  text.append(kept, 1, std::string::npos);
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  text.push_back(static_cast<char>('0' + magnitude / 10));
  text.push_back(static_cast<char>('0' + magnitude % 10));
  return text;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

ShortString FormatNumberText(double x, int16_t width, int16_t decimals) {
  std::string text = decimals >= 0 ? FixedText(x, std::min<int>(decimals, kMaxShown))
                                   : ScientificText(x, std::min(std::max(width - 6, 2), kMaxShown));
  // Padding past 255 characters could never be kept.
  const int field = std::min<int>(width, ShortString::kCapacity);
  if (static_cast<int>(text.size()) < field) text.insert(0, static_cast<size_t>(field) - text.size(), ' ');
  ShortString result;
  result.Assign(text);  // cut at 255
  return result;
}

int32_t ParseNumberText(const ShortString& s, double& value) {
  value = 0;
  const int length = s.Length();
  int i = 1;
  auto at = [&](int pos) -> uint8_t { return pos <= length ? s.At(pos) : 0; };
  while (i <= length && s.At(i) == ' ') ++i;
  std::string number;
  if (at(i) == '+' || at(i) == '-') number.push_back(static_cast<char>(s.At(i++)));
  int digits = 0;
  while (IsDigit(at(i))) {
    number.push_back(static_cast<char>(s.At(i++)));
    ++digits;
  }
  if (at(i) == '.') {
    number.push_back('.');
    ++i;
    while (IsDigit(at(i))) {
      number.push_back(static_cast<char>(s.At(i++)));
      ++digits;
    }
  }
  if (digits == 0) return i;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    int sign = 1;
    if (at(i) == '+' || at(i) == '-') sign = s.At(i++) == '-' ? -1 : 1;
    const int firstExponentDigit = i;
    if (!IsDigit(at(i))) return i;
    int exponent = 0;
    while (IsDigit(at(i))) {
      exponent = std::min(exponent * 10 + (s.At(i++) - '0'), 1000);
    }
    if (exponent > 63) return firstExponentDigit;
    number.push_back('e');
    number.append(std::to_string(sign * exponent));
  }
  if (i <= length) return i;
  const char* first = number.data();
  if (*first == '+') ++first;
  double parsed = 0;
  std::from_chars(first, number.data() + number.size(), parsed);
  if (std::fabs(parsed) > kRealMaxMagnitude) return length + 1;
  // Below the smallest REAL the value is 0, as storing it would make it.
  value = std::fabs(parsed) < kRealMinMagnitude ? 0.0 : parsed;
  return 0;
}
