// The language's reserved words: the statement table (1..29), the function-name
// table (indexes 2..95, 1 for extension commands), their lookups and the rule
// for variable and label names.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"

namespace script {

struct ScriptEngine;

constexpr int kStatementCount = 29;
constexpr int kFirstFunctionIndex = 2;
constexpr int kLastFunctionIndex = 95;

// Statement numbers.
namespace stmt {
constexpr uint8_t kPrint = 1, kIf = 2, kDefBool = 3, kDefChar = 4, kDefByte = 5, kDefShort = 6,
                  kDefWord = 7, kDefInt = 8, kDefLong = 9, kDefReal = 10, kDefStr = 11, kFreeVar = 12,
                  kLabel = 13, kGoto = 14, kInc = 15, kDec = 16, kExec = 17, kDelay = 18, kSound = 19,
                  kNoSound = 20, kBeep = 21, kRandomize = 22, kFileClose = 23, kFileRename = 24,
                  kFileErase = 25, kFileSeek = 26, kFileTruncate = 27, kHalt = 28, kEnd = 29;
}

// Function indexes the interpreter itself needs; the rest are found by name.
namespace fn {
constexpr uint8_t kExtension = 1;
constexpr uint8_t kFalse = 14;
constexpr uint8_t kTrue = 15;
constexpr uint8_t kFileClose = 76;
constexpr uint8_t kError = 95;
}  // namespace fn

// The keyword of statement number 1..29, empty otherwise.
std::string_view StatementName(int number);
// The name of function index 2..95, empty otherwise.
std::string_view FunctionName(int index);

// 0..29: the number of the first equal keyword, 0 when none.
uint8_t LookupStatement(std::string_view name);
// The function-name table only (2..95, 0 when absent); no extension hook.
uint8_t LookupBuiltinFunction(std::string_view name);
// 2..95 for a built-in; else asks the ExtensionLookup hook, and a nonzero
// answer is kept as the pending extension index and gives 1; otherwise 0.
uint16_t LookupFunction(ScriptEngine& engine, const ShortString& name);
// Letters A-Z, '_' and digits (not first), at most 16 characters, and neither
// a statement, a function nor an extension command name.
bool IsValidName(ScriptEngine& engine, const ShortString& name);

}  // namespace script
