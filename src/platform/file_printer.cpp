// The file printer: opened on first use, every byte written through at once,
// so a failing write loses nothing that was reported printed.
#include "platform/file_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/quiet_write.h"

namespace pc {

bool FilePrinter::OpenIfClosed() {
  if (fd_ >= 0) return true;
  // Non-blocking, so that a FIFO without a reader or a busy device cannot
  // hang the program: they show as off line or busy instead.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  return fd_ >= 0;
}

void FilePrinter::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

PrinterCondition FilePrinter::Condition() {
  if (!OpenIfClosed()) return PrinterCondition::Offline;
  // A device or a FIFO may not take a byte now; a plain file always does.
  pollfd p{fd_, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) ? PrinterCondition::Ready : PrinterCondition::Busy;
}

PrinterCondition FilePrinter::Accept(uint8_t byte) {
  if (!OpenIfClosed()) return PrinterCondition::Offline;
  const ssize_t n = WriteWithoutSigpipe(fd_, &byte, 1);
  if (n == 1) return PrinterCondition::Ready;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return PrinterCondition::Busy;
  // Disk full, read-only, device gone: opened afresh at the next look.
  Close();
  return PrinterCondition::Offline;
}

}  // namespace pc
