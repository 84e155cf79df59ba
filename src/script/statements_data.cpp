// Statements that work on variables: the assignment, the declarations,
// FREEVAR, INC, DEC and PRINT.
#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/lexer.h"
#include "script/real48.h"
#include "script/statements.h"
#include "script/statements_internal.h"
#include "script/values.h"
#include "script/variables.h"

namespace script {

void AssignmentStatement(ScriptEngine& engine, const ShortString& name) {
  ScriptVariable* v = FindVariable(engine, name);
  if (!v) return;
  ShortString token;
  NextToken(engine, token);
  if (!(token == "=")) {
    ReportError(engine, kErrSyntax);
    return;
  }
  NextToken(engine, token);
  // Each reader stores only on success, so a failed assignment leaves the variable as it was.
  switch (v->type) {
    case ScriptValueType::BOOL: {
      bool b = false;
      if (ReadBoolArg(engine, token, b)) SetBool(*v, b);
      return;
    }
    case ScriptValueType::CHAR: {
      uint8_t c = 0;
      if (ReadCharArg(engine, token, c)) SetChar(*v, c);
      return;
    }
    case ScriptValueType::BYTE: {
      uint8_t x = 0;
      if (ReadByteArg(engine, token, x)) SetByte(*v, x);
      return;
    }
    case ScriptValueType::SHORT: {
      int8_t x = 0;
      if (ReadShortArg(engine, token, x)) SetShort(*v, x);
      return;
    }
    case ScriptValueType::WORD: {
      uint16_t x = 0;
      if (ReadWordArg(engine, token, x)) SetWord(*v, x);
      return;
    }
    case ScriptValueType::INT: {
      int16_t x = 0;
      if (ReadIntArg(engine, token, x)) SetInt(*v, x);
      return;
    }
    case ScriptValueType::LONG: {
      int32_t x = 0;
      if (ReadLongArg(engine, token, x)) SetLong(*v, x);
      return;
    }
    case ScriptValueType::REAL: {
      double x = 0;
      if (ReadRealArg(engine, token, x)) SetReal(*v, x);
      return;
    }
    case ScriptValueType::STR:
      if (!v->text) break;
      ReadStrArg(engine, token, *v->text);
      return;
  }
  ReportError(engine, kErrInternal);
}

namespace {

// INC and DEC: 32-bit arithmetic, stored back keeping the bits that fit the type.
void Step(ScriptEngine& engine, bool increment) {
  if (!NextOpenParen(engine)) return;
  ShortString& token = engine.statementToken;
  NextToken(engine, token);
  ScriptVariable* v = FindVariable(engine, token);
  if (!v) return;
  int32_t value = 0;
  if (!LongValue(engine, *v, value)) return;
  int32_t amount = 1;
  NextToken(engine, token);
  if (!IsCloseParen(token)) {
    if (!ExpectComma(engine, token)) return;
    NextToken(engine, token);
    if (!ReadLongArg(engine, token, amount)) return;
    if (!NextCloseParen(engine) || !NextEndOfLine(engine)) return;
  }
  const uint32_t result = increment ? static_cast<uint32_t>(value) + static_cast<uint32_t>(amount)
                                    : static_cast<uint32_t>(value) - static_cast<uint32_t>(amount);
  switch (v->type) {
    case ScriptValueType::BYTE:
    case ScriptValueType::SHORT:
      v->value[0] = static_cast<uint8_t>(result);
      break;
    case ScriptValueType::WORD:
    case ScriptValueType::INT:
      v->value[0] = static_cast<uint8_t>(result);
      v->value[1] = static_cast<uint8_t>(result >> 8);
      break;
    case ScriptValueType::LONG:
      SetLong(*v, static_cast<int32_t>(result));
      break;
    case ScriptValueType::REAL:  // an integral REAL stays a REAL
      SetReal(*v, static_cast<int32_t>(result));
      break;
    default:
      ReportError(engine, kErrInternal);
      break;
  }
}

}  // namespace

void IncStatement(ScriptEngine& engine) { Step(engine, true); }
void DecStatement(ScriptEngine& engine) { Step(engine, false); }

void PrintStatement(ScriptEngine& engine) {
  ShortString token;
  NextToken(engine, token);
  if (token.Empty()) {
    if (engine.OutputLine) engine.OutputLine(ShortString());
    return;
  }
  if (!ExpectOpenParen(engine, token)) return;
  ShortString line;
  ShortString text;
  do {
    NextToken(engine, token);
    if (!ReadStrArg(engine, token, text)) return;
    line.Append(text);  // cut at 255 characters
    NextToken(engine, token);
  } while (IsComma(token));
  if (!ExpectCloseParen(engine, token) || !NextEndOfLine(engine)) return;
  if (engine.OutputLine) engine.OutputLine(line);
}

}  // namespace script
