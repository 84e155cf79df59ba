// zumak's Minitel line: set up as KORVAN's start-up does it, without boxes
// (the configuration, the port check, the hooks and the page, the line at
// 1200 bit/s, the local Minitel found and switched), the page followed by the
// Minitel commands as they wait, and everything put back at the end.
#pragma once

#include <memory>
#include <vector>

#include "common/short_string.h"
#include "minitel/minitel_commands.h"
#include "platform/console.h"
#include "serial/uart_driver.h"
#include "shell/hooks.h"
#include "shell/page_buffers.h"
#include "shell/minitel_setup.h"
#include "shell/poll_line.h"
#include "shell/settings.h"
#include "videotex/page_model.h"

namespace pc {
class Machine;
}

namespace zumak {

struct ZumakLine {
  explicit ZumakLine(pc::Machine& m);
  ~ZumakLine();  // closes what Open opened
  ZumakLine(const ZumakLine&) = delete;
  ZumakLine& operator=(const ZumakLine&) = delete;

  pc::Machine& machine;
  pc::Console console;
  korvan::SerialDriver serial;
  korvan::SerialPort port;
  korvan::Settings settings;
  korvan::HookState hooks;
  korvan::PageBuffers buffers;
  korvan::VideotexTerminal terminal{};  // followed with its display off
  korvan::LineLink link{serial, port, terminal};
  korvan::MinitelCommands commands{link, hooks};
  std::unique_ptr<korvan::MinitelSetup> setup;  // while the line is open
};

// COM1 unless KORVAN.CFG or the words name another port. False after a
// message (on standard output for the settings, as KORVAN writes them; on
// standard error for the line and the Minitel).
bool OpenZumakLine(ZumakLine& line, const std::vector<ShortString>& korvanWords);
// The Minitel's speed put back, the line closed, the hooks taken out; also
// done by the destructor, once.
void CloseZumakLine(ZumakLine& line);

// The page as F6 saves it: rows 1 to 24, each without its trailing blanks and
// ended by CR LF, in code page 437. False when the file cannot be written.
bool SavePageFile(const korvan::VideotexTerminal& terminal, const std::string& path);

}  // namespace zumak
