// Type sizes and the conversions of a value cell between the value types.
#include "script/values.h"

#include <cmath>

#include "script/engine.h"
#include "script/error_report.h"
#include "script/real48.h"

namespace script {

static_assert(sizeof(ShortString) == 256, "a STR buffer is a count byte and 255 characters");

uint16_t TypeSize(uint8_t typeCode) {
  switch (static_cast<ScriptValueType>(typeCode)) {
    case ScriptValueType::BOOL:
    case ScriptValueType::CHAR:
    case ScriptValueType::BYTE:
    case ScriptValueType::SHORT:
      return 1;
    case ScriptValueType::WORD:
    case ScriptValueType::INT:
      return 2;
    case ScriptValueType::LONG:
      return 4;
    case ScriptValueType::REAL:
      return 6;
    case ScriptValueType::STR:
      return 256;
  }
  return 0;
}

bool SetReal(ScriptVariable& v, double x) {
  uint8_t bytes[kRealBytes];
  if (!EncodeReal(x, bytes)) return false;
  v.type = ScriptValueType::REAL;
  for (int i = 0; i < kRealBytes; ++i) v.value[i] = bytes[i];
  return true;
}

double RealOf(const ScriptVariable& v) { return DecodeReal(v.value); }

bool IntegerValue(const ScriptVariable& cell, int32_t& value) {
  const uint32_t raw = RawValue32(cell);
  switch (cell.type) {
    case ScriptValueType::BYTE:
      value = static_cast<uint8_t>(raw);
      return true;
    case ScriptValueType::SHORT:
      value = static_cast<int8_t>(raw);
      return true;
    case ScriptValueType::WORD:
      value = static_cast<uint16_t>(raw);
      return true;
    case ScriptValueType::INT:
      value = static_cast<int16_t>(raw);
      return true;
    case ScriptValueType::LONG:
      value = static_cast<int32_t>(raw);
      return true;
    default:
      return false;
  }
}

bool LongValue(ScriptEngine& engine, const ScriptVariable& cell, int32_t& value) {
  if (IntegerValue(cell, value)) return true;
  if (cell.type == ScriptValueType::REAL) {
    const double r = RealOf(cell);
    // Only an integral REAL that fits 32 bits converts; anything else is a type error.
    if (std::trunc(r) == r && r >= -2147483648.0 && r <= 2147483647.0) {
      value = static_cast<int32_t>(r);
      return true;
    }
  }
  ReportError(engine, kErrWrongType);
  return false;
}

bool RealValue(const ScriptVariable& cell, double& value) {
  if (cell.type == ScriptValueType::REAL) {
    value = RealOf(cell);
    return true;
  }
  int32_t i = 0;
  if (!IntegerValue(cell, i)) return false;
  value = i;
  return true;
}

bool RealValue(ScriptEngine& engine, const ScriptVariable& cell, double& value) {
  if (RealValue(cell, value)) return true;
  ReportError(engine, kErrWrongType);
  return false;
}

void NormaliseValue(ScriptVariable& cell) {
  if (cell.type == ScriptValueType::CHAR) {
    if (!cell.text) return;
    const char c = static_cast<char>(cell.value[0]);
    SetStr(cell, std::string_view(&c, 1));
    return;
  }
  int32_t i = 0;
  if (IntegerValue(cell, i)) SetReal(cell, i);  // every 32-bit integer is a REAL exactly
}

}  // namespace script
