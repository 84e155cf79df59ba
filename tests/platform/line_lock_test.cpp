// The UUCP lock file of a serial line: its name and format, a line held by
// a running program, a stale file taken over, our own file removed at
// close; and the host serial line refusing a line another program holds.
#include "platform/line_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"
#include "platform/pty.h"
#include "platform/termios_line.h"

extern char** environ;

namespace pc {
namespace {

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PidText(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

// In a process group of its own, so that its children end with it.
pid_t Spawn(std::initializer_list<const char*> words) {
  std::vector<char*> argv;
  for (const char* w : words) argv.push_back(const_cast<char*>(w));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return rc == 0 ? pid : -1;
}

// A process that has come and gone: its PID names no one.
pid_t DeadPid() {
  const pid_t pid = Spawn({"true"});
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

class LineLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvan-lock-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("KORVAN_LOCK_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    for (pid_t pid : children_) {
      kill(-pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    unsetenv("KORVAN_LOCK_DIR");
    (void)!system(("rm -rf " + dir_).c_str());
  }
  // A program that runs until the test ends.
  pid_t Sleeper() {
    const pid_t pid = Spawn({"sleep", "60"});
    children_.push_back(pid);
    // Named once it has become sleep (a spawned child is this program at first).
    for (int i = 0; i < 1000 && ProcessName(pid) != "sleep (PID " + std::to_string(pid) + ")"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pid;
  }
  void WriteLock(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }

  std::string dir_;
  std::vector<pid_t> children_;
};

// The names minicom and lockdev give: the path after /dev/ with "/" as "_",
// for the path as typed and for the device a link leads to.
TEST(LineLockNames, AreThoseMinicomAndLockdevUse) {
  const struct {
    const char* device;
    const char* name;
  } cases[] = {
      {"/dev/ttyUSB0", "LCK..ttyUSB0"},
      {"/dev/pts/18", "LCK..pts_18"},
      {"/dev/serial/by-id/usb-FTDI-if00", "LCK..serial_by-id_usb-FTDI-if00"},
      {"/dev/ttyMINITEL", "LCK..ttyMINITEL"},
      {"/tmp/x/ttyFAKE3", "LCK..ttyFAKE3"},  // outside /dev: the base name
      {"ttyS0", "LCK..ttyS0"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineLockName(c.device), c.name) << c.device;
}

TEST_F(LineLocks, BothNamesOfALinkedDeviceAreTakenAndHoldOurPid) {
  EXPECT_EQ(LineLockDirectory(), dir_);
  EXPECT_EQ(LineLockPaths("/run/lock", "/dev/null"), std::vector<std::string>{"/run/lock/LCK..null"});
  mkdir((dir_ + "/by-id").c_str(), 0755);
  WriteLock("ttyFAKE3", "");
  ASSERT_EQ(symlink((dir_ + "/ttyFAKE3").c_str(), (dir_ + "/by-id/usb-Minitel").c_str()), 0);
  const std::vector<std::string> both{dir_ + "/LCK..usb-Minitel", dir_ + "/LCK..ttyFAKE3"};
  EXPECT_EQ(LineLockPaths(dir_, dir_ + "/by-id/usb-Minitel"), both);

  LineLock lock;
  std::string refusal, notice;
  ASSERT_TRUE(lock.Take(dir_ + "/by-id/usb-Minitel", refusal, notice));
  EXPECT_EQ(lock.files(), both);
  for (const std::string& file : both) EXPECT_EQ(ReadHost(file), PidText(getpid())) << file;
  EXPECT_EQ(notice, "");
  EXPECT_EQ(PidText(42), "        42\n");
  lock.Release();
  for (const std::string& file : both) EXPECT_FALSE(std::ifstream(file).good()) << file;
}

TEST_F(LineLocks, ALineHeldByARunningProgramUnderEitherNameIsRefused) {
  const pid_t other = Sleeper();
  mkdir((dir_ + "/by-id").c_str(), 0755);
  WriteLock("ttyFAKE3", "");
  const std::string link = dir_ + "/by-id/usb-Minitel";
  ASSERT_EQ(symlink((dir_ + "/ttyFAKE3").c_str(), link.c_str()), 0);
  // The forms other programs write (ten wide, narrower, no newline), under
  // the name of the path typed or of the device it leads to.
  const struct {
    const char* file;
    std::string text;
  } cases[] = {
      {"LCK..ttyFAKE3", PidText(other)},
      {"LCK..ttyFAKE3", std::to_string(other) + "\n"},
      {"LCK..usb-Minitel", "  " + std::to_string(other)},
  };
  for (const auto& c : cases) {
    WriteLock(c.file, c.text);
    for (const std::string& typed : {link, dir_ + "/ttyFAKE3"}) {
      if (typed != link && std::string(c.file) == "LCK..usb-Minitel") continue;  // not a name of that path
      LineLock lock;
      std::string refusal, notice;
      EXPECT_FALSE(lock.Take(typed, refusal, notice)) << c.file << " " << typed;
      EXPECT_EQ(refusal, "is in use by sleep (PID " + std::to_string(other) + ")");
      EXPECT_TRUE(lock.files().empty());
      EXPECT_EQ(ReadHost(dir_ + "/" + c.file), c.text);  // left as it was
      for (const char* name : {"LCK..usb-Minitel", "LCK..ttyFAKE3"})  // a name taken before the refusal given back
        if (name != std::string(c.file)) {
          EXPECT_FALSE(std::ifstream(dir_ + "/" + name).good()) << name;
        }
    }
    unlink((dir_ + "/" + c.file).c_str());
  }
  // Another line of this program: our PID, and refused too.
  LineLock first, second;
  std::string refusal, notice;
  ASSERT_TRUE(first.Take("/dev/ttyS1", refusal, notice));
  EXPECT_FALSE(second.Take("/dev/ttyS1", refusal, notice));
  EXPECT_NE(refusal.find("(PID " + std::to_string(getpid()) + ")"), std::string::npos) << refusal;
}

TEST_F(LineLocks, AFileWhoseProcessHasGoneIsTakenOverWithANotice) {
  // A process that has gone; our own PID left by an earlier run that had
  // the same one.
  for (const pid_t gone : {DeadPid(), getpid()}) {
    WriteLock("LCK..ttyUSB0", PidText(gone));
    LineLock lock;
    std::string refusal, notice;
    EXPECT_TRUE(lock.Take("/dev/ttyUSB0", refusal, notice)) << gone;
    EXPECT_EQ(ReadHost(dir_ + "/LCK..ttyUSB0"), PidText(getpid())) << gone;
    EXPECT_EQ(notice, "took over the stale lock file " + dir_ + "/LCK..ttyUSB0 (PID " + std::to_string(gone) +
                          " has gone)");
  }
  EXPECT_FALSE(std::ifstream(dir_ + "/LCK..ttyUSB0").good());
}

TEST_F(LineLocks, AFileThatNamesNoProcessIsReportedAndLeft) {
  const pid_t other = Sleeper();
  const int32_t binary = other;  // the PID as some old programs wrote it: a live process
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"words", "garbage\n"},
      {"binary PID", std::string(reinterpret_cast<const char*>(&binary), sizeof binary)},
      {"signed", "-12\n"},
      {"zero", "         0\n"},
      {"PID and more", std::to_string(other) + " minicom\n"},
  };
  for (const auto& c : cases) {
    WriteLock("LCK..ttyUSB0", c.text);
    LineLock lock;
    std::string refusal, notice;
    EXPECT_FALSE(lock.Take("/dev/ttyUSB0", refusal, notice)) << c.what;
    EXPECT_EQ(refusal, "has a lock file that holds no process number (empty, binary or unreadable): " + dir_ +
                           "/LCK..ttyUSB0; remove it if no program uses the line")
        << c.what;
    EXPECT_EQ(ReadHost(dir_ + "/LCK..ttyUSB0"), c.text) << c.what;
    EXPECT_TRUE(lock.files().empty());
  }
}

TEST_F(LineLocks, ADirectoryThatCannotBeWrittenLeavesTheLineToFlock) {
  setenv("KORVAN_LOCK_DIR", (dir_ + "/missing").c_str(), 1);
  LineLock lock;
  std::string refusal, notice;
  EXPECT_TRUE(lock.Take("/dev/ttyUSB0", refusal, notice));
  EXPECT_TRUE(lock.files().empty());
}

// The host serial line on a pty: the lock file taken with the device and
// given back at close; a line held, by file or by flock, named.
TEST_F(LineLocks, TheSerialLineTakesTheLockAndNamesWhoHoldsIt) {
  PtyPair pty;
  std::string error;
  ASSERT_TRUE(OpenPty(pty, error)) << error;
  const std::string lockFile = dir_ + "/" + LineLockName(pty.slavePath);
  Machine m;
  {
    TermiosLine line(m, "COM1", pty.slavePath);
    ASSERT_TRUE(line.Open(error)) << error;
    EXPECT_EQ(ReadHost(lockFile), PidText(getpid()));
    line.Close();
    EXPECT_FALSE(std::ifstream(lockFile).good());
  }

  const pid_t other = Sleeper();
  WriteLock(lockFile.substr(dir_.size() + 1), PidText(other));
  {
    TermiosLine line(m, "COM1", pty.slavePath);
    EXPECT_FALSE(line.Open(error));
    EXPECT_EQ(error, "COM1: " + pty.slavePath + " is in use by sleep (PID " + std::to_string(other) + ")");
    EXPECT_EQ(ReadHost(lockFile), PidText(other));
  }
  unlink(lockFile.c_str());

  // flock(1) holds the device itself, with no lock file.
  const pid_t flocker = Spawn({"flock", "-o", pty.slavePath.c_str(), "sleep", "60"});
  children_.push_back(flocker);
  const std::string name = "flock (PID " + std::to_string(flocker) + ")";
  for (int i = 0; i < 1000 && FlockHolder(pty.slaveKeeper) != name; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(FlockHolder(pty.slaveKeeper), name);
  {
    TermiosLine line(m, "COM1", pty.slavePath);
    EXPECT_FALSE(line.Open(error));
    EXPECT_EQ(error, "COM1: " + pty.slavePath + " is in use by " + name);
  }
  EXPECT_FALSE(std::ifstream(lockFile).good());  // ours given back
  ClosePty(pty);
}

// A device that goes away is never opened again: its lock goes with it.
TEST_F(LineLocks, ALostDeviceGivesItsLockBack) {
  PtyPair pty;
  std::string error;
  ASSERT_TRUE(OpenPty(pty, error)) << error;
  const std::string lockFile = dir_ + "/" + LineLockName(pty.slavePath);
  testing::internal::CaptureStderr();
  {
    Machine m;
    TermiosLine line(m, "COM1", pty.slavePath);
    ASSERT_TRUE(line.Open(error)) << error;
    ASSERT_TRUE(std::ifstream(lockFile).good());
    ClosePty(pty);
    for (int i = 0; i < 100 && !line.Lost(); ++i) m.host.Poll(10 * kNanosPerMilli);
    EXPECT_TRUE(line.Lost());
    EXPECT_FALSE(std::ifstream(lockFile).good());
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("was lost"), std::string::npos);
}

}  // namespace
}  // namespace pc
