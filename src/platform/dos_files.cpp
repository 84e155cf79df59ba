// DOS file services over POSIX descriptors, with DOS names and error codes.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/machine.h"

namespace pc {

uint16_t DosErrorFromErrno(int error, bool writing) {
  switch (error) {
    case 0: return dos_error::kNone;
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return dos_error::kAccessDenied;
    case EBADF: return dos_error::kInvalidHandle;
    case ENOMEM: return dos_error::kNotEnoughMemory;
    case EXDEV: return dos_error::kNotSameDevice;
    case EEXIST:
    case ENOTEMPTY: return dos_error::kFileExists;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return dos_error::kDiskWriteError;
    case EINVAL: return dos_error::kInvalidAccess;
    default: return writing ? dos_error::kWriteFault : dos_error::kReadFault;
  }
}

Dos::Dos(Machine& machine) : machine_(machine), files_(kMaxHandles) {
  for (int h = 0; h < 3; ++h) files_[h] = {h, h == 0 ? FileAccess::Read : FileAccess::Write};
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self);
  const std::string path = n > 0 ? HostNameToDos(std::string_view(self, static_cast<size_t>(n))) : std::string();
  if (!path.empty() && path.size() <= ShortString::kCapacity) programPath_ = ShortString(path);
}

Dos::~Dos() {
  for (size_t h = 3; h < files_.size(); ++h) {
    if (files_[h].fd < 0) continue;
    ::close(files_[h].fd);
    // A save that never ended leaves the old file, not a stray new one.
    if (!files_[h].besidePath.empty()) ::unlink(files_[h].besidePath.c_str());
  }
}

namespace {
bool PathExists(const std::string& p) {
  struct stat st{};
  return lstat(p.c_str(), &st) == 0;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The directory's last change in nanoseconds, -1 when it cannot be read.
int64_t DirChangedNs(const std::string& dir) {
  struct stat st{};
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// "a/b/c" -> "a/" and "c"; "c" -> "" and "c".
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// DOS tells a missing file (2) from a missing directory on the way to it (3);
// the host says ENOENT for both.
uint16_t OpenError(int error, const std::string& path, bool writing = false) {
  if (error != ENOENT) return DosErrorFromErrno(error, writing);
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return dos_error::kFileNotFound;
  struct stat st{};
  const std::string directory = path.substr(0, slash);
  if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dos_error::kPathNotFound;
  return dos_error::kFileNotFound;
}

// Opens for writing without waiting: a FIFO without a reader or a device
// waiting for carrier would block the open for ever. A FIFO is opened for
// writing alone: opened for reading too, the program would be its own
// reader, and what it wrote would be lost when it closed. Without a reader
// that open fails with ENXIO, which DOS knows as an access error.
int OpenForWriting(const std::string& path, int flags, FileAccess& access) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat st{};
  if ((flags & O_ACCMODE) != O_WRONLY && fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    ::close(fd);
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    access = FileAccess::Write;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int NoReaderAsDenied(int error) { return error == ENXIO ? EACCES : error; }

// A DOS text file opened for appending: writing starts at its end, or at the
// first end-of-file mark (Ctrl-Z) within its last 128 bytes, where the file
// is cut so the mark and what followed it no longer hide the new text.
constexpr uint8_t kCtrlZ = 0x1A;
constexpr off_t kAppendScan = 128;

bool SeekForAppend(int fd) {
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size < 0) return false;
  const off_t start = size > kAppendScan ? size - kAppendScan : 0;
  uint8_t tail[kAppendScan];
  const ssize_t n = pread(fd, tail, static_cast<size_t>(size - start), start);
  if (n < 0) return errno == EBADF;  // opened write-only: nothing to scan
  for (ssize_t i = 0; i < n; ++i) {
    if (tail[i] != kCtrlZ) continue;
    const off_t mark = start + i;
    return ftruncate(fd, mark) == 0 && lseek(fd, mark, SEEK_SET) == mark;
  }
  return true;
}
// A script's PRINT(#27'[31m') must not recolour the user's terminal: control
// bytes show as the PC showed them; LF still ends the line.
std::string Cp437ForTerminal(std::string_view text) {
  const bool utf8 = HostUsesUtf8();
  std::string out;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    out += utf8 ? Cp437ToUtf8(text.substr(0, lf), true) : Cp437ToAscii(text.substr(0, lf), true);
    if (lf == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(lf + 1);
  }
  return out;
}

}  // namespace

std::string Dos::HostPath(std::string_view dosName) const {
  std::string name = DosNameToHost(dosName);
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.erase(0, 2);
  if (name.empty() || PathExists(name)) return name;
  // Walk the components, matching each one that does not exist as written.
  std::string out = name[0] == '/' ? "/" : "";
  size_t pos = name[0] == '/' ? 1 : 0;
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(pos, slash - pos);
    if (!part.empty()) {
      std::string candidate = out + part;
      if (!PathExists(candidate) && part != "." && part != "..") candidate = out + MatchCase(out, part);
      out = candidate;
      if (slash < name.size()) out += '/';
    }
    pos = slash + 1;
  }
  return out;
}

// The entry of dir whose name equals want without regard to case, or want.
// Listing a directory at every call made 20,000 creates in one directory cost
// minutes: the listing is kept and refreshed only when the directory changed.
std::string Dos::MatchCase(const std::string& dir, const std::string& want) const {
  const int64_t changed = DirChangedNs(dir);
  if (changed < 0) return want;
  CaseIndex& index = caseIndex_;
  if (!index.valid || index.dir != dir || index.changedNs != changed) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return want;
    index.valid = true;
    index.dir = dir;
    index.changedNs = changed;
    index.names.clear();
    while (dirent* e = readdir(d)) index.names.emplace(Lower(e->d_name), e->d_name);
    closedir(d);
  }
  const auto it = index.names.find(Lower(want));
  return it == index.names.end() ? want : it->second;
}

