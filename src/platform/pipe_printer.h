// A printer that feeds a host print command (lp, or any shell command line)
// through a pipe. Each print job starts the command at its first byte and
// ends, closing the pipe so the command sees the end of its input, after a
// few idle seconds, when the program ends the job (SELECT IN released) or
// when the program ends. A command that has ended on its own leaves the
// printer off line until that job is over; a job ended by the program tells
// whether its command took it whole and succeeded.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/printer_line.h"

namespace pc {

class PipePrinter : public PrinterLine {
 public:
  // The idle time after which the job is over and the command gets its end
  // of input, as a print capture's time-out.
  static constexpr Nanos kJobIdleNs = 5 * kNanosPerSecond;
  // How long a new job waits (host time) for the commands of earlier ones.
  static constexpr Nanos kJobStartWaitNs = 2 * kNanosPerSecond;
  // How long the end of a job waits (host time) for its command to take the
  // rest of the pipe and exit.
  static constexpr Nanos kJobEndWaitNs = 5 * kNanosPerSecond;

  PipePrinter(Clock& clock, std::string command) : clock_(clock), command_(std::move(command)) {}
  // Ends the job; the command finishes on its own.
  ~PipePrinter() override { EndJob(); }
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;

  PrinterCondition Condition() override;
  PrinterCondition Accept(uint8_t byte) override;
  // Closes the pipe and waits for the command: true when it read every byte
  // and exited with status 0 (or still runs with nothing left unread), false
  // when it ended before taking them all, failed, was killed, or did not
  // take them in time; false too when a job since the last call was ended
  // by its time-out with its command gone.
  bool CompleteJob() override;

  // Closes the pipe of the current job, if any.
  void EndJob();
  // Ends the job and waits (up to timeoutNs of host time) for every command
  // started to exit; true when they all did.
  bool Finish(Nanos timeoutNs);
  // At the program's end: ends the job, gives the commands graceNs of host
  // time to exit, then ends those still running (SIGTERM to their process
  // group, then SIGKILL after a short grace), so that none is left behind,
  // orphaned. The message names what had to be ended; empty when nothing was.
  std::string EndCommands(Nanos graceNs);
  bool JobRunning() const { return fd_ >= 0; }

 private:
  bool StartJob();
  bool CommandEnded();
  // The pipe emptied by the command by the deadline (host time); false when
  // it ended with bytes unread or was too slow.
  bool WaitUntilTaken(Nanos deadline);
  void ArmIdleTimer();
  void ReapFinished();
  bool WaitForFinished(Nanos timeoutNs);

  Clock& clock_;
  std::string command_;
  int fd_ = -1;           // the pipe's write end while a job runs
  pid_t pid_ = -1;        // the job's command
  bool ended_ = false;    // the job's command has gone: nothing more is taken
  bool lostUnreported_ = false;  // a job lost since CompleteJob last answered
  Clock::EventId idleEvent_ = 0;
  std::vector<pid_t> finishing_;  // commands whose input is closed, not yet exited
};

}  // namespace pc
