// CONCAT, COPY, DELETE, INSERT, POS, LENGTH, STR and VAL. COPY, DELETE, INSERT
// and STR use only the low 16 bits of their LONG arguments, as signed numbers.
#include <string>

#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/function_call.h"
#include "script/lexer.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/library/number_text.h"
#include "script/variables.h"

namespace script {

namespace {

int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

void Concat(ScriptEngine& engine, ScriptVariable& result) {
  if (!NextOpenParen(engine)) return;
  ShortString joined;
  for (;;) {
    ShortString part;
    if (!NextStr(engine, part)) return;
    joined.Append(part);  // cut after 255 characters
    const ListGoesOn next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Failed) return;
    if (next == ListGoesOn::Close) break;
  }
  SetStr(result, joined.view());
}

// (STR s, LONG a, LONG b), the text read into the cell.
bool ReadTextAndTwoNumbers(ScriptEngine& engine, ScriptVariable& result, int16_t& a, int16_t& b) {
  int32_t first = 0, second = 0;
  if (!NextOpenParen(engine) || !NextStr(engine, *result.text) || !NextComma(engine) || !NextLong(engine, first) ||
      !NextComma(engine) || !NextLong(engine, second) || !NextCloseParen(engine))
    return false;
  a = Low16(first);
  b = Low16(second);
  return true;
}

void Copy(ScriptEngine& engine, ScriptVariable& result) {
  int16_t index = 0, count = 0;
  if (!ReadTextAndTwoNumbers(engine, result, index, count)) return;
  const ShortString s = *result.text;
  if (index < 1) index = 1;
  if (count < 0) count = 0;
  std::string_view part;
  if (index <= s.Length()) part = s.view().substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  SetStr(result, std::string(part));
}

void Delete(ScriptEngine& engine, ScriptVariable& result) {
  int16_t index = 0, count = 0;
  if (!ReadTextAndTwoNumbers(engine, result, index, count)) return;
  ShortString& s = *result.text;
  if (count > 255) count = 255;
  if (count > 0 && index > 0 && index <= 255 && index <= s.Length()) {
    std::string text = s.str();
    text.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    s.Assign(text);
  }
  result.type = ScriptValueType::STR;
}

void Insert(ScriptEngine& engine, ScriptVariable& result) {
  ShortString source;
  int32_t index32 = 0;
  if (!NextOpenParen(engine) || !NextStr(engine, source) || !NextComma(engine) || !NextStr(engine, *result.text) ||
      !NextComma(engine) || !NextLong(engine, index32) || !NextCloseParen(engine))
    return;
  ShortString& s = *result.text;
  int index = Low16(index32);
  if (index < 1) index = 1;
  if (index > s.Length()) index = s.Length() + 1;
  std::string text = s.str();
  text.insert(static_cast<size_t>(index - 1), source.view());
  s.Assign(text);  // cut after 255 characters
  result.type = ScriptValueType::STR;
}

void Pos(ScriptEngine& engine, ScriptVariable& result) {
  ShortString sub, s;
  if (!NextOpenParen(engine) || !NextStr(engine, sub) || !NextComma(engine) || !NextStr(engine, s) ||
      !NextCloseParen(engine))
    return;
  const size_t at = sub.Empty() ? std::string_view::npos : s.view().find(sub.view());
  SetByte(result, at == std::string_view::npos ? 0 : static_cast<uint8_t>(at + 1));
}

void Length(ScriptEngine& engine, ScriptVariable& result) {
  ShortString s;
  if (!NextOpenParen(engine) || !NextStr(engine, s) || !NextCloseParen(engine)) return;
  SetByte(result, s.Length());
}

// (any x [, LONG width [, LONG decimals]]): numbers and BOOL as text.
void Str(ScriptEngine& engine, ScriptVariable& result) {
  if (!NextOpenParen(engine) || !NextAny(engine, result)) return;
  if (result.type == ScriptValueType::BOOL) {
    const bool b = BoolOf(result);
    if (NextCloseParen(engine)) SetStr(result, b ? "TRUE" : "FALSE");
    return;
  }
  if (result.type != ScriptValueType::REAL) {
    ReportError(engine, kErrWrongType);
    return;
  }
  const double x = RealOf(result);
  int32_t width = 0, decimals = 0;
  ListGoesOn next = NextCommaOrClose(engine);
  if (next == ListGoesOn::Comma) {
    if (!NextLong(engine, width)) return;
    next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Comma) {
      if (!NextLong(engine, decimals) || !NextCloseParen(engine)) return;
      next = ListGoesOn::Close;
    }
  }
  if (next == ListGoesOn::Failed) return;
  SetStr(result, FormatNumberText(x, Low16(width), Low16(decimals)).view());
}

// (STR s, name v): v, an integer variable, gets 0 or the error position.
void Val(ScriptEngine& engine, ScriptVariable& result) {
  ShortString s, name;
  if (!NextOpenParen(engine) || !NextStr(engine, s) || !NextComma(engine)) return;
  NextToken(engine, name);
  ScriptVariable* v = FindIntegerVariable(engine, name);
  if (!v || !NextCloseParen(engine)) return;
  double value = 0;
  const int32_t position = ParseNumberText(s, value);
  // The position is a 32-bit number; the variable keeps the bits its type holds.
  switch (v->type) {
    case ScriptValueType::BYTE: SetByte(*v, static_cast<uint8_t>(position)); break;
    case ScriptValueType::SHORT: SetShort(*v, static_cast<int8_t>(position)); break;
    case ScriptValueType::WORD: SetWord(*v, static_cast<uint16_t>(position)); break;
    case ScriptValueType::INT: SetInt(*v, static_cast<int16_t>(position)); break;
    default: SetLong(*v, position); break;
  }
  SetRealResult(engine, result, value);
}

const FunctionEntry kStringFunctions[] = {
    {"CONCAT", Concat}, {"COPY", Copy},     {"DELETE", Delete}, {"INSERT", Insert},
    {"POS", Pos},       {"LENGTH", Length}, {"STR", Str},       {"VAL", Val},
};

}  // namespace

bool RegisterStringFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kStringFunctions); }

}  // namespace script
