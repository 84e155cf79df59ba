// The file functions: FILEOPEN, FILECREAT, FILEPOS, FILESIZE, FILEEOF, FILEREAD,
// FILEWRITE, FILEREADSTR, FILEWRITESTR, FILEWRITELN, FILEREADLN, IORESULT,
// DOSERROR and FEXPAND. Input and output failures never stop a script: they
// leave the DOS code for IORESULT and give the neutral result.
#include <cstring>

#include "platform/machine.h"
#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/library/script_files.h"

namespace script {

namespace {

constexpr uint16_t kTextAreaSize = 256;  // a text's count byte and its 255 characters
constexpr uint8_t kCr = 13, kLf = 10;

pc::Dos& DosOf(ScriptEngine& engine) { return engine.machine.dos; }

// A full disk makes a short write, which the count shows: it is no failure
// and leaves nothing for IORESULT. Other failures count 0, leave their code
// and set failed.
uint16_t WriteBytes(ScriptEngine& engine, const ScriptFile& file, const void* data, uint16_t count, bool& failed) {
  uint16_t done = 0;
  const uint16_t error = DosOf(engine).Write(file.handle, data, count, done);
  if (error == pc::dos_error::kDiskWriteError) return done;
  if (NoteIoResult(engine, error)) return done;
  failed = true;
  return 0;
}

// An empty name is the standard input (FILEOPEN) or output (FILECREAT).
void OpenOrCreate(ScriptEngine& engine, ScriptVariable& result, bool create) {
  ShortString& name = *result.text;
  if (!NextOpenParen(engine) || !NextStr(engine, name) || !NextCloseParen(engine)) return;
  ScriptFile* file = NewScriptFile(engine);
  if (!file) {
    ReportError(engine, kErrNoMemory);
    return;
  }
  file->name.Assign(name.view().substr(0, kScriptFileNameLength));
  file->access = pc::FileAccess::ReadWrite;
  uint16_t handle = 0;
  uint16_t error = 0;
  if (file->name.Empty()) handle = create ? pc::Dos::kStdOut : pc::Dos::kStdIn;
  else if (create) error = DosOf(engine).Create(file->name, handle);
  else error = DosOf(engine).Open(file->name, pc::FileAccess::ReadWrite, handle);
  // Only this open decides, and it leaves nothing pending for IORESULT.
  engine.lastIoError = 0;
  if (error != 0) {
    FreeScriptFile(engine, file);
    SetWord(result, 0);
    return;
  }
  file->handle = handle;
  AddScriptFile(engine, file);
  SetWord(result, handle);
}

void FileOpen(ScriptEngine& e, ScriptVariable& r) { OpenOrCreate(e, r, false); }
void FileCreat(ScriptEngine& e, ScriptVariable& r) { OpenOrCreate(e, r, true); }

// (WORD h), then the file it names, if any.
bool ReadFileNumber(ScriptEngine& engine, ScriptFile*& file) {
  uint16_t h = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextCloseParen(engine)) return false;
  file = FindScriptFile(engine, h);
  return true;
}

bool Position(ScriptEngine& engine, const ScriptFile& file, uint32_t& position) {
  return NoteIoResult(engine, DosOf(engine).Seek(file.handle, 0, pc::SeekOrigin::Current, position));
}

void FilePos(ScriptEngine& engine, ScriptVariable& result) {
  ScriptFile* file = nullptr;
  if (!ReadFileNumber(engine, file)) return;
  uint32_t position = 0;
  if (!file || !Position(engine, *file, position)) position = 0;
  SetLong(result, static_cast<int32_t>(position));
}

void FileSize(ScriptEngine& engine, ScriptVariable& result) {
  ScriptFile* file = nullptr;
  if (!ReadFileNumber(engine, file)) return;
  uint32_t size = 0;
  if (!file || !NoteIoResult(engine, DosOf(engine).FileSize(file->handle, size))) size = 0;
  SetLong(result, static_cast<int32_t>(size));
}

void FileEof(ScriptEngine& engine, ScriptVariable& result) {
  ScriptFile* file = nullptr;
  if (!ReadFileNumber(engine, file)) return;
  uint32_t position = 0, size = 0;
  const bool atEnd = file && Position(engine, *file, position) &&
                     NoteIoResult(engine, DosOf(engine).FileSize(file->handle, size)) && position >= size;
  SetBool(result, atEnd);
}

void IoResult(ScriptEngine& engine, ScriptVariable& result) {
  SetWord(result, engine.lastIoError);
  engine.lastIoError = 0;
}

void DosError(ScriptEngine& engine, ScriptVariable& result) { SetWord(result, engine.lastExecError); }

// (WORD h, any v [, WORD n]): the value's storage form, at most n bytes.
void Transfer(ScriptEngine& engine, ScriptVariable& result, bool write) {
  uint16_t h = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextComma(engine) || !NextAny(engine, result)) return;
  const uint16_t size = TypeSize(result.type);
  uint16_t n = size;
  const ListGoesOn next = NextCommaOrClose(engine);
  if (next == ListGoesOn::Failed) return;
  if (next == ListGoesOn::Comma) {
    if (!NextWord(engine, n) || !NextCloseParen(engine)) return;
    if (n > size) n = size;
  }
  uint8_t area[kTextAreaSize] = {};
  if (result.type == ScriptValueType::STR) {
    area[0] = result.text->Length();
    std::memcpy(area + 1, result.text->data(), result.text->Length());
  } else {
    std::memcpy(area, result.value, sizeof result.value);
  }
  ScriptFile* file = FindScriptFile(engine, h);
  uint16_t done = 0;
  bool failed = false;
  // Writing zero bytes would cut the file: a count of 0 transfers nothing.
  if (file && n > 0) {
    if (write) done = WriteBytes(engine, *file, area, n, failed);
    else if (!NoteIoResult(engine, DosOf(engine).Read(file->handle, area, n, done))) done = 0;
  }
  // The bytes FILEREAD brings in are counted only: its second argument is a value.
  SetWord(result, done);
}

