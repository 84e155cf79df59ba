// The interpreter's own statements, registered into the statement table by
// RegisterCoreStatements; the file statements come from the library.
#pragma once

#include "common/short_string.h"

namespace script {

struct ScriptEngine;

void RegisterCoreStatements(ScriptEngine& engine);

// name = value, on a line whose first token is the name.
void AssignmentStatement(ScriptEngine& engine, const ShortString& name);

}  // namespace script