// This program added or removed the entry: the index follows, when it was
// current just before.
void Dos::NoteEntry(const std::string& path, int64_t dirChangedBefore, bool added) const {
  std::string dir, base;
  SplitPath(path, dir, base);
  CaseIndex& index = caseIndex_;
  if (!index.valid || index.dir != dir) return;
  if (index.changedNs != dirChangedBefore) {
    index.valid = false;
    return;
  }
  if (added) index.names.emplace(Lower(base), base);
  else index.names.erase(Lower(base));
  index.changedNs = DirChangedNs(dir);
}

uint16_t Dos::Open(const ShortString& name, FileAccess access, uint16_t& handle) {
  machine_.SafePoint();
  uint16_t h = 0;
  while (h < files_.size() && files_[h].fd >= 0) ++h;
  if (h == files_.size()) return dos_error::kTooManyOpenFiles;
  const int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
  const std::string path = HostPath(name.view());
  if (path.empty()) return dos_error::kFileNotFound;
  // A FIFO without a writer or a device waiting for carrier would block the
  // open for ever: open without waiting, then read and write as usual.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenError(errno == ENXIO ? EACCES : errno, path);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return dos_error::kAccessDenied;
  }
  files_[h] = {fd, access};
  handle = h;
  return dos_error::kNone;
}

uint16_t Dos::Create(const ShortString& name, uint16_t& handle) {
  machine_.SafePoint();
  uint16_t h = 0;
  while (h < files_.size() && files_[h].fd >= 0) ++h;
  if (h == files_.size()) return dos_error::kTooManyOpenFiles;
  const std::string path = HostPath(name.view());
  if (path.empty()) return dos_error::kPathNotFound;
  std::string dir, base;
  SplitPath(path, dir, base);
  const int64_t before = DirChangedNs(dir);
  FileAccess access = FileAccess::ReadWrite;
  const int fd = OpenForWriting(path, O_RDWR | O_CREAT | O_TRUNC, access);
  if (fd < 0) return OpenError(NoReaderAsDenied(errno), path, true);
  NoteEntry(path, before, true);
  files_[h] = {fd, access};
  handle = h;
  return dos_error::kNone;
}

