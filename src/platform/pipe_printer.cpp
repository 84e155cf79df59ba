// The pipe printer: /bin/sh -c COMMAND with the pipe on its standard input
// and its output sent to /dev/null, away from the full-screen terminal.
#include "platform/pipe_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/quiet_write.h"

extern char** environ;

namespace pc {
namespace {

pid_t SpawnCommand(const std::string& command, int inputFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Its own process group: a Ctrl-C on the terminal does not cut a job short.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string shell = "sh", dashC = "-c", line = command;
  char* argv[] = {shell.data(), dashC.data(), line.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits on host processes, which the virtual clock knows nothing of.
constexpr Nanos kHostStepNs = 2 * kNanosPerMilli;

Nanos HostNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * kNanosPerSecond + now.tv_nsec;
}

void HostNap() {
  const timespec pause{0, kHostStepNs};
  nanosleep(&pause, nullptr);
}

// The command's end by the deadline: false while it still runs. A child
// reaped elsewhere (nothing to wait for) counts as a success.
bool WaitForExit(pid_t pid, Nanos deadline, int& status) {
  status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = 0;
      return true;
    }
    if (HostNow() >= deadline) return false;
    HostNap();
  }
}

}  // namespace

bool PipePrinter::StartJob() {
  // Jobs reach the printer in order: the last command gets a moment to take
  // the rest of its input before the next one starts.
  WaitForFinished(kJobStartWaitNs);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_ = SpawnCommand(command_, fds[0]);
  ::close(fds[0]);
  if (pid_ < 0) {
    ::close(fds[1]);
    return false;
  }
  fd_ = fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  ended_ = false;
  ArmIdleTimer();
  return true;
}

void PipePrinter::ArmIdleTimer() {
  clock_.Cancel(idleEvent_);
  idleEvent_ = clock_.ScheduleAfter(kJobIdleNs, [this] {
    idleEvent_ = 0;
    EndJob();
  });
}

void PipePrinter::EndJob() {
  clock_.Cancel(idleEvent_);
  idleEvent_ = 0;
  if (fd_ < 0) return;
  // Ended on a time-out with its command gone: the program hears of the
  // loss when it ends the job itself.
  if (CommandEnded()) lostUnreported_ = true;
  ::close(fd_);
  fd_ = -1;
  if (pid_ > 0 && !Exited(pid_)) finishing_.push_back(pid_);
  pid_ = -1;
  ended_ = false;
  ReapFinished();
}

void PipePrinter::ReapFinished() {
  finishing_.erase(std::remove_if(finishing_.begin(), finishing_.end(), Exited), finishing_.end());
}

bool PipePrinter::WaitForFinished(Nanos timeoutNs) {
  ReapFinished();
  const Nanos step = 5 * kNanosPerMilli;
  for (Nanos waited = 0; !finishing_.empty() && waited < timeoutNs; waited += step) {
    const timespec pause{0, step};
    nanosleep(&pause, nullptr);
    ReapFinished();
  }
  return finishing_.empty();
}

bool PipePrinter::Finish(Nanos timeoutNs) {
  EndJob();
  return WaitForFinished(timeoutNs);
}

std::string PipePrinter::EndCommands(Nanos graceNs) {
  if (Finish(graceNs)) return {};
  // Each command leads a process group of its own: the shell and whatever it
  // started go together.
  for (pid_t pid : finishing_) kill(-pid, SIGTERM);
  if (!WaitForFinished(graceNs / 2)) {
    for (pid_t pid : finishing_) kill(-pid, SIGKILL);
    WaitForFinished(graceNs / 2);
  }
  finishing_.clear();
  return "the print command '" + command_ + "' had not ended after the end of its input: it was stopped";
}

bool PipePrinter::CompleteJob() {
  const bool earlierLost = lostUnreported_;
  lostUnreported_ = false;
  if (fd_ < 0) return !earlierLost;
  clock_.Cancel(idleEvent_);
  idleEvent_ = 0;
  const Nanos deadline = HostNow() + kJobEndWaitNs;
  const bool taken = WaitUntilTaken(deadline);
  ::close(fd_);
  fd_ = -1;
  const pid_t pid = pid_;
  pid_ = -1;
  ended_ = false;
  int status = 0;
  const bool exited = WaitForExit(pid, deadline, status);
  // Still at work once it has the whole job (lp sending it on, say): it
  // finishes on its own.
  if (!exited) finishing_.push_back(pid);
  const bool succeeded = !exited || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return taken && succeeded && !earlierLost;
}

bool PipePrinter::WaitUntilTaken(Nanos deadline) {
  for (;;) {
    // What the pipe still holds; a pipe that cannot say leaves the verdict
    // to the command's exit status.
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) return true;
    if (CommandEnded() || HostNow() >= deadline) return false;
    HostNap();
  }
}

bool PipePrinter::CommandEnded() {
  if (ended_) return true;
  pollfd p{fd_, POLLOUT, 0};
  // A pipe whose reader has gone reports an error on its write end.
  if (poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP))) ended_ = true;
  return ended_;
}

PrinterCondition PipePrinter::Condition() {
  if (fd_ < 0) return PrinterCondition::Ready;  // the next byte starts a job
  if (CommandEnded()) return PrinterCondition::Offline;
  pollfd p{fd_, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) ? PrinterCondition::Ready : PrinterCondition::Busy;
}

PrinterCondition PipePrinter::Accept(uint8_t byte) {
  if (fd_ < 0 && !StartJob()) return PrinterCondition::Offline;
  if (CommandEnded()) return PrinterCondition::Offline;
  const ssize_t n = WriteWithoutSigpipe(fd_, &byte, 1);
  if (n == 1) {
    ArmIdleTimer();
    return PrinterCondition::Ready;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return PrinterCondition::Busy;
  ended_ = true;
  return PrinterCondition::Offline;
}

}  // namespace pc
