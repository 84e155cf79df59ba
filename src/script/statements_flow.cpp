// Control flow: LABEL, GOTO, IF and HALT/END.
#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/labels.h"
#include "script/lexer.h"
#include "script/statements_internal.h"

namespace script {

void LabelStatement(ScriptEngine& engine) {
  ShortString token;
  NextToken(engine, token);
  if (DefineLabel(engine, token)) NextEndOfLine(engine);
}

void GotoStatement(ScriptEngine& engine) {
  ShortString token;
  NextToken(engine, token);
  const ScriptLabel* label = FindLabel(engine, token);
  if (!label || !NextEndOfLine(engine)) return;
  JumpToLabel(engine, *label);
}

void IfStatement(ScriptEngine& engine) {
  ShortString& token = engine.statementToken;
  NextToken(engine, token);
  bool condition = false;
  if (!ReadBoolArg(engine, token, condition)) return;
  NextToken(engine, token);
  if (!(token == "THEN") && !(token == "GOTO")) {
    ReportError(engine, kErrThenOrGotoExpected);
    return;
  }
  NextToken(engine, token);
  // The label must exist even when the condition is false.
  const ScriptLabel* label = FindLabel(engine, token);
  if (!label || !NextEndOfLine(engine)) return;
  if (condition) JumpToLabel(engine, *label);
}

void HaltStatement(ScriptEngine& engine) {
  if (NextEndOfLine(engine)) engine.haltFlag = true;
}

}  // namespace script
