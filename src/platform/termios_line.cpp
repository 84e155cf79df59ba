// termios, modem-line ioctls and poll() for a host serial device.
#include "platform/termios_line.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"

namespace pc {
namespace {

constexpr size_t kMaxPending = 65536;

speed_t SpeedConstant(uint32_t bitRate) {
  struct Entry {
    uint32_t rate;
    speed_t constant;
  };
  static constexpr Entry kSpeeds[] = {{50, B50},       {75, B75},       {110, B110},     {134, B134},
                                      {150, B150},     {200, B200},     {300, B300},     {600, B600},
                                      {1200, B1200},   {1800, B1800},   {2400, B2400},   {4800, B4800},
                                      {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
                                      {115200, B115200}};
  // The nearest standard rate: a non-standard divisor still gives a usable line.
  const Entry* best = &kSpeeds[0];
  for (const Entry& e : kSpeeds) {
    const uint32_t d = e.rate > bitRate ? e.rate - bitRate : bitRate - e.rate;
    const uint32_t bd = best->rate > bitRate ? best->rate - bitRate : bitRate - best->rate;
    if (d < bd) best = &e;
  }
  return best->constant;
}

std::string Hint(int error) {
  if (error == EACCES || error == EPERM) return " (is the user in the dialout group?)";
  if (error == EBUSY) return " (another program is using it)";
  return "";
}

// The device number of the controlling terminal, from /proc (0 when none).
dev_t ControllingTerminal() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return 0;
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // pid (comm) state ppid pgrp session tty_nr: comm may hold blanks, so
  // count from the last ')'.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return 0;
  char state;
  int ppid, pgrp, session, ttyNr;
  if (std::sscanf(p + 1, " %c %d %d %d %d", &state, &ppid, &pgrp, &session, &ttyNr) != 5 || ttyNr == 0) return 0;
  const unsigned major = (static_cast<unsigned>(ttyNr) >> 8) & 0xFFF;
  const unsigned minor = (static_cast<unsigned>(ttyNr) & 0xFF) | ((static_cast<unsigned>(ttyNr) >> 12) & 0xFFF00);
  return makedev(major, minor);
}

// Turning the program's own terminal into the serial line would leave it at
// 9600 bit/s, raw and silent: /dev/tty, the controlling terminal, standard
// input or output are refused.
bool IsOwnTerminal(int fd) {
  struct stat line{};
  if (fstat(fd, &line) != 0 || !S_ISCHR(line.st_mode)) return false;
  if (line.st_rdev == makedev(5, 0)) return true;  // /dev/tty itself
  if (const dev_t own = ControllingTerminal(); own != 0 && line.st_rdev == own) return true;
  for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st{};
    if (fstat(standard, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == line.st_rdev) return true;
  }
  return false;
}

}  // namespace

bool ParityMarkDecoder::Feed(uint8_t byte, uint8_t& value, uint8_t& errors) {
  errors = 0;
  value = byte;
  switch (state_) {
    case 0:
      if (byte != 0xFF) return true;
      state_ = 1;
      return false;
    case 1:
      if (byte == 0x00) {
        state_ = 2;
        return false;
      }
      state_ = 0;
      return true;  // 0xFF 0xFF: the byte 0xFF itself
    default:
      state_ = 0;
      errors = byte == 0 ? static_cast<uint8_t>(FrameErrors::Break | FrameErrors::Framing) : FrameErrors::Parity;
      return true;
  }
}

TermiosLine::TermiosLine(Machine& machine, std::string name, std::string path)
    : machine_(machine),
      name_(std::move(name)),
      path_(std::move(path)),
      delivery_(machine.clock, [this] { return format_.CharTimeNs(); }) {}

TermiosLine::~TermiosLine() { Close(); }

bool TermiosLine::Open(std::string& error) {
  // The lock file before the device: opening a line another program uses
  // could already disturb it.
  std::string refusal, notice;
  if (!lock_.Take(path_, refusal, notice)) {
    error = name_ + ": " + path_ + " " + refusal;
    return false;
  }
  if (!notice.empty()) machine_.notices.Say(name_ + ": " + notice);
  if (OpenDevice(error)) return true;
  lock_.Release();
  return false;
}

bool TermiosLine::OpenDevice(std::string& error) {
  fd_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const int e = errno;
    error = name_ + ": cannot open " + path_ + ": " + std::strerror(e) + Hint(e);
    return false;
  }
  if (!isatty(fd_)) {
    error = name_ + ": " + path_ + " is not a serial device or terminal";
    close(fd_);
    fd_ = -1;
    return false;
  }
  if (IsOwnTerminal(fd_)) {
    error = name_ + ": " + path_ +
            " is KORVAN's own terminal (its keyboard and screen); wire " + name_ + " to another device with KORVAN_" +
            name_ + " (see korvan --help)";
    close(fd_);
    fd_ = -1;
    return false;
  }
  // Exclusive: another program cannot open it, nor can we share it.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    const std::string holder = FlockHolder(fd_);
    error = name_ + ": " + path_ + " is in use by " + (holder.empty() ? "another program" : holder);
    if (e != EWOULDBLOCK) error += std::string(" (") + std::strerror(e) + ")";
    close(fd_);
    fd_ = -1;
    return false;
  }
  ioctl(fd_, TIOCEXCL);
  if (tcgetattr(fd_, &saved_) != 0) {
    const int e = errno;
    error = name_ + ": cannot read the settings of " + path_ + ": " + std::strerror(e);
    close(fd_);
    fd_ = -1;
    return false;
  }
  // The device keeps its own settings until the UART programs the line: a
  // Minitel on it hears nothing at 9600 bit/s meanwhile (the UART's state
  // at power-on), while the banner waits for a key.
  tcflush(fd_, TCIFLUSH);  // what came in before we owned the line is not ours
  machine_.host.Watch(fd_, [this] { OnReadable(); });
  return true;
}

