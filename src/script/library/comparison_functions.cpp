// EQUAL, LESS, ABOVE, LESSEQUAL, ABOVEEQUAL: chains over BOOL, REAL or STR
// values, each neighbouring pair tested against the function's relation mask.
#include <algorithm>
#include <cstring>

#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"

namespace script {

namespace {

constexpr uint8_t kLess = 1, kEqual = 2, kGreater = 4;

template <typename T>
uint8_t Relation(const T& a, const T& b) {
  return a < b ? kLess : (b < a ? kGreater : kEqual);
}

// Byte order, unsigned; a prefix is less than the longer text.
uint8_t TextRelation(const ShortString& a, const ShortString& b) {
  const int common = std::min(a.Length(), b.Length());
  const int order = common ? std::memcmp(a.data(), b.data(), static_cast<size_t>(common)) : 0;
  if (order != 0) return order < 0 ? kLess : kGreater;
  return Relation(a.Length(), b.Length());
}

void Chain(ScriptEngine& engine, ScriptVariable& result, uint8_t mask) {
  if (!NextOpenParen(engine) || !NextAny(engine, result) || !NextComma(engine)) return;
  const ScriptValueType kind = result.type;
  bool boolValue = BoolOf(result);
  double realValue = kind == ScriptValueType::REAL ? RealOf(result) : 0;
  ShortString textValue;
  if (kind == ScriptValueType::STR) textValue = *result.text;
  bool outcome = true;
  for (;;) {
    uint8_t relation = kEqual;
    if (kind == ScriptValueType::BOOL) {
      bool b = false;
      if (!NextBool(engine, b)) return;
      relation = Relation(boolValue, b);
      boolValue = b;
    } else if (kind == ScriptValueType::REAL) {
      double b = 0;
      if (!NextReal(engine, b)) return;
      relation = Relation(realValue, b);
      realValue = b;
    } else if (kind == ScriptValueType::STR) {
      ShortString b;
      if (!NextStr(engine, b)) return;
      relation = TextRelation(textValue, b);
      textValue = b;
    } else {
      ReportError(engine, kErrInternal);  // ReadAnyArg leaves only the three kinds
      return;
    }
    if (!(relation & mask)) outcome = false;
    const ListGoesOn next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Failed) return;
    if (next == ListGoesOn::Close) break;
  }
  SetBool(result, outcome);
}

void Equal(ScriptEngine& engine, ScriptVariable& result) { Chain(engine, result, kEqual); }
void Less(ScriptEngine& engine, ScriptVariable& result) { Chain(engine, result, kLess); }
void Above(ScriptEngine& engine, ScriptVariable& result) { Chain(engine, result, kGreater); }
void LessEqual(ScriptEngine& engine, ScriptVariable& result) { Chain(engine, result, kLess | kEqual); }
void AboveEqual(ScriptEngine& engine, ScriptVariable& result) { Chain(engine, result, kGreater | kEqual); }

const FunctionEntry kComparisonFunctions[] = {
    {"EQUAL", Equal},         {"LESS", Less},         {"ABOVE", Above},
    {"LESSEQUAL", LessEqual}, {"ABOVEEQUAL", AboveEqual},
};

}  // namespace

bool RegisterComparisonFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kComparisonFunctions); }

}  // namespace script
