// DOS services of the virtual PC: files with DOS error codes and DOS naming
// (backslashes, drive letters, names matched without regard to case), the
// memory allocator, the environment and PATH search, the program's own path,
// date and time of day, child programs and standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/short_string.h"
#include "platform/dos_errors.h"
#include "platform/dos_heap.h"

namespace pc {

class Machine;

enum class FileAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class SeekOrigin : uint8_t { Start = 0, Current = 1, End = 2 };

struct DosDate {
  uint16_t year;
  uint8_t month;      // 1-12
  uint8_t day;        // 1-31
  uint8_t dayOfWeek;  // 0 Sunday - 6 Saturday
};

struct DosTime {
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t hundredths;
};

class Dos {
 public:
  static constexpr uint16_t kStdIn = 0;
  static constexpr uint16_t kStdOut = 1;
  static constexpr uint16_t kStdErr = 2;

  explicit Dos(Machine& machine);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  DosHeap heap;

  // --- files: each returns a DOS error code, 0 on success ---------------
  uint16_t Open(const ShortString& name, FileAccess access, uint16_t& handle);
  // Creates the file, or empties it when it exists; opened for reading and writing.
  uint16_t Create(const ShortString& name, uint16_t& handle);
  // Opens an existing file for writing as a DOS text file is appended to:
  // at its end, or at the first Ctrl-Z of its last 128 bytes (cut there).
  uint16_t Append(const ShortString& name, uint16_t& handle);
  uint16_t Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);
  // Writing 0 bytes cuts the file at the current position, as DOS does.
  // Handles 1 and 2 take CP437 text and show it in the host's encoding.
  uint16_t Write(uint16_t handle, const void* data, uint16_t count, uint16_t& done);
  uint16_t Seek(uint16_t handle, int32_t offset, SeekOrigin origin, uint32_t& position);
  uint16_t FileSize(uint16_t handle, uint32_t& size);
  uint16_t Close(uint16_t handle);
  uint16_t Rename(const ShortString& from, const ShortString& to);
  // A save that a kill or a full disk never leaves cut: a new file beside
  // `name`, under a name of its own, that CommitBeside puts in the place of
  // `name` once it is complete (the old file stays whole until then) and
  // DropBeside removes. A FIFO or a device of that name is opened in place,
  // as Create does, and the two only close it.
  uint16_t CreateBeside(const ShortString& name, uint16_t& handle);
  uint16_t CommitBeside(uint16_t handle);
  void DropBeside(uint16_t handle);
  // At the program's end, whatever way it ends (a signal skips the
  // destructors): every file CreateBeside made that was neither committed
  // nor dropped is removed; the files they were to replace stay intact.
  void DropAllBeside();
  // A plain file on disk (not a FIFO, a device or a socket).
  bool IsRegularFile(uint16_t handle) const;
  uint16_t Delete(const ShortString& name);

  // The host path a DOS file name designates: CP437 becomes UTF-8, backslashes
  // become slashes, a drive letter is dropped, and a name that does not exist
  // exactly is matched without regard to case, component by component.
  std::string HostPath(std::string_view dosName) const;

  // --- process ------------------------------------------------------------
  ShortString ProgramPath() const { return programPath_; }
  void SetProgramPath(const ShortString& path) { programPath_ = path; }
  // The whole value: a host PATH often runs past 255 characters.
  std::string GetEnv(std::string_view name) const;
  // The first place the file opens from: as given, then in each directory of
  // the list (separated by ':' as the host's PATH is, ';' accepted too).
  // Empty when none.
  ShortString FileSearch(const ShortString& name, std::string_view directories) const;
  ShortString FileSearch(const ShortString& name, const ShortString& directories) const {
    return FileSearch(name, directories.view());
  }
  // The full path of a name, relative to the current directory.
  ShortString FullPath(const ShortString& name) const;

  // Date and time of day: the host's local time; with a virtual clock, the
  // time set by SetTimeOfDay plus the virtual time elapsed since.
  DosDate GetDate() const;
  DosTime GetTime() const;
  void SetTimeOfDay(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

  // Runs a child program without a shell, its name taken literally (no PATH
  // search): the command tail is split into arguments as a DOS C run-time
  // does (SplitCommandTail). The terminal is handed over and taken back. Returns
  // the DOS error of the start (2 not found, 5 not executable, 8 ...), and the
  // child's exit code when it ran.
  uint16_t Exec(const ShortString& program, const ShortString& commandTail, uint16_t& exitCode);

  // The errno of the first write to standard output or error that failed
  // (a full disk, a closed pipe), 0 while none did.
  int StdoutError() const { return stdoutError_; }

  // Standard output: CP437 text shown in the host's encoding; on a terminal,
  // control bytes other than LF show as their CP437 glyphs (as on the PC's
  // screen) instead of acting on the terminal; into a file or a pipe they
  // stay bytes.
  void WriteStdout(std::string_view cp437);
  void WriteStdoutLine(std::string_view cp437);

 private:
  struct OpenFile {
    OpenFile() = default;
    OpenFile(int f, FileAccess a) : fd(f), access(a) {}
    int fd = -1;
    FileAccess access = FileAccess::Read;
    std::string besidePath;  // CreateBeside: the new file's own path...
    std::string targetPath;  // ...and the one it is to replace
  };
  static constexpr uint16_t kMaxHandles = 20;
  int64_t WallSeconds() const;

  // The last directory listed for a case-blind match, lower-cased name to
  // name, trusted while the directory's change time stays the one seen (and
  // kept up to date through this program's own creates, renames, deletes).
  struct CaseIndex {
    bool valid = false;
    std::string dir;
    int64_t changedNs = 0;
    std::unordered_map<std::string, std::string> names;
  };
  std::string MatchCase(const std::string& dir, const std::string& want) const;
  void NoteEntry(const std::string& path, int64_t dirChangedBefore, bool added) const;

  Machine& machine_;
  int stdoutError_ = 0;
  mutable CaseIndex caseIndex_;
  std::vector<OpenFile> files_;
  ShortString programPath_;
  int64_t timeBase_ = 0;  // virtual clock: local wall-clock seconds at clock zero
  bool timeBaseSet_ = false;
};

}  // namespace pc
