// The STR... family: numbers as decimal and hexadecimal text, and the in-place
// edits of the text utility unit. An in-place function reads its first text
// straight into the result cell and edits it there.
#include "script/arguments.h"
#include "script/engine.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/library/text_utils.h"

namespace script {

namespace {

// ---- numbers as text ----------------------------------------------------

bool ReadOneLong(ScriptEngine& engine, int32_t& n) {
  return NextOpenParen(engine) && NextLong(engine, n) && NextCloseParen(engine);
}

void ResultText(ScriptVariable& result, const ShortString& text) { SetStr(result, text.view()); }

void StrPointer(ScriptEngine& engine, ScriptVariable& result) {
  int32_t n = 0;
  if (!ReadOneLong(engine, n)) return;
  ShortString s;
  AppendHexPointer(s, static_cast<uint32_t>(n));
  ResultText(result, s);
}

void StrInt(ScriptEngine& engine, ScriptVariable& result) {
  int32_t n = 0;
  if (!ReadOneLong(engine, n)) return;
  ShortString s;
  AppendDecimal(s, n);
  ResultText(result, s);
}

void StrIntO(ScriptEngine& engine, ScriptVariable& result) {
  int32_t n = 0;
  if (!ReadOneLong(engine, n)) return;
  ShortString s;
  AppendDecimalLetterO(s, n);
  ResultText(result, s);
}

void StrHexByte(ScriptEngine& engine, ScriptVariable& result) {
  uint8_t b = 0;
  if (!NextOpenParen(engine) || !NextByte(engine, b) || !NextCloseParen(engine)) return;
  ShortString s;
  AppendHexByte(s, b);
  ResultText(result, s);
}

void StrHexWord(ScriptEngine& engine, ScriptVariable& result) {
  uint16_t w = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, w) || !NextCloseParen(engine)) return;
  ShortString s;
  AppendHexWord(s, w);
  ResultText(result, s);
}

void StrHexLong(ScriptEngine& engine, ScriptVariable& result) {
  int32_t n = 0;
  if (!ReadOneLong(engine, n)) return;
  ShortString s;
  AppendHexLong(s, static_cast<uint32_t>(n));
  ResultText(result, s);
}

// (LONG n, INT width), written by one of the decimal appenders.
void NumberWidthText(ScriptEngine& engine, ScriptVariable& result, void (*append)(ShortString&, int32_t, int16_t)) {
  int32_t n = 0;
  int16_t width = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, n) || !NextComma(engine) || !NextInt(engine, width) ||
      !NextCloseParen(engine))
    return;
  ShortString s;
  append(s, n, width);
  ResultText(result, s);
}

void StrWidthInt(ScriptEngine& e, ScriptVariable& r) { NumberWidthText(e, r, AppendDecimalWidth); }
void StrZeroInt(ScriptEngine& e, ScriptVariable& r) { NumberWidthText(e, r, AppendDecimalZeros); }
void StrOInt(ScriptEngine& e, ScriptVariable& r) { NumberWidthText(e, r, AppendDecimalWidthLetterO); }

// (LONG n, CHAR fill, INT width)
void StrXInt(ScriptEngine& engine, ScriptVariable& result) {
  int32_t n = 0;
  uint8_t fill = 0;
  int16_t width = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, n) || !NextComma(engine) || !NextChar(engine, fill) ||
      !NextComma(engine) || !NextInt(engine, width) || !NextCloseParen(engine))
    return;
  ShortString s;
  AppendDecimalFill(s, n, fill, width);
  ResultText(result, s);
}

// ---- in-place edits -------------------------------------------------------

// "(" and the first text, into the cell's buffer.
bool OpenWithText(ScriptEngine& engine, ScriptVariable& result) {
  return NextOpenParen(engine) && NextStr(engine, *result.text);
}

void Done(ScriptVariable& result) { result.type = ScriptValueType::STR; }

void OneTextEdit(ScriptEngine& engine, ScriptVariable& result, void (*edit)(ShortString&)) {
  if (!OpenWithText(engine, result) || !NextCloseParen(engine)) return;
  edit(*result.text);
  Done(result);
}

void StrUpcase(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, UpperCaseAscii); }
void StrNorm(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, StripAccents); }
void StrPlaneLeft(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, TrimLeadingBlanks); }
void StrPlaneRight(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, TrimTrailingBlanks); }
void StrPlane(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, TrimBlanks); }
void StrOneSpace(ScriptEngine& e, ScriptVariable& r) { OneTextEdit(e, r, CollapseBlanks); }

void StrComp(ScriptEngine& engine, ScriptVariable& result) {
  ShortString a, b;
  bool exact = false;
  if (!NextOpenParen(engine) || !NextStr(engine, a) || !NextComma(engine) || !NextStr(engine, b) ||
      !NextComma(engine) || !NextBool(engine, exact) || !NextCloseParen(engine))
    return;
  SetInt(result, static_cast<int16_t>(CompareText(a, b, exact)));
}

void StrDelChar(ScriptEngine& engine, ScriptVariable& result) {
  uint8_t c = 0;
  if (!OpenWithText(engine, result) || !NextComma(engine) || !NextChar(engine, c) || !NextCloseParen(engine)) return;
  DeleteCharAll(*result.text, c);
  Done(result);
}