void FileRead(ScriptEngine& e, ScriptVariable& r) { Transfer(e, r, false); }
void FileWrite(ScriptEngine& e, ScriptVariable& r) { Transfer(e, r, true); }

void FileReadStr(ScriptEngine& engine, ScriptVariable& result) {
  uint16_t h = 0, n = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextComma(engine) || !NextWord(engine, n) ||
      !NextCloseParen(engine))
    return;
  if (n > ShortString::kCapacity) n = ShortString::kCapacity;
  ScriptFile* file = FindScriptFile(engine, h);
  uint8_t bytes[ShortString::kCapacity];
  uint16_t done = 0;
  if (file && n > 0 && !NoteIoResult(engine, DosOf(engine).Read(file->handle, bytes, n, done))) done = 0;
  SetStr(result, std::string_view(reinterpret_cast<const char*>(bytes), done));
}

// (WORD h, STR s {, STR s}): the file is looked up right after the comma. A
// write that fails makes the whole call count 0, as a failed transfer does.
void WriteTexts(ScriptEngine& engine, ScriptVariable& result, bool lineEnd) {
  uint16_t h = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, h) || !NextComma(engine)) return;
  ScriptFile* file = FindScriptFile(engine, h);
  uint32_t total = 0;
  bool failed = false;
  for (;;) {
    ShortString s;
    if (!NextStr(engine, s)) return;
    if (file && !s.Empty()) total += WriteBytes(engine, *file, s.data(), s.Length(), failed);
    const ListGoesOn next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Failed) return;
    if (next == ListGoesOn::Close) break;
  }
  if (lineEnd && file) {
    static constexpr uint8_t kLineEnd[2] = {kCr, kLf};
    total += WriteBytes(engine, *file, kLineEnd, 2, failed);
  }
  SetWord(result, failed ? 0 : static_cast<uint16_t>(total));
}

void FileWriteStr(ScriptEngine& e, ScriptVariable& r) { WriteTexts(e, r, false); }
void FileWriteLn(ScriptEngine& e, ScriptVariable& r) { WriteTexts(e, r, true); }

// One byte from the file; false at the end of the file or on a failure,
// which also sets failed.
bool ReadByte(ScriptEngine& engine, const ScriptFile& file, uint8_t& b, bool& failed) {
  uint16_t done = 0;
  if (!NoteIoResult(engine, DosOf(engine).Read(file.handle, &b, 1, done))) failed = true;
  return !failed && done == 1;
}

// A line ends at CR LF, at a CR that ends the file, or at the end of the file;
// a lone LF is data. Past 255 bytes the byte that does not fit is lost. A read
// that fails gives the empty text, not the part of the line read before.
void FileReadLn(ScriptEngine& engine, ScriptVariable& result) {
  ScriptFile* file = nullptr;
  if (!ReadFileNumber(engine, file)) return;
  ShortString line;
  uint8_t b = 0;
  bool failed = false;
  while (file && ReadByte(engine, *file, b, failed)) {
    if (b == kCr) {
      uint8_t after = 0;
      if (!ReadByte(engine, *file, after, failed) || after == kLf) break;
      if (line.Full()) break;
      line.Append(kCr);
      b = after;
    }
    if (line.Full()) break;
    line.Append(b);
  }
  if (failed) line.Clear();
  SetStr(result, line.view());
}

void FExpand(ScriptEngine& engine, ScriptVariable& result) {
  if (!NextOpenParen(engine) || !NextStr(engine, *result.text) || !NextCloseParen(engine)) return;
  result.type = ScriptValueType::STR;
}

// FILECLOSE has no function: met where a value is read, the interpreter
// reports error 19 for a name without handler.
const FunctionEntry kFileFunctions[] = {
    {"FILEOPEN", FileOpen},         {"FILECREAT", FileCreat},     {"FILEPOS", FilePos},
    {"FILESIZE", FileSize},         {"IORESULT", IoResult},       {"FILEREAD", FileRead},
    {"FILEWRITE", FileWrite},       {"FILEREADSTR", FileReadStr}, {"FILEWRITESTR", FileWriteStr},
    {"FILEEOF", FileEof},           {"FILEWRITELN", FileWriteLn}, {"FILEREADLN", FileReadLn},
    {"DOSERROR", DosError},         {"FEXPAND", FExpand},
};

}  // namespace

bool RegisterFileFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kFileFunctions); }

}  // namespace script
