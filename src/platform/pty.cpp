// posix_openpt and the slave's termios, read from the master side.
#include "platform/pty.h"

#include <errno.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace pc {

bool OpenPty(PtyPair& pty, std::string& error) {
  pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    ClosePty(pty);
    return false;
  }
  const char* name = ptsname(pty.master);
  if (!name) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    ClosePty(pty);
    return false;
  }
  pty.slavePath = name;
  pty.slaveKeeper = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.slaveKeeper >= 0) {
    termios t{};
    tcgetattr(pty.slaveKeeper, &t);
    cfmakeraw(&t);  // no echo of what we write before anyone listens
    t.c_cflag = static_cast<tcflag_t>((t.c_cflag & ~(CSIZE | PARODD)) | CS7 | PARENB | CLOCAL | CREAD);
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
    tcsetattr(pty.slaveKeeper, TCSANOW, &t);
  }
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  return true;
}

void ClosePty(PtyPair& pty) {
  if (pty.slaveKeeper >= 0) close(pty.slaveKeeper);
  if (pty.master >= 0) close(pty.master);
  pty.master = pty.slaveKeeper = -1;
}

LineFormat SlaveFormat(const PtyPair& pty, uint8_t frame) {
  LineFormat f;
  termios t{};
  f.frame = frame;
  if (tcgetattr(pty.master, &t) != 0) return f;
  struct Entry {
    speed_t constant;
    uint32_t rate;
  };
  static constexpr Entry kSpeeds[] = {{B50, 50},       {B75, 75},       {B110, 110},     {B150, 150},
                                      {B300, 300},     {B600, 600},     {B1200, 1200},   {B2400, 2400},
                                      {B4800, 4800},   {B9600, 9600},   {B19200, 19200}, {B38400, 38400},
                                      {B57600, 57600}, {B115200, 115200}};
  uint32_t rate = 1200;
  const speed_t s = cfgetospeed(&t);
  for (const Entry& e : kSpeeds)
    if (e.constant == s) rate = e.rate;
  f.divisor = static_cast<uint16_t>(kUartClockHz / rate);
  f.frame = frame;
  return f;
}

}  // namespace pc
