// Conversions of a value cell (a variable or a call's result) between types.
#pragma once

#include <cstdint>

#include "script/value_types.h"

namespace script {

struct ScriptEngine;

// BYTE, WORD zero-extended, SHORT, INT sign-extended, LONG as is; other types
// fail silently.
bool IntegerValue(const ScriptVariable& cell, int32_t& value);
// As IntegerValue, and an integral REAL within 32 bits; anything else is error 7.
bool LongValue(ScriptEngine& engine, const ScriptVariable& cell, int32_t& value);
// REAL as is, integer types exactly; other types fail silently.
bool RealValue(const ScriptVariable& cell, double& value);
// As RealValue, reporting error 7 on failure.
bool RealValue(ScriptEngine& engine, const ScriptVariable& cell, double& value);
// CHAR becomes a one-character STR (in the cell's text buffer), the integer
// types become REAL; BOOL, REAL and STR are left alone.
void NormaliseValue(ScriptVariable& cell);

}  // namespace script
