// Labels: defined by LABEL lines, found by GOTO and IF, searched for forward
// in the file when not yet known, and jumped to by seeking the script file.
#pragma once

#include "common/short_string.h"

namespace script {

struct ScriptEngine;
struct ScriptLabel;

// The label on the current line, created if new; errors 13, 14 or 5.
ScriptLabel* DefineLabel(ScriptEngine& engine, const ShortString& name);
// The known label, else a forward search that records every label on the way
// and leaves the reading position exactly as before; error 15 when absent.
ScriptLabel* FindLabel(ScriptEngine& engine, const ShortString& name);
// Reads the label's line so that the next step runs the line after it.
void JumpToLabel(ScriptEngine& engine, const ScriptLabel& label);
void FreeAllLabels(ScriptEngine& engine);

}  // namespace script
