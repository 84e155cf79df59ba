// zumak's Minitel line: set up as KORVAN's start-up does it, without boxes
// (the configuration, the port check, the hooks and the page, the line at
// 1200 bit/s, the local Minitel found and switched), and everything put back
// at the end.
#pragma once

#include <string>
#include <vector>

#include "common/short_string.h"
#include "line/minitel_line.h"
#include "line/page_lines.h"
#include "minitel/minitel_commands.h"
#include "platform/console.h"
#include "settings/settings.h"

namespace pc {
class Machine;
}

namespace zumak {

struct ZumakLine {
  explicit ZumakLine(pc::Machine& m) : machine(m), console(m), minitel(m, console) {}

  pc::Machine& machine;
  pc::Console console;
  korvan::Settings settings;
  // OpenZumakLine failed on an option word not understood (status 2, not 3).
  bool optionRefused = false;
  korvan::MinitelLine minitel;  // the page is followed with its display off
  korvan::MinitelCommands commands{minitel.link, minitel.hooks};
};

// COM1 unless KORVAN.CFG or the words name another port. False after a
// message (on standard output for the settings, as KORVAN writes them; on
// standard error for the line and the Minitel, and for a Ctrl-C while the
// Minitel was being looked for).
bool OpenZumakLine(ZumakLine& line, const std::vector<ShortString>& korvanWords);
// Everything queued leaves the line, the Minitel's speed is put back and the
// line closed; also done by the destructor, once.
void CloseZumakLine(ZumakLine& line);

// The page as F6 saves it: rows 1 to 24 in the given text form. The file is
// written beside the target and renamed over it once complete, so an old
// file is never left cut. False with the system's reason when it cannot be.
bool SavePageFile(const korvan::VideotexTerminal& terminal, const std::string& path, korvan::PageTextForm form,
                  std::string& reason);

}  // namespace zumak
