// Calling built-in functions and extension commands by index, and the
// registration of their handlers from {name, handler} tables: each family of
// functions keeps its own table in its own file and registers it once after
// the engine is built, e.g.
//   const FunctionEntry kMathFunctions[] = {{"ABS", Abs}, {"ADD", Add}};
//   RegisterFunctions(engine, kMathFunctions);
// A later registration of a name replaces the earlier handler. The library
// gathers its families in one RegisterLibrary(ScriptEngine&), called once
// after the engine is built (the zumak runner and the shell do).
#pragma once

#include <cstdint>
#include <span>

#include "script/engine.h"

namespace script {

struct FunctionEntry {
  const char* name;  // a name of the function-name table
  FunctionHandler handler;
};

struct StatementEntry {
  const char* keyword;  // a keyword of the statement table
  StatementHandler handler;
};

// False when a name is not in its table (the other entries are still installed).
bool RegisterFunctions(ScriptEngine& engine, std::span<const FunctionEntry> entries);
bool RegisterStatements(ScriptEngine& engine, std::span<const StatementEntry> entries);

// Presets the cell to WORD 0 and runs function index 1..95 on it (1: the
// pending extension command). An index without a handler, a cell without a
// text buffer or a refused extension is error 19; nesting deeper than
// kMaxCallDepth is error 5. True when no error is pending afterwards.
bool CallFunction(ScriptEngine& engine, uint16_t index, ScriptVariable& result);

// The handlers the interpreter provides itself: TRUE, FALSE and ERROR.
void RegisterCoreFunctions(ScriptEngine& engine);

}  // namespace script
