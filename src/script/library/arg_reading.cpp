// Next-token-and-read shorthands over the interpreter's argument readers.
#include "script/library/arg_reading.h"

#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/lexer.h"

namespace script {

namespace {

template <typename T, typename Reader>
bool NextWith(ScriptEngine& engine, T& value, Reader read) {
  ShortString token;
  NextToken(engine, token);
  return read(engine, token, value);
}

}  // namespace

bool NextReal(ScriptEngine& engine, double& value) { return NextWith(engine, value, ReadRealArg); }
bool NextLong(ScriptEngine& engine, int32_t& value) { return NextWith(engine, value, ReadLongArg); }
bool NextWord(ScriptEngine& engine, uint16_t& value) { return NextWith(engine, value, ReadWordArg); }
bool NextInt(ScriptEngine& engine, int16_t& value) { return NextWith(engine, value, ReadIntArg); }
bool NextByte(ScriptEngine& engine, uint8_t& value) { return NextWith(engine, value, ReadByteArg); }
bool NextChar(ScriptEngine& engine, uint8_t& value) { return NextWith(engine, value, ReadCharArg); }
bool NextBool(ScriptEngine& engine, bool& value) { return NextWith(engine, value, ReadBoolArg); }

bool NextStr(ScriptEngine& engine, ShortString& value) {
  NextToken(engine, value);
  return ReadStrArg(engine, value, value);
}

bool NextAny(ScriptEngine& engine, ScriptVariable& cell) {
  NextToken(engine, *cell.text);
  return ReadAnyArg(engine, *cell.text, cell);
}

ListGoesOn NextCommaOrClose(ScriptEngine& engine) {
  ShortString& token = engine.testedToken;
  NextToken(engine, token);
  if (IsComma(token)) return ListGoesOn::Comma;
  return ExpectCloseParen(engine, token) ? ListGoesOn::Close : ListGoesOn::Failed;
}

bool SetRealResult(ScriptEngine& engine, ScriptVariable& result, double x) {
  if (SetReal(result, x)) return true;
  ReportError(engine, kErrWrongType);
  return false;
}

}  // namespace script
