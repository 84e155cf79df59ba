// The one-byte step of the line into the decoder, shared by the main loop and
// the script commands that wait on the line: they pump the line themselves
// while a script runs, so the page stays current during their waits.
#pragma once

#include <cstdint>

#include "serial/uart_driver.h"
#include "videotex/page_model.h"

namespace korvan {

// What PollLine works on. The shell points afterByte at its page/roll
// indicator; a program without a panel leaves it empty.
struct LineLink {
  SerialDriver& driver;
  SerialPort& port;
  VideotexTerminal& terminal;
  bool autoRollPage = true;
  void (*afterByte)(void* context) = nullptr;
  void* afterByteContext = nullptr;
};

// The PRO1 request of the Minitel's operating status (ESC 9 r), sent when the
// Minitel reports a mode change.
inline constexpr uint8_t kStatusRequest[] = {0x1B, 0x39, 0x72};

// Takes one received byte into the decoder and returns it; 0 when the
// receive ring was empty (a received 0 looks the same as none).
uint8_t PollLine(LineLink& link);

}  // namespace korvan
