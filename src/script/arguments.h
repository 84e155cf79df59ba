// Token tests and the typed argument readers through which every statement,
// built-in function and extension command reads its arguments. A reader
// takes a token already read with NextToken: a function name is called on
// the spot, a name is a variable, anything else a literal of the reader's
// kind. On failure one error has been reported and the reader returns false.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "script/value_types.h"

namespace script {

struct ScriptEngine;

bool IsOpenParen(const ShortString& token);
bool IsCloseParen(const ShortString& token);
bool IsComma(const ShortString& token);
bool IsEndOfLine(const ShortString& token);
bool ExpectOpenParen(ScriptEngine& engine, const ShortString& token);   // error 9
bool ExpectCloseParen(ScriptEngine& engine, const ShortString& token);  // error 10
bool ExpectComma(ScriptEngine& engine, const ShortString& token);       // error 11
bool ExpectEndOfLine(ScriptEngine& engine, const ShortString& token);   // error 8

// NextToken followed by the Expect test, the common pair in handlers.
bool NextOpenParen(ScriptEngine& engine);
bool NextCloseParen(ScriptEngine& engine);
bool NextComma(ScriptEngine& engine);
bool NextEndOfLine(ScriptEngine& engine);

// token may be the same object as the output text.
bool ReadBoolArg(ScriptEngine& engine, const ShortString& token, bool& value);
bool ReadStrArg(ScriptEngine& engine, const ShortString& token, ShortString& value);
bool ReadCharArg(ScriptEngine& engine, const ShortString& token, uint8_t& value);
bool ReadLongArg(ScriptEngine& engine, const ShortString& token, int32_t& value);
bool ReadByteArg(ScriptEngine& engine, const ShortString& token, uint8_t& value);
bool ReadShortArg(ScriptEngine& engine, const ShortString& token, int8_t& value);
bool ReadWordArg(ScriptEngine& engine, const ShortString& token, uint16_t& value);
bool ReadIntArg(ScriptEngine& engine, const ShortString& token, int16_t& value);
// The value is always exactly a REAL.
bool ReadRealArg(ScriptEngine& engine, const ShortString& token, double& value);
// Fills the caller's cell (its text buffer must be set; it may hold the
// token itself); afterwards the cell is BOOL, REAL or STR.
bool ReadAnyArg(ScriptEngine& engine, const ShortString& token, ScriptVariable& cell);

}  // namespace script
