// UUCP lock files in the lock directory, and the names of the processes
// that hold a line, from /proc.
#include "platform/line_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace pc {
namespace {

// Lock files taken by this process: a second port wired to the same device
// finds our own PID in the file, which is then no stale lock.
std::set<std::string>& TakenHere() {
  static std::set<std::string> taken;
  return taken;
}

bool IsDirectory(const char* path) {
  struct stat st{};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// What a lock file holds: gone (removed meanwhile), the PID of its owner
// (blanks, decimal digits, then a newline or nothing, as UUCP writes it),
// or something that names no process (empty, binary, unreadable).
enum class LockText { Gone, Pid, Unreadable };

LockText ReadLockPid(const std::string& path, pid_t& pid) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? LockText::Gone : LockText::Unreadable;
  char text[32];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return LockText::Unreadable;
  text[n] = '\0';
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p < '0' || *p > '9') return LockText::Unreadable;
  char* end = nullptr;
  const long value = std::strtol(p, &end, 10);
  if (value <= 0 || value > INT_MAX) return LockText::Unreadable;
  while (*end == ' ' || *end == '\n') ++end;
  if (end != text + n) return LockText::Unreadable;
  pid = static_cast<pid_t>(value);
  return LockText::Pid;
}

bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string LineLockDirectory() {
  if (const char* dir = std::getenv("KORVAN_LOCK_DIR"); dir && *dir) return dir;
  return IsDirectory("/run/lock") ? "/run/lock" : "/var/lock";
}

std::string LineLockName(const std::string& devicePath) {
  std::string name;
  if (devicePath.rfind("/dev/", 0) == 0) {
    name = devicePath.substr(5);
    for (char& c : name)
      if (c == '/') c = '_';
  } else {
    const size_t slash = devicePath.rfind('/');
    name = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
  }
  return "LCK.." + name;
}

std::vector<std::string> LineLockPaths(const std::string& directory, const std::string& devicePath) {
  std::vector<std::string> paths{directory + "/" + LineLockName(devicePath)};
  if (char* real = realpath(devicePath.c_str(), nullptr)) {
    const std::string device = directory + "/" + LineLockName(real);
    std::free(real);
    if (device != paths.front()) paths.push_back(device);
  }
  return paths;
}

std::string ProcessName(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  const std::string number = "PID " + std::to_string(pid);
  return name.empty() ? number : name + " (" + number + ")";
}

std::string FlockHolder(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return {};
  std::ifstream locks("/proc/locks");
  std::string line;
  // "1: FLOCK  ADVISORY  WRITE 1234 00:05:567 0 EOF"; a waiter's line has
  // "->" where the class is.
  while (std::getline(locks, line)) {
    char kind[16];
    int pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (std::sscanf(line.c_str(), "%*d: %15s %*s %*s %d %x:%x:%lu", kind, &pid, &major, &minor, &inode) != 5)
      continue;
    if (std::strcmp(kind, "FLOCK") != 0 || pid == getpid() || inode != st.st_ino) continue;
    if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev)) return ProcessName(pid);
  }
  return {};
}

namespace {

enum class TakeResult { Taken, Skipped, Refused };

TakeResult TakeFile(const std::string& path, std::string& refusal, std::string& notice) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
  // A stale file removed, the next round makes ours; a third round means
  // another program is taking the line at the same moment.
  for (int round = 0; round < 3; ++round) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      const bool written = write(fd, text, 11) == 11;
      close(fd);
      if (!written) {
        unlink(path.c_str());  // a full disk: flock() alone
        return TakeResult::Skipped;
      }
      TakenHere().insert(path);
      return TakeResult::Taken;
    }
    if (errno != EEXIST) return TakeResult::Skipped;  // no such directory, or not ours to write in
    pid_t pid = 0;
    switch (ReadLockPid(path, pid)) {
      case LockText::Gone:
        continue;
      case LockText::Unreadable:
        // Another program's lock in a form we do not read is no proof that
        // the line is free: the user judges, we delete nothing.
        refusal = "has a lock file that holds no process number (empty, binary or unreadable): " + path +
                  "; remove it if no program uses the line";
        return TakeResult::Refused;
      case LockText::Pid:
        break;
    }
    // Our own PID is ours only when this run made the file: an earlier run
    // that had the same PID left a stale one.
    if (pid == getpid() ? TakenHere().count(path) != 0 : Running(pid)) {
      refusal = "is in use by " + ProcessName(pid);
      return TakeResult::Refused;
    }
    // Another user's stale file in a sticky directory stays: flock() alone.
    if (unlink(path.c_str()) != 0) {
      if (errno == ENOENT) continue;
      return TakeResult::Skipped;
    }
    if (!notice.empty()) notice += "; ";
    notice += "took over the stale lock file " + path + " (PID " + std::to_string(pid) + " has gone)";
  }
  refusal = "is in use by another program";
  return TakeResult::Refused;
}

}  // namespace

bool LineLock::Take(const std::string& devicePath, std::string& refusal, std::string& notice) {
  Release();
  for (const std::string& path : LineLockPaths(LineLockDirectory(), devicePath)) {
    switch (TakeFile(path, refusal, notice)) {
      case TakeResult::Taken:
        files_.push_back(path);
        break;
      case TakeResult::Skipped:
        break;
      case TakeResult::Refused:
        Release();
        return false;
    }
  }
  return true;
}

void LineLock::Release() {
  for (const std::string& file : files_) {
    pid_t pid = 0;
    if (ReadLockPid(file, pid) == LockText::Pid && pid == getpid()) unlink(file.c_str());
    TakenHere().erase(file);
  }
  files_.clear();
}

}  // namespace pc
