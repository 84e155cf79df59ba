// The statement and function-name tables, shared by the lexer's lookups, the
// name rule and the registration of handlers.
#include "script/reserved_words.h"

#include <iterator>

#include "common/word_index.h"
#include "script/engine.h"

namespace script {

namespace {

constexpr std::string_view kStatements[kStatementCount] = {
    "PRINT",   "IF",      "DEFBOOL", "DEFCHAR",   "DEFBYTE",  "DEFSHORT",   "DEFWORD", "DEFINT",
    "DEFLONG", "DEFREAL", "DEFSTR",  "FREEVAR",   "LABEL",    "GOTO",       "INC",     "DEC",
    "EXEC",    "DELAY",   "SOUND",   "NOSOUND",   "BEEP",     "RANDOMIZE",  "FILECLOSE",
    "FILERENAME", "FILEERASE", "FILESEEK", "FILETRUNCATE", "HALT", "END",
};

// Indexes 2..95 in this order.
constexpr std::string_view kFunctions[kLastFunctionIndex - kFirstFunctionIndex + 1] = {
    "ABS",          "ADD",          "SUB",         "MUL",          "DIV",        "MOD",
    "NOT",          "AND",          "OR",          "XOR",          "SHL",        "SHR",
    "FALSE",        "TRUE",         "EQUAL",       "LESS",         "ABOVE",      "LESSEQUAL",
    "ABOVEEQUAL",   "ARCTAN",       "CONCAT",      "COPY",         "COS",        "DELETE",
    "DOSERROR",     "EXP",          "FEXPAND",     "FRAC",         "HI",         "INSERT",
    "INT",          "LN",           "LO",          "TRUNC",        "ROUND",      "STR",
    "STRPOINTER",   "STRINT",       "STRHEXBYTE",  "STRHEXWORD",   "STRHEXLONG", "STR_INT",
    "STRXINT",      "STR0INT",      "STROINT",     "STRINTO",      "STRUPCASE",  "STRCOMP",
    "STRNORM",      "STRPLANELEFT", "STRPLANERIGHT", "STRPLANE",   "GETDATE",    "STRDATE",
    "STRTIME",      "STRDELCHAR",   "_STRCHGCHAR", "STRCHGCHAR",   "STRTRUNC",   "STRINSERT",
    "STRINSCHAR",   "STRDEL",       "STRFILL",     "STRPOSCHAR",   "STRONESPACE", "ALPHACHAR",
    "NUMCHAR",      "DELCTRLCHAR",  "VDTIBM",      "IBMVDT",       "DAYNUMBER",  "WEEKDAYNUMBER",
    "FILEOPEN",     "FILECREAT",    "FILECLOSE",   "FILEPOS",      "FILESIZE",   "IORESULT",
    "FILEREAD",     "FILEWRITE",    "FILEREADSTR", "FILEWRITESTR", "FILEEOF",    "FILEWRITELN",
    "FILEREADLN",   "PI",           "POS",         "RANDOM",       "SIN",        "LENGTH",
    "SQR",          "SQRT",         "VAL",         "ERROR",
};

static_assert(sizeof kFunctions / sizeof kFunctions[0] == 94);

}  // namespace

std::string_view StatementName(int number) {
  return number >= 1 && number <= kStatementCount ? kStatements[number - 1] : std::string_view();
}

std::string_view FunctionName(int index) {
  return index >= kFirstFunctionIndex && index <= kLastFunctionIndex ? kFunctions[index - kFirstFunctionIndex]
                                                                     : std::string_view();
}

namespace {

constexpr WordIndex<kStatementCount> kStatementIndex(kStatements);
constexpr WordIndex<std::size(kFunctions)> kFunctionIndex(kFunctions);

}  // namespace

uint8_t LookupStatement(std::string_view name) {
  return static_cast<uint8_t>(kStatementIndex.Find(kStatements, name));
}

uint8_t LookupBuiltinFunction(std::string_view name) {
  const int found = kFunctionIndex.Find(kFunctions, name);
  return found ? static_cast<uint8_t>(found - 1 + kFirstFunctionIndex) : 0;
}

uint16_t LookupFunction(ScriptEngine& engine, const ShortString& name) {
  if (const uint8_t index = LookupBuiltinFunction(name.view())) return index;
  const uint16_t extension = engine.ExtensionLookup ? engine.ExtensionLookup(name) : 0;
  if (extension == 0) return 0;
  engine.pendingExtensionIndex = extension;
  return fn::kExtension;
}

bool IsValidName(ScriptEngine& engine, const ShortString& name) {
  if (name.Empty() || name.Length() > kMaxNameLength) return false;
  for (int i = 1; i <= name.Length(); ++i) {
    const uint8_t c = name.At(i);
    const bool letter = (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 1)) return false;
  }
  return LookupStatement(name.view()) == 0 && LookupFunction(engine, name) == 0;
}

}  // namespace script
