// A host serial device (or a pty slave) through termios as a COM port
// back-end: opened exclusively (a UUCP lock file and flock), speed and framing from the UART, DTR and RTS
// from its modem control, received bytes handed to the UART at the line's
// pace, parity and framing errors passed on. Its previous settings are put
// back when it is closed; a device that goes away reads as a quiet line.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/line_lock.h"
#include "platform/paced_delivery.h"
#include "platform/serial_line.h"

namespace pc {

class Machine;

// Undoes the marking a tty does with INPCK and PARMRK: 0xFF 0xFF is 0xFF,
// 0xFF 0x00 c is c received with a parity or framing error, 0xFF 0x00 0x00 a
// break. Keeps its place across reads.
class ParityMarkDecoder {
 public:
  // False while the byte is part of a mark; true with the character otherwise.
  bool Feed(uint8_t byte, uint8_t& value, uint8_t& errors);

 private:
  uint8_t state_ = 0;
};

class TermiosLine : public SerialLine {
 public:
  // name: how the messages call the port ("COM1").
  TermiosLine(Machine& machine, std::string name, std::string path);
  ~TermiosLine() override;
  TermiosLine(const TermiosLine&) = delete;
  TermiosLine& operator=(const TermiosLine&) = delete;

  // False with a message saying what failed and why (a line held by
  // another program names it and its PID).
  bool Open(std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool Lost() const { return lost_; }

  void Attach(LineReceiver* receiver) override;
  void FormatChanged(const LineFormat& format) override;
  void ModemControl(bool dtr, bool rts) override;
  void Transmit(uint8_t value, const LineFormat& format) override;

 private:
  bool OpenDevice(std::string& error);
  void OnReadable();
  void LoseDevice(const char* what, int error);
  void ApplyFormat();
  void WaitForOutput();

  Machine& machine_;
  std::string name_;
  std::string path_;
  int fd_ = -1;
  LineLock lock_;
  termios saved_{};
  bool lost_ = false;
  LineFormat format_;
  bool programmed_ = false;  // the UART has set a speed or a frame: the device follows it
  ParityMarkDecoder marks_;
  // Received characters waiting for their turn on the UART.
  PacedDelivery delivery_;
};

}  // namespace pc