uint16_t Dos::CreateBeside(const ShortString& name, uint16_t& handle) {
  machine_.SafePoint();
  const std::string path = HostPath(name.view());
  if (path.empty()) return dos_error::kPathNotFound;
  struct stat old{};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return Create(name, handle);
  uint16_t h = 0;
  while (h < files_.size() && files_[h].fd >= 0) ++h;
  if (h == files_.size()) return dos_error::kTooManyOpenFiles;
  std::string dir, base;
  SplitPath(path, dir, base);
  // A hidden name of its own in the same directory: the rename that ends the
  // save then never crosses a file system.
  std::string beside = (dir.empty() ? std::string() : dir + "/") + "." + base + ".XXXXXX";
  const int fd = mkostemp(beside.data(), O_CLOEXEC);
  if (fd < 0) return OpenError(errno, path, true);
  // The new file gets the old one's permissions, or a new file's.
  mode_t mode = old.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  files_[h] = {fd, FileAccess::ReadWrite};
  files_[h].besidePath = beside;
  files_[h].targetPath = path;
  handle = h;
  return dos_error::kNone;
}

uint16_t Dos::CommitBeside(uint16_t handle) {
  machine_.SafePoint();
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  const OpenFile file = files_[handle];
  if (file.besidePath.empty()) return Close(handle);
  // On disk before it takes the old file's place.
  const bool synced = ::fsync(file.fd) == 0;
  const int syncError = errno;
  ::close(file.fd);
  files_[handle] = {};
  std::string dir, base;
  SplitPath(file.targetPath, dir, base);
  const int64_t before = DirChangedNs(dir);
  if (!synced || ::rename(file.besidePath.c_str(), file.targetPath.c_str()) != 0) {
    const int e = synced ? errno : syncError;
    ::unlink(file.besidePath.c_str());
    return DosErrorFromErrno(e);
  }
  NoteEntry(file.targetPath, before, true);
  return dos_error::kNone;
}

void Dos::DropBeside(uint16_t handle) {
  machine_.SafePoint();
  if (handle >= files_.size() || files_[handle].fd < 0) return;
  const std::string beside = files_[handle].besidePath;
  Close(handle);
  if (!beside.empty()) ::unlink(beside.c_str());
}

void Dos::DropAllBeside() {
  for (OpenFile& file : files_) {
    if (file.fd < 0 || file.besidePath.empty()) continue;
    ::close(file.fd);
    ::unlink(file.besidePath.c_str());
    file = {};
  }
}

uint16_t Dos::Append(const ShortString& name, uint16_t& handle) {
  machine_.SafePoint();
  uint16_t h = 0;
  while (h < files_.size() && files_[h].fd >= 0) ++h;
  if (h == files_.size()) return dos_error::kTooManyOpenFiles;
  const std::string path = HostPath(name.view());
  if (path.empty()) return dos_error::kFileNotFound;
  FileAccess access = FileAccess::Write;
  int fd = OpenForWriting(path, O_RDWR, access);
  if (fd < 0 && errno == EACCES) fd = OpenForWriting(path, O_WRONLY, access);  // may write, not read
  if (fd < 0) return OpenError(NoReaderAsDenied(errno), path, true);
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return dos_error::kAccessDenied;
  }
  if (S_ISREG(st.st_mode) && !SeekForAppend(fd)) {
    const uint16_t error = DosErrorFromErrno(errno, true);
    ::close(fd);
    return error;
  }
  files_[h] = {fd, FileAccess::Write};
  handle = h;
  return dos_error::kNone;
}

