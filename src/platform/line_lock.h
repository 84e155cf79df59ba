// The UUCP lock files that keep two programs off one serial line: minicom,
// cu, picocom and lockdev look for /run/lock/LCK..ttyUSB0 (the path after
// /dev/, "/" written "_": LCK..pts_18) and leave the line alone while the
// process whose PID it holds runs. The PID is written in the ASCII form they
// share: ten characters, right-aligned, and a newline. flock() on the open
// device is the other half, for programs that only use that.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pc {

// Where lock files live: KORVAN_LOCK_DIR when set, else /run/lock when it
// is a directory, else /var/lock.
std::string LineLockDirectory();

// The lock file name of one device path: "LCK.." and the part after /dev/
// with "/" as "_" (the base name for a path outside /dev).
std::string LineLockName(const std::string& devicePath);

// The lock files of a device: one for the path as given and one for the
// device it leads to (links followed), so a program that was given either
// path sees ours: /dev/ttyMINITEL -> ttyUSB0 gives LCK..ttyMINITEL and
// LCK..ttyUSB0. One file when both names are the same.
std::vector<std::string> LineLockPaths(const std::string& directory, const std::string& devicePath);

// A process as the messages name it: "minicom (PID 1234)", or "PID 1234"
// when /proc does not tell its name.
std::string ProcessName(pid_t pid);

// The process holding a flock() on the open file fd, named as above (from
// /proc/locks); empty when none is found.
std::string FlockHolder(int fd);

class LineLock {
 public:
  LineLock() = default;
  ~LineLock() { Release(); }
  LineLock(const LineLock&) = delete;
  LineLock& operator=(const LineLock&) = delete;

  // Takes every lock file of the device. A file whose ASCII PID names no
  // running process is stale: it is taken over and `notice` says so. False,
  // with `refusal` ending the sentence "<device> ...", while a running
  // process holds one (another line of this program too), or while one
  // cannot be read as a PID (empty, binary, unreadable): that file is left
  // for the user to judge, never deleted. A directory that cannot be
  // written leaves the line to flock() alone, as minicom does: true, with
  // no file made.
  bool Take(const std::string& devicePath, std::string& refusal, std::string& notice);
  // Removes the files this lock made, where they still hold our PID.
  void Release();
  // The lock files made; empty when none.
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

}  // namespace pc
