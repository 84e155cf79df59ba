// Names of a fixed table chained by their length and last letter, in table
// order, so a lookup compares only the few names that could be equal and
// still finds the first equal one. Built at compile time: a name that is
// empty or longer than kLongestIndexedWord does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t kLongestIndexedWord = 16;

template <size_t N>
struct WordIndex {
  static_assert(N < 256);
  uint8_t head[kLongestIndexedWord + 1][256] = {};  // 1 + the position of the first name, 0 none
  uint8_t next[N] = {};                             // 1 + the position of the next name, 0 none

  // words: the table's N names, in table order.
  constexpr explicit WordIndex(const std::string_view* words) {
    for (size_t i = N; i-- > 0;) {
      const std::string_view w = words[i];
      uint8_t& first = head[w.size()][static_cast<uint8_t>(w.back())];
      next[i] = first;
      first = static_cast<uint8_t>(i + 1);
    }
  }

  // 1 + the position of the first name equal to `name`, 0 when none.
  int Find(const std::string_view* words, std::string_view name) const {
    if (name.empty() || name.size() > kLongestIndexedWord) return 0;
    for (int i = head[name.size()][static_cast<uint8_t>(name.back())]; i != 0; i = next[i - 1]) {
      // Same length and last letter already: the rest byte by byte, inline.
      const std::string_view w = words[i - 1];
      size_t k = 0;
      while (k < w.size() && w[k] == name[k]) ++k;
      if (k == w.size()) return i;
    }
    return 0;
  }
};