uint16_t Dos::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  machine_.SafePoint();
  done = 0;
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  if (files_[handle].access == FileAccess::Write) return dos_error::kAccessDenied;
  while (done < count) {
    const ssize_t n = ::read(files_[handle].fd, static_cast<uint8_t*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosErrorFromErrno(errno);
    if (n == 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return dos_error::kNone;
}

uint16_t Dos::Write(uint16_t handle, const void* data, uint16_t count, uint16_t& done) {
  machine_.SafePoint();
  done = 0;
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  if (files_[handle].access == FileAccess::Read) return dos_error::kAccessDenied;
  const int fd = files_[handle].fd;
  if (count == 0) {
    if (handle < 3) return dos_error::kNone;
    const off_t here = lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ftruncate(fd, here) != 0) return DosErrorFromErrno(errno, true);
    return dos_error::kNone;
  }
  std::string converted;
  const char* bytes = static_cast<const char*>(data);
  size_t size = count;
  if (handle == kStdOut || handle == kStdErr) {
    converted = isatty(fd) ? Cp437ForTerminal(std::string_view(bytes, count)) : Cp437ToHost(std::string_view(bytes, count));
    bytes = converted.data();
    size = converted.size();
  }
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = n < 0 ? errno : ENOSPC;
      if ((handle == kStdOut || handle == kStdErr) && stdoutError_ == 0) stdoutError_ = e;
      done = handle < 3 ? 0 : static_cast<uint16_t>(written);
      return DosErrorFromErrno(e, true);
    }
    written += static_cast<size_t>(n);
  }
  done = count;
  return dos_error::kNone;
}

uint16_t Dos::Seek(uint16_t handle, int32_t offset, SeekOrigin origin, uint32_t& position) {
  machine_.SafePoint();
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  const int whence = origin == SeekOrigin::Start ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  const off_t r = lseek(files_[handle].fd, offset, whence);
  if (r < 0) return DosErrorFromErrno(errno);
  position = static_cast<uint32_t>(r);
  return dos_error::kNone;
}

uint16_t Dos::FileSize(uint16_t handle, uint32_t& size) {
  machine_.SafePoint();
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  struct stat st{};
  if (fstat(files_[handle].fd, &st) != 0) return DosErrorFromErrno(errno);
  size = static_cast<uint32_t>(st.st_size);
  return dos_error::kNone;
}

uint16_t Dos::Close(uint16_t handle) {
  machine_.SafePoint();
  if (handle >= files_.size() || files_[handle].fd < 0) return dos_error::kInvalidHandle;
  if (handle >= 3) ::close(files_[handle].fd);
  files_[handle] = {};
  if (handle < 3) files_[handle] = {-1, FileAccess::Read};
  return dos_error::kNone;
}

bool Dos::IsRegularFile(uint16_t handle) const {
  struct stat st{};
  return handle < files_.size() && files_[handle].fd >= 0 && fstat(files_[handle].fd, &st) == 0 &&
         S_ISREG(st.st_mode);
}

uint16_t Dos::Rename(const ShortString& from, const ShortString& to) {
  machine_.SafePoint();
  const std::string src = HostPath(from.view());
  const std::string dst = HostPath(to.view());
  if (PathExists(dst) && dst != src) return dos_error::kAccessDenied;  // DOS never replaces
  caseIndex_.valid = false;  // two directories may change: listed again when needed
  if (::rename(src.c_str(), dst.c_str()) != 0) return DosErrorFromErrno(errno);
  return dos_error::kNone;
}

uint16_t Dos::Delete(const ShortString& name) {
  machine_.SafePoint();
  const std::string path = HostPath(name.view());
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dos_error::kAccessDenied;
  std::string dir, base;
  SplitPath(path, dir, base);
  const int64_t before = DirChangedNs(dir);
  if (::unlink(path.c_str()) != 0) return OpenError(errno, path);
  NoteEntry(path, before, false);
  return dos_error::kNone;
}

void Dos::WriteStdout(std::string_view cp437) {
  uint16_t done;
  while (!cp437.empty()) {
    const uint16_t n = static_cast<uint16_t>(std::min<size_t>(cp437.size(), 4096));
    Write(kStdOut, cp437.data(), n, done);
    cp437.remove_prefix(n);
  }
}

void Dos::WriteStdoutLine(std::string_view cp437) {
  WriteStdout(cp437);
  WriteStdout("\n");
}

}  // namespace pc