// _STRCHGCHAR(STR s, INT start, INT count, CHAR from, CHAR to)
void StrChgCharRange(ScriptEngine& engine, ScriptVariable& result) {
  int16_t start = 0, count = 0;
  uint8_t from = 0, to = 0;
  if (!OpenWithText(engine, result) || !NextComma(engine) || !NextInt(engine, start) || !NextComma(engine) ||
      !NextInt(engine, count) || !NextComma(engine) || !NextChar(engine, from) || !NextComma(engine) ||
      !NextChar(engine, to) || !NextCloseParen(engine))
    return;
  ReplaceCharInRange(*result.text, start, count, from, to);
  Done(result);
}

void StrChgChar(ScriptEngine& engine, ScriptVariable& result) {
  uint8_t from = 0, to = 0;
  if (!OpenWithText(engine, result) || !NextComma(engine) || !NextChar(engine, from) || !NextComma(engine) ||
      !NextChar(engine, to) || !NextCloseParen(engine))
    return;
  ReplaceCharAll(*result.text, from, to);
  Done(result);
}

void StrTrunc(ScriptEngine& engine, ScriptVariable& result) {
  int16_t n = 0;
  if (!OpenWithText(engine, result) || !NextComma(engine) || !NextInt(engine, n) || !NextCloseParen(engine)) return;
  TruncateText(*result.text, n);
  Done(result);
}

// STRINSERT(STR s, STR t, INT p): t into s.
void StrInsert(ScriptEngine& engine, ScriptVariable& result) {
  ShortString t;
  int16_t p = 0;
  if (!OpenWithText(engine, result) || !NextComma(engine) || !NextStr(engine, t) || !NextComma(engine) ||
      !NextInt(engine, p) || !NextCloseParen(engine))
    return;
  InsertTextAt(*result.text, t, p);
  Done(result);
}

// (STR s, INT p, INT count [, CHAR c]) for STRINSCHAR, STRDEL, STRFILL.
bool ReadPositionCount(ScriptEngine& engine, ScriptVariable& result, int16_t& p, int16_t& count) {
  return OpenWithText(engine, result) && NextComma(engine) && NextInt(engine, p) && NextComma(engine) &&
         NextInt(engine, count);
}

void StrInsChar(ScriptEngine& engine, ScriptVariable& result) {
  int16_t p = 0, count = 0;
  uint8_t c = 0;
  if (!ReadPositionCount(engine, result, p, count) || !NextComma(engine) || !NextChar(engine, c) ||
      !NextCloseParen(engine))
    return;
  InsertRepeatedChar(*result.text, p, count, c);
  Done(result);
}

void StrDel(ScriptEngine& engine, ScriptVariable& result) {
  int16_t p = 0, count = 0;
  if (!ReadPositionCount(engine, result, p, count) || !NextCloseParen(engine)) return;
  DeleteTextRange(*result.text, p, count);
  Done(result);
}

void StrFill(ScriptEngine& engine, ScriptVariable& result) {
  int16_t p = 0, count = 0;
  uint8_t c = 0;
  if (!ReadPositionCount(engine, result, p, count) || !NextComma(engine) || !NextChar(engine, c) ||
      !NextCloseParen(engine))
    return;
  FillTextRange(*result.text, p, count, c);
  Done(result);
}

// STRPOSCHAR(STR s, INT p, CHAR c): WORD.
void StrPosChar(ScriptEngine& engine, ScriptVariable& result) {
  ShortString s;
  int16_t p = 0;
  uint8_t c = 0;
  if (!NextOpenParen(engine) || !NextStr(engine, s) || !NextComma(engine) || !NextInt(engine, p) ||
      !NextComma(engine) || !NextChar(engine, c) || !NextCloseParen(engine))
    return;
  SetWord(result, static_cast<uint16_t>(FindCharFrom(s, p, c)));
}

const FunctionEntry kTextFunctions[] = {
    {"STRPOINTER", StrPointer},
    {"STRINT", StrInt},
    {"STRHEXBYTE", StrHexByte},
    {"STRHEXWORD", StrHexWord},
    {"STRHEXLONG", StrHexLong},
    {"STR_INT", StrWidthInt},
    {"STRXINT", StrXInt},
    {"STR0INT", StrZeroInt},
    {"STROINT", StrOInt},
    {"STRINTO", StrIntO},
    {"STRUPCASE", StrUpcase},
    {"STRCOMP", StrComp},
    {"STRNORM", StrNorm},
    {"STRPLANELEFT", StrPlaneLeft},
    {"STRPLANERIGHT", StrPlaneRight},
    {"STRPLANE", StrPlane},
    {"STRDELCHAR", StrDelChar},
    {"_STRCHGCHAR", StrChgCharRange},
    {"STRCHGCHAR", StrChgChar},
    {"STRTRUNC", StrTrunc},
    {"STRINSERT", StrInsert},
    {"STRINSCHAR", StrInsChar},
    {"STRDEL", StrDel},
    {"STRFILL", StrFill},
    {"STRPOSCHAR", StrPosChar},
    {"STRONESPACE", StrOneSpace},
};

}  // namespace

bool RegisterTextFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kTextFunctions); }

}  // namespace script
