// ShortString: a text of at most 255 bytes of code page 437, a count byte and
// the bytes. Every text that crosses a module boundary is one; positions in its
// operations are 1-based, as the program's text operations count them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ShortString {
 public:
  static constexpr int kCapacity = 255;

  constexpr ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely
  ShortString(const char* text) { Assign(text); }       // NOLINT

  // Replaces the content; returns false when the text had to be cut at 255.
  bool Assign(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), kCapacity);
    // The text may be a view of this one; an empty view may have no data.
    if (n) std::memmove(bytes_, text.data(), n);
    length_ = static_cast<uint8_t>(n);
    return n == text.size();
  }

  // Replaces the content with the first n (at most N) bytes of text, moving
  // N bytes in one go: text must have N bytes readable, and the bytes past n
  // are left as copied. For short texts copied often.
  template <int N>
  void AssignFixed(const char* text, int n) {
    static_assert(N > 0 && N <= kCapacity);
    std::memcpy(bytes_, text, N);
    length_ = static_cast<uint8_t>(n < N ? n : N);
  }

  uint8_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  bool Full() const { return length_ == kCapacity; }

  // 0-based raw access, for code that walks the bytes.
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes_); }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(bytes_); }
  std::string_view view() const { return std::string_view(bytes_, length_); }
  std::string str() const { return std::string(bytes_, length_); }

  // 1-based character access; pos must lie in 1..Length().
  uint8_t At(int pos) const { return static_cast<uint8_t>(bytes_[pos - 1]); }
  void Set(int pos, uint8_t c) { bytes_[pos - 1] = static_cast<char>(c); }
  uint8_t Last() const { return length_ ? static_cast<uint8_t>(bytes_[length_ - 1]) : 0; }

  // Appending never overruns: returns false when something had to be cut.
  bool Append(uint8_t c) {
    if (length_ == kCapacity) return false;
    bytes_[length_++] = static_cast<char>(c);
    return true;
  }
  bool Append(std::string_view text) {
    const size_t room = kCapacity - length_;
    const size_t n = std::min(room, text.size());
    if (n) std::memmove(bytes_ + length_, text.data(), n);
    length_ = static_cast<uint8_t>(length_ + n);
    return n == text.size();
  }
  bool Append(const char* text) { return Append(std::string_view(text)); }
  bool Append(const ShortString& other) { return Append(other.view()); }

  // Shortens to n bytes; a larger n changes nothing.
  void Truncate(int n) {
    if (n < 0) n = 0;
    if (n < length_) length_ = static_cast<uint8_t>(n);
  }
  void Clear() { length_ = 0; }

  bool operator==(const ShortString& other) const { return view() == other.view(); }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator==(const char* other) const { return view() == std::string_view(other); }

 private:
  uint8_t length_ = 0;
  char bytes_[kCapacity] = {};
};
