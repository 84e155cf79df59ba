// DOS process services: environment, PATH search, full paths, date and time
// of day, and child programs run without a shell.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/command_tail.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/machine.h"

extern char** environ;

namespace pc {

// The host's environment as it stands, read afresh at each call; a missing variable and an empty
// one both give an empty string.
std::string Dos::GetEnv(std::string_view name) const {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

ShortString Dos::FileSearch(const ShortString& name, std::string_view directories) const {
  // A candidate counts only when it is an existing non-directory that this process may read, so a
  // directory of the same name along the list is passed over.
  auto opens = [this](const std::string& dosName) {
    const std::string path = HostPath(dosName);
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && access(path.c_str(), R_OK) == 0;
  };
  if (name.Empty()) return {};
  // The name as given is tried first, before any directory of the list.
  if (opens(name.str())) return name;
  // The directories are the host's: brought into the program's encoding.
  const std::string list(directories);
  size_t pos = 0;
  while (pos <= list.size()) {
    // Both ':' and ';' separate entries, so "/usr/lib:C:\TOOLS" gives "/usr/lib", "C" and
    // "\TOOLS"; an empty entry between two separators is skipped.
    size_t end = list.find_first_of(":;", pos);
    if (end == std::string::npos) end = list.size();
    std::string dir = HostNameToDos(list.substr(pos, end - pos));
    if (!dir.empty()) {
      if (dir.back() != '/' && dir.back() != '\\') dir += '/';
      const std::string candidate = dir + name.str();
      // Candidates longer than 255 bytes are skipped rather than cut, since a cut name would reach
      // another file.
      if (candidate.size() <= 255 && opens(candidate)) return ShortString(candidate);
    }
    pos = end + 1;
  }
  return {};
}

ShortString Dos::FullPath(const ShortString& name) const {
  std::string path = HostPath(name.view());
  // A relative or empty name is joined to the working directory; if getcwd fails the path stays as
  // it was.
  if (path.empty() || path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + (path.empty() ? "" : "/" + path);
  }
  // Fold "." and ".." without touching the filesystem.
  std::string out;
  // Starts after the leading '/', so for "/a/./b/../c" the parts are a, ., b, .., c and the result
  // is "/a/c"; ".." at the root leaves the root.
  size_t pos = 1;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(pos, slash - pos);
    if (part == "..") {
      const size_t cut = out.rfind('/');
      out.erase(cut == std::string::npos ? 0 : cut);
    } else if (!part.empty() && part != ".") {
      out += "/" + part;
    }
    pos = slash + 1;
  }
  return ShortString(out.empty() ? "/" : HostNameToDos(out));
}

void Dos::SetTimeOfDay(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // timegm reads the given fields as UTC, and WallSeconds gives local time on that same scale. Set
  // to 12:00:00 when the clock shows 5 s, and at 7.5 s GetTime gives 12:00:02.50.
  timeBase_ = static_cast<int64_t>(timegm(&t)) * 100 - machine_.clock.Now() / (10 * kNanosPerMilli);
  timeBaseSet_ = true;
}

// Hundredths of a second of local wall-clock time since 1970.
int64_t Dos::WallSeconds() const {
  // Once the time is set, or under a virtual clock, time moves only with the machine clock, not
  // the host's.
  if (timeBaseSet_ || machine_.clock.IsVirtual())
    return timeBase_ + machine_.clock.Now() / (10 * kNanosPerMilli);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Adding the local offset lets GetDate and GetTime break the value down with gmtime_r and still
  // get local fields.
  return (static_cast<int64_t>(ts.tv_sec) + local.tm_gmtoff) * 100 + ts.tv_nsec / (10 * kNanosPerMilli);
}

DosDate Dos::GetDate() const {
  machine_.SafePoint();
  const time_t s = static_cast<time_t>(WallSeconds() / 100);
  tm t{};
  gmtime_r(&s, &t);
  return DosDate{static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint8_t>(t.tm_mon + 1),
                 static_cast<uint8_t>(t.tm_mday), static_cast<uint8_t>(t.tm_wday)};
}

DosTime Dos::GetTime() const {
  machine_.SafePoint();
  const int64_t hs = WallSeconds();
  const time_t s = static_cast<time_t>(hs / 100);
  tm t{};
  gmtime_r(&s, &t);
  return DosTime{static_cast<uint8_t>(t.tm_hour), static_cast<uint8_t>(t.tm_min), static_cast<uint8_t>(t.tm_sec),
                 static_cast<uint8_t>(hs % 100)};
}

uint16_t Dos::Exec(const ShortString& program, const ShortString& commandTail, uint16_t& exitCode) {
  machine_.SafePoint();
  exitCode = 0;
  // The name is taken literally, as DOS does: no search along PATH; a name
  // without a directory is looked for in the current directory.
  std::string path = HostPath(program.view());
  if (path.empty()) return dos_error::kFileNotFound;
  // A bare name gets "./" so that the stat, the access check, the spawn and argv[0] all name the
  // file in the current directory.
  if (path.find('/') == std::string::npos) path = "./" + path;
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode) || access(path.c_str(), X_OK) != 0) return dos_error::kAccessDenied;

  std::vector<std::string> args{path};
  for (const std::string& a : SplitCommandTail(commandTail.view())) args.push_back(DosNameToHost(a));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The terminal is handed back to the child for the whole run and taken again only once it has
  // ended.
  machine_.SuspendTerminal();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  uint16_t result = dos_error::kNone;
  if (rc != 0) {
    result = rc == ENOMEM ? dos_error::kNotEnoughMemory : DosErrorFromErrno(rc);
  } else {
    int status = 0;
    // A wait cut short by a signal is retried; the child must not be left unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports 128 plus the signal number, as shells do.
    exitCode = WIFEXITED(status) ? static_cast<uint16_t>(WEXITSTATUS(status))
                                 : static_cast<uint16_t>(128 + WTERMSIG(status));
  }
  machine_.ResumeTerminal();
  return result;
}

}  // namespace pc
