// The nine value types of ZUMAK and the typed value record that is both a
// variable and the result cell of a function call, with raw accessors that
// read and write its little-endian value field.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/short_string.h"

namespace script {

enum class ScriptValueType : uint8_t {
  BOOL = 0,
  CHAR = 1,
  BYTE = 2,
  SHORT = 3,
  WORD = 4,
  INT = 5,
  LONG = 6,
  REAL = 7,
  STR = 8,
};
constexpr int kValueTypeCount = 9;
constexpr int kMaxNameLength = 16;

// A variable or label name: at most 16 upper-case characters.
struct ScriptName {
  uint8_t length = 0;
  char bytes[kMaxNameLength] = {};

  std::string_view view() const { return std::string_view(bytes, length); }
  // Keeps at most 16 characters; callers check the name rule first.
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(text.size() > kMaxNameLength ? kMaxNameLength : text.size());
    std::memcpy(bytes, text.data(), length);
  }
  // Inline: names are short and compared at every variable and label lookup.
  bool operator==(std::string_view other) const {
    if (other.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
      if (bytes[i] != other[i]) return false;
    return true;
  }
};

// A variable, or the result cell of a call (then not in any list, name empty).
// STR values live in the 256-byte buffer that text refers to: the variable's
// own, or for a result cell the one the caller supplies.
struct ScriptVariable {
  ScriptName name;
  ScriptValueType type = ScriptValueType::WORD;
  ScriptVariable* next = nullptr;
  ShortString* text = nullptr;
  uint8_t value[6] = {};
};

// A result cell with its own text buffer, for callers that need a scratch cell.
struct ResultCell {
  ShortString buffer;
  ScriptVariable cell;
  ResultCell() { cell.text = &buffer; }
  ResultCell(const ResultCell&) = delete;
  ResultCell& operator=(const ResultCell&) = delete;
};

// Size in bytes of a value of the type code: the default transfer size of the
// file functions. Unknown codes give 0.
uint16_t TypeSize(uint8_t typeCode);
inline uint16_t TypeSize(ScriptValueType type) { return TypeSize(static_cast<uint8_t>(type)); }

// --- raw value access (no type checks, no error reports) -------------------
inline uint32_t RawValue32(const ScriptVariable& v) {
  return static_cast<uint32_t>(v.value[0]) | static_cast<uint32_t>(v.value[1]) << 8 |
         static_cast<uint32_t>(v.value[2]) << 16 | static_cast<uint32_t>(v.value[3]) << 24;
}
inline void SetRaw32(ScriptVariable& v, uint32_t x) {
  std::memset(v.value, 0, sizeof v.value);
  v.value[0] = static_cast<uint8_t>(x);
  v.value[1] = static_cast<uint8_t>(x >> 8);
  v.value[2] = static_cast<uint8_t>(x >> 16);
  v.value[3] = static_cast<uint8_t>(x >> 24);
}

inline void SetBool(ScriptVariable& v, bool b) {
  v.type = ScriptValueType::BOOL;
  SetRaw32(v, b ? 1 : 0);
}
inline void SetChar(ScriptVariable& v, uint8_t c) {
  v.type = ScriptValueType::CHAR;
  SetRaw32(v, c);
}
inline void SetByte(ScriptVariable& v, uint8_t x) {
  v.type = ScriptValueType::BYTE;
  SetRaw32(v, x);
}
inline void SetShort(ScriptVariable& v, int8_t x) {
  v.type = ScriptValueType::SHORT;
  SetRaw32(v, static_cast<uint8_t>(x));
}
inline void SetWord(ScriptVariable& v, uint16_t x) {
  v.type = ScriptValueType::WORD;
  SetRaw32(v, x);
}
inline void SetInt(ScriptVariable& v, int16_t x) {
  v.type = ScriptValueType::INT;
  SetRaw32(v, static_cast<uint16_t>(x));
}
inline void SetLong(ScriptVariable& v, int32_t x) {
  v.type = ScriptValueType::LONG;
  SetRaw32(v, static_cast<uint32_t>(x));
}
// Stores x rounded into the 6-byte REAL; false (cell unchanged) when x lies
// beyond the REAL range or is not a number.
bool SetReal(ScriptVariable& v, double x);
// Stores a text into the cell's buffer (which must exist) and makes it STR.
inline void SetStr(ScriptVariable& v, std::string_view s) {
  v.type = ScriptValueType::STR;
  if (v.text) v.text->Assign(s);
}

inline bool BoolOf(const ScriptVariable& v) { return v.value[0] != 0; }
// The REAL held in the value field, exactly.
double RealOf(const ScriptVariable& v);

}  // namespace script
