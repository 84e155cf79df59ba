// The file statements FILECLOSE, FILERENAME, FILEERASE, FILESEEK and
// FILETRUNCATE; the dispatcher checks the end of the line after them.
#include "platform/machine.h"
#include "script/arguments.h"
#include "script/engine.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/library/script_files.h"

namespace script {

namespace {

// Keeps at most kScriptFileNameLength characters of a name, the same cut that FILEOPEN and
// FILECREAT apply, so a name given here matches the one a file was opened under.
ShortString FileName(const ShortString& name) { return ShortString(name.view().substr(0, kScriptFileNameLength)); }

// A handle that names no open script file does nothing and leaves nothing for IORESULT.
void FileClose(ScriptEngine& engine) {
  uint16_t h = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextCloseParen(engine)) return;
  ScriptFile* file = FindScriptFile(engine, h);
  if (!file) return;
  // The DOS handle is closed first, then the file leaves the engine's list, and only then is it
  // freed, since the removal still takes the pointer.
  CloseScriptFile(engine, *file);
  RemoveScriptFile(engine, file);
  FreeScriptFile(engine, file);
}

void FileRename(ScriptEngine& engine) {
  ShortString from, to;
  if (!NextOpenParen(engine) || !NextStr(engine, from) || !NextComma(engine) || !NextStr(engine, to) ||
      !NextCloseParen(engine))
    return;
  // A failed rename only leaves its DOS code for IORESULT; the script goes on.
  NoteIoResult(engine, engine.machine.dos.Rename(FileName(from), FileName(to)));
}

void FileErase(ScriptEngine& engine) {
  ShortString name;
  if (!NextOpenParen(engine) || !NextStr(engine, name) || !NextCloseParen(engine)) return;
  NoteIoResult(engine, engine.machine.dos.Delete(FileName(name)));
}

void FileSeek(ScriptEngine& engine) {
  uint16_t h = 0;
  int32_t position = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextComma(engine) || !NextLong(engine, position) ||
      !NextCloseParen(engine))
    return;
  ScriptFile* file = FindScriptFile(engine, h);
  if (!file) return;
  uint32_t now = 0;
  // The LONG is an offset from the start of the file; the new position reported in now is not
  // used.
  NoteIoResult(engine, engine.machine.dos.Seek(file->handle, position, pc::SeekOrigin::Start, now));
}

// Writing zero bytes cuts the file at its position.
void FileTruncate(ScriptEngine& engine) {
  uint16_t h = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextCloseParen(engine)) return;
  ScriptFile* file = FindScriptFile(engine, h);
  if (!file) return;
  uint16_t done = 0;
  // The cut falls at the current position, so a FILESEEK before this chooses where the file ends.
  NoteIoResult(engine, engine.machine.dos.Write(file->handle, nullptr, 0, done));
}

// Statements give no value; each entry's name is looked up by RegisterStatements.
const StatementEntry kFileStatements[] = {
    {"FILECLOSE", FileClose}, {"FILERENAME", FileRename}, {"FILEERASE", FileErase},
    {"FILESEEK", FileSeek},   {"FILETRUNCATE", FileTruncate},
};

}  // namespace

bool RegisterFileStatements(ScriptEngine& engine) { return RegisterStatements(engine, kFileStatements); }

}  // namespace script
