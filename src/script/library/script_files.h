// The script file list: every file a script opened, by its DOS handle (the
// number the script uses), oldest first, freed when the script ends.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "platform/dos.h"

namespace script {

struct ScriptEngine;

constexpr int kScriptFileNameLength = 79;

struct ScriptFile {
  uint16_t handle = 0;
  pc::FileAccess access = pc::FileAccess::ReadWrite;
  ShortString name;  // at most its first 79 characters
  ScriptFile* next = nullptr;
};

// A record from the DOS heap, or nullptr when no memory is left.
ScriptFile* NewScriptFile(ScriptEngine& engine);
void FreeScriptFile(ScriptEngine& engine, ScriptFile* file);

void AddScriptFile(ScriptEngine& engine, ScriptFile* file);
// The first record with that handle; none stores 6 in lastIoError.
ScriptFile* FindScriptFile(ScriptEngine& engine, uint16_t number);
void RemoveScriptFile(ScriptEngine& engine, ScriptFile* file);
// Closes the file; handles 0 to 4 are standard devices and are only released.
// A failing close leaves its DOS code in lastIoError.
void CloseScriptFile(ScriptEngine& engine, ScriptFile& file);
// Closes and frees every file of the list, which ends empty.
void CloseAllScriptFiles(ScriptEngine& engine);

// Keeps a failing DOS code for IORESULT; returns true on success.
bool NoteIoResult(ScriptEngine& engine, uint16_t dosError);

}  // namespace script
