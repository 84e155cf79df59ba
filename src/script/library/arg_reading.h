// Shorthands the library's handlers share: read the next token and hand it to
// one of the interpreter's argument readers, in one call.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "script/value_types.h"

namespace script {

struct ScriptEngine;

bool NextReal(ScriptEngine& engine, double& value);
bool NextLong(ScriptEngine& engine, int32_t& value);
bool NextWord(ScriptEngine& engine, uint16_t& value);
bool NextInt(ScriptEngine& engine, int16_t& value);
bool NextByte(ScriptEngine& engine, uint8_t& value);
bool NextChar(ScriptEngine& engine, uint8_t& value);
bool NextBool(ScriptEngine& engine, bool& value);
// The text is read into value, which also holds the token.
bool NextStr(ScriptEngine& engine, ShortString& value);
// Into the cell, whose text buffer holds the token.
bool NextAny(ScriptEngine& engine, ScriptVariable& cell);

// After an argument of a list that may go on: Comma, Close, or Failed once
// error 10 has been reported.
enum class ListGoesOn : uint8_t { Comma, Close, Failed };
ListGoesOn NextCommaOrClose(ScriptEngine& engine);

// Stores a REAL result; a value beyond the REAL range is error 7.
bool SetRealResult(ScriptEngine& engine, ScriptVariable& result, double x);

}  // namespace script