void TermiosLine::Close() {
  delivery_.Clear();
  if (fd_ < 0) return;
  machine_.host.Unwatch(fd_);
  WaitForOutput();
  int bits = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &bits);
  tcsetattr(fd_, TCSANOW, &saved_);
  ioctl(fd_, TIOCNXCL);
  close(fd_);
  fd_ = -1;
  lock_.Release();
}

void TermiosLine::WaitForOutput() {
  // The last bytes written (a routing put back just before the close) leave
  // at the line's speed before its old settings come back; a line that does
  // not drain (a pty nobody reads) is not waited for long.
  constexpr int kStepMs = 5;
  constexpr int kMostMs = 500;
  for (int waited = 0; waited < kMostMs; waited += kStepMs) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return;
    if (queued <= 0) {
      // The kernel's queue is empty, but an adapter may still hold bytes
      // of its own: those go out at this speed too.
      tcdrain(fd_);
      return;
    }
    usleep(kStepMs * 1000);
  }
}

void TermiosLine::Attach(LineReceiver* receiver) {
  SerialLine::Attach(receiver);
  delivery_.SetReceiver(receiver);
  if (!receiver_) return;
  format_ = receiver_->Format();
  // The modem inputs as they stand (a pty has none: they read as off).
  int bits = 0;
  if (fd_ >= 0 && ioctl(fd_, TIOCMGET, &bits) == 0) {
    uint8_t inputs = 0;
    if (bits & TIOCM_CTS) inputs |= ModemInputs::Cts;
    if (bits & TIOCM_DSR) inputs |= ModemInputs::Dsr;
    if (bits & TIOCM_RNG) inputs |= ModemInputs::Ri;
    if (bits & TIOCM_CAR) inputs |= ModemInputs::Dcd;
    receiver_->SetModemInputs(inputs);
  }
}

void TermiosLine::FormatChanged(const LineFormat& format) {
  format_ = format;
  programmed_ = true;
  ApplyFormat();
}

void TermiosLine::ApplyFormat() {
  if (fd_ < 0 || !programmed_) return;
  termios t = saved_;
  cfmakeraw(&t);
  t.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR));
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kSizes[format_.DataBits() - 5] | CLOCAL | CREAD;
  if (format_.HasParity()) {
    t.c_cflag |= PARENB;
    if (!(format_.frame & LcrBits::EvenParity)) t.c_cflag |= PARODD;
    if (format_.frame & LcrBits::StickParity) t.c_cflag |= CMSPAR;
    // Errors come marked (0xFF 0x00 char) so the UART can show them.
    t.c_iflag |= INPCK | PARMRK;
  }
  if (format_.frame & LcrBits::TwoStopBits) t.c_cflag |= CSTOPB;
  t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | IXANY | ISTRIP | IGNPAR | IGNBRK | BRKINT));
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t s = SpeedConstant(format_.BitRate());
  cfsetispeed(&t, s);
  cfsetospeed(&t, s);
  tcsetattr(fd_, TCSANOW, &t);
}

void TermiosLine::ModemControl(bool dtr, bool rts) {
  if (fd_ < 0) return;
  int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  // A pty has no modem lines: those calls fail, and that is fine.
  if (on) ioctl(fd_, TIOCMBIS, &on);
  if (off) ioctl(fd_, TIOCMBIC, &off);
}

void TermiosLine::Transmit(uint8_t value, const LineFormat&) {
  if (fd_ < 0) return;
  const ssize_t n = write(fd_, &value, 1);
  if (n < 0 && errno != EAGAIN && errno != EINTR) LoseDevice("write", errno);
}

void TermiosLine::OnReadable() {
  uint8_t buffer[512];
  for (;;) {
    if (fd_ < 0) return;
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n == 0) return LoseDevice("read", EIO);  // hung up
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      return LoseDevice("read", errno);
    }
    for (ssize_t i = 0; i < n; ++i) {
      uint8_t value = buffer[i];
      uint8_t errors = 0;
      if (format_.HasParity() && !marks_.Feed(buffer[i], value, errors)) continue;
      if (delivery_.Queued() < kMaxPending) delivery_.Push(value, errors);
    }
    if (static_cast<size_t>(n) < sizeof buffer) break;
  }
}

void TermiosLine::LoseDevice(const char* what, int error) {
  if (lost_) return;
  lost_ = true;
  const std::string text = name_ + ": " + path_ + " was lost (" + what + ": " + std::strerror(error) + ")";
  // Said at once (the panel's log, zumak's standard error), and again at the
  // end unless it went to standard error already.
  if (!machine_.notices.sink) machine_.ReportAtExit(text);
  machine_.host.Unwatch(fd_);
  close(fd_);
  fd_ = -1;
  // Never opened again: a device plugged back in is free for other programs.
  lock_.Release();
  delivery_.Clear();
  machine_.notices.LineLost(text);
}

}  // namespace pc
