// Installs every family of the function library into an engine.
#include "script/library/library.h"

#include "script/engine.h"
#include "script/library/script_files.h"

namespace script {

// Each family is registered even after an earlier one fails, because the call stands before && ok;
// one false anywhere makes the whole result false.
bool RegisterLibrary(ScriptEngine& engine) {
  bool ok = RegisterArithmeticFunctions(engine);
  ok = RegisterLogicFunctions(engine) && ok;
  ok = RegisterComparisonFunctions(engine) && ok;
  ok = RegisterMathFunctions(engine) && ok;
  ok = RegisterStringFunctions(engine) && ok;
  ok = RegisterTextFunctions(engine) && ok;
  ok = RegisterDateFunctions(engine) && ok;
  ok = RegisterCharacterFunctions(engine) && ok;
  ok = RegisterFileFunctions(engine) && ok;
  ok = RegisterFileStatements(engine) && ok;
  engine.closeAllScriptFiles = CloseAllScriptFiles;
  return ok;
}

}  // namespace script
