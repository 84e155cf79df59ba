// Starting, stepping and stopping a script: one line per ScriptStep.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace script {

struct ScriptEngine;

// Opens the script; false (engine.openError holds the DOS code, 8 when the
// read block cannot be had) and nothing else changed when it cannot.
bool ScriptOpen(ScriptEngine& engine, const ShortString& fileName);
// Runs one line; false, doing nothing, once the script has finished.
bool ScriptStep(ScriptEngine& engine);
uint16_t ScriptNextLineNumber(const ScriptEngine& engine);
// Silences the speaker, frees variables, labels and script files, closes the script.
void ScriptClose(ScriptEngine& engine);
// Runs the current line.
void ExecuteLine(ScriptEngine& engine);

}  // namespace script
