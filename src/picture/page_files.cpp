// Writing each page to its file as the series ends it; a .vdt slice is
// written while its bytes come, so an endless stream keeps memory flat.
#include "picture/page_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace korvan {

namespace {

const char* Extension(PageFileKind kind) {
  switch (kind) {
    case PageFileKind::kPng: return ".png";
    case PageFileKind::kVdt: return ".vdt";
    case PageFileKind::kText: break;
  }
  return ".txt";
}

// Whether `name` is a page file name of this extension: "page-", three
// digits or more, the extension (earlier runs numbered on three).
bool IsPageName(std::string_view name, std::string_view extension) {
  constexpr std::string_view kPrefix = "page-";
  if (name.size() < kPrefix.size() + 3 + extension.size()) return false;
  if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - extension.size()) != extension)
    return false;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - extension.size());
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// The permissions a file made with open(..., 0666) would have.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

PageFiles::PageFiles(std::string directory, PageFileOptions options)
    : directory_(std::move(directory)), options_(std::move(options)) {}

PageFiles::~PageFiles() {
  if (slice_ >= 0) {
    ::close(slice_);
    ::unlink(temporary_.c_str());
  }
}

bool PageFiles::Fail(const std::string& what, const std::string& path) {
  error_ = what + " " + path + ": " + std::strerror(errno);
  return false;
}

bool PageFiles::Prepare() {
  struct stat st;
  if (::stat(directory_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return RemoveEarlierPages();
    errno = ENOTDIR;
    return Fail("cannot write into", directory_);
  }
  if (::mkdir(directory_.c_str(), 0777) != 0) return Fail("cannot make", directory_);
  return true;
}

// Page files of another kind, and whatever is not a regular file, stay.
bool PageFiles::RemoveEarlierPages() {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return Fail("cannot read", directory_);
  const std::string_view extension = Extension(options_.kind);
  bool ok = true;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsPageName(entry->d_name, extension)) continue;
    const std::string path = directory_ + "/" + entry->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) != 0) {
      ok = Fail("cannot remove", path);
      break;
    }
    ++removed_;
  }
  ::closedir(dir);
  return ok;
}

std::string PageFiles::NextName() const {
  char number[16];
  std::snprintf(number, sizeof(number), "%04d", written_ + 1);
  return directory_ + "/page-" + number + Extension(options_.kind);
}

int PageFiles::OpenTemporary() {
  std::string name = directory_ + "/.page-XXXXXX";
  // mkostemp creates with O_EXCL: a name planted in the way is an error,
  // never a link followed.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail("cannot write into", directory_);
    return -1;
  }
  static const mode_t mode = CreationMode();
  ::fchmod(fd, mode);
  temporary_ = std::move(name);
  return fd;
}

bool PageFiles::Commit(int fd, const std::string& path) {
  const bool closed = ::close(fd) == 0;
  const int error = errno;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    ::unlink(temporary_.c_str());
    error_ = "will not replace " + path + ": not a regular file";
    return false;
  }
  if (!closed) {
    ::unlink(temporary_.c_str());
    errno = error;
    return Fail("cannot write", path);
  }
  if (::rename(temporary_.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary_.c_str());
    errno = renameError;
    return Fail("cannot write", path);
  }
  return true;
}

bool PageFiles::WriteWhole(const std::string& path, const std::string& bytes) {
  const int fd = OpenTemporary();
  if (fd < 0) return false;
  if (!WriteAll(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary_.c_str());
    errno = error;
    return Fail("cannot write", path);
  }
  return Commit(fd, path);
}

bool PageFiles::Bytes(const uint8_t* data, size_t count) {
  if (options_.kind != PageFileKind::kVdt) return true;
  if (slice_ < 0 && (slice_ = OpenTemporary()) < 0) return false;
  if (!WriteAll(slice_, data, count)) return Fail("cannot write", NextName());
  return true;
}

bool PageFiles::PageEnded(const VideotexTerminal& t) {
  const std::string path = NextName();
  switch (options_.kind) {
    case PageFileKind::kVdt: {
      // A page without bytes (a stream with none) still has its empty slice.
      const int fd = slice_ >= 0 ? slice_ : OpenTemporary();
      slice_ = -1;
      if (fd < 0 || !Commit(fd, path)) return false;
      break;
    }
    case PageFileKind::kPng: {
      if (!dots_) dots_ = std::make_unique<PageDots>();
      DrawPage(t, *dots_);
      std::string png;
      if (!EncodePng(*dots_, options_.picture, png)) {
        error_ = "cannot draw " + path;
        return false;
      }
      if (!WriteWhole(path, png)) return false;
      break;
    }
    case PageFileKind::kText:
      if (!WriteWhole(path, options_.text ? options_.text(t) : std::string())) return false;
      break;
  }
  ++written_;
  return true;
}

}  // namespace korvan
