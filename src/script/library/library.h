// The ZUMAK function library: one registration per family, and RegisterLibrary
// that installs every built-in function, the file statements and the clean-up
// of script files into an engine.
#pragma once

namespace script {

struct ScriptEngine;

// Each returns false when a name of its table is unknown to the interpreter.
bool RegisterArithmeticFunctions(ScriptEngine& engine);
bool RegisterLogicFunctions(ScriptEngine& engine);
bool RegisterComparisonFunctions(ScriptEngine& engine);
bool RegisterMathFunctions(ScriptEngine& engine);
bool RegisterStringFunctions(ScriptEngine& engine);
bool RegisterTextFunctions(ScriptEngine& engine);
bool RegisterDateFunctions(ScriptEngine& engine);
bool RegisterCharacterFunctions(ScriptEngine& engine);
bool RegisterFileFunctions(ScriptEngine& engine);
bool RegisterFileStatements(ScriptEngine& engine);

// All of the above, and CloseAllScriptFiles as the engine's clean-up of
// script files. Run once after the engine is built.
bool RegisterLibrary(ScriptEngine& engine);

}  // namespace script
