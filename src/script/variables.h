// The variable list: declaration, removal and lookup by exact name. Records
// and STR text buffers come from the DOS heap; running out is error 5.
#pragma once

#include "common/short_string.h"
#include "script/value_types.h"

namespace script {

struct ScriptEngine;

// Errors 3 (bad name), 4 (name in use) or 5 (no memory).
bool DeclareVariable(ScriptEngine& engine, const ShortString& name, ScriptValueType type);
// Error 6 when there is no such variable.
bool FreeVariable(ScriptEngine& engine, const ShortString& name);
// Frees every variable with its text buffer.
void FreeAllVariables(ScriptEngine& engine);

// The variable or nullptr after error 6.
ScriptVariable* FindVariable(ScriptEngine& engine, const ShortString& name);
// As FindVariable; error 7 (nullptr) when the type differs.
ScriptVariable* FindVariableOfType(ScriptEngine& engine, const ShortString& name, ScriptValueType type);
// As FindVariable; error 7 (nullptr) unless BYTE, SHORT, WORD, INT or LONG.
ScriptVariable* FindIntegerVariable(ScriptEngine& engine, const ShortString& name);
// Lookup without any report.
ScriptVariable* LookupVariable(ScriptEngine& engine, const ShortString& name);

// DEFBOOL .. DEFSTR: declares each following name until the end of the line.
void DeclareStatement(ScriptEngine& engine, ScriptValueType type);
// FREEVAR: removes each following name.
void FreeVarStatement(ScriptEngine& engine);

}  // namespace script
