// The script file list and its records, allocated from the DOS heap.
#include "script/library/script_files.h"

#include <new>

#include "platform/machine.h"
#include "script/engine.h"

namespace script {

namespace {
constexpr uint16_t kLastStandardHandle = 4;
}

ScriptFile* NewScriptFile(ScriptEngine& engine) {
  void* block = engine.machine.dos.heap.Allocate(sizeof(ScriptFile));
  return block ? new (block) ScriptFile() : nullptr;
}

void FreeScriptFile(ScriptEngine& engine, ScriptFile* file) {
  if (!file) return;
  file->~ScriptFile();
  engine.machine.dos.heap.Free(file);
}

void AddScriptFile(ScriptEngine& engine, ScriptFile* file) {
  file->next = nullptr;
  ScriptFile** link = &engine.openFiles;
  while (*link) link = &(*link)->next;
  *link = file;
}

ScriptFile* FindScriptFile(ScriptEngine& engine, uint16_t number) {
  for (ScriptFile* f = engine.openFiles; f; f = f->next)
    if (f->handle == number) return f;
  engine.lastIoError = pc::dos_error::kInvalidHandle;
  return nullptr;
}

void RemoveScriptFile(ScriptEngine& engine, ScriptFile* file) {
  for (ScriptFile** link = &engine.openFiles; *link; link = &(*link)->next) {
    if (*link == file) {
      *link = file->next;
      file->next = nullptr;
      return;
    }
  }
}

void CloseScriptFile(ScriptEngine& engine, ScriptFile& file) {
  if (file.handle <= kLastStandardHandle) return;
  NoteIoResult(engine, engine.machine.dos.Close(file.handle));
}

void CloseAllScriptFiles(ScriptEngine& engine) {
  while (ScriptFile* file = engine.openFiles) {
    engine.openFiles = file->next;
    CloseScriptFile(engine, *file);
    FreeScriptFile(engine, file);
  }
}

bool NoteIoResult(ScriptEngine& engine, uint16_t dosError) {
  if (dosError == pc::dos_error::kNone) return true;
  engine.lastIoError = dosError;
  return false;
}

}  // namespace script
