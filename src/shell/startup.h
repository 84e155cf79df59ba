// The program's start and end: the modules brought up in their fixed order,
// the settings gathered, the hooks and the display set up, and everything
// given back at the end.
#pragma once

#include <vector>

#include "common/short_string.h"
#include "minitel/minitel_commands.h"
#include "platform/console.h"
#include "screen/text_screen.h"
#include "script/engine.h"
#include "serial/uart_driver.h"
#include "shell/command_keys.h"
#include "shell/hooks.h"
#include "shell/page_buffers.h"
#include "shell/panel.h"
#include "shell/poll_line.h"
#include "shell/settings.h"
#include "videotex/page_model.h"
#include "videotex/render.h"

namespace pc {
class Machine;
}

namespace korvan {

// The shell's state from start to end, one owner, so that tests build a
// fresh one on a fresh machine.
struct Shell {
  explicit Shell(pc::Machine& m) : machine(m), console(m), screen(m), serial(m), engine(m) {}
  ~Shell();  // takes the hooks out of the machine and gives the buffers back
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  pc::Machine& machine;
  pc::Console console;
  TextScreen screen;
  SerialDriver serial;
  SerialPort line;  // the Minitel line
  script::ScriptEngine engine;
  Settings settings;
  HookState hooks;
  PageBuffers buffers;
  KeyInput keys{console, hooks.breakRequested};
  VideotexTerminal terminal{};  // the Minitel's page, decoded from the line
  // The fields the dialogs keep from one use to the next.
  ShortString saveFileName;
  ShortString printerText;

  // The session's own state, set up by StartSession.
  PageRenderer renderer{screen};  // the page on screen columns 40 to 79
  Panel panel{screen};
  LineLink link{serial, line, terminal};
  MinitelCommands commands{link, hooks};
  bool paused = false;         // neither the line nor the script advances
  bool scriptRunning = false;  // a script is open and steps once a turn
};

inline constexpr const char* kNoPageMemory = "Plus assez de m\x82moire pour la page Minitel";

// Runs the program from its start to its end on the machine and returns the
// exit code (0 in every case the program foresees).
int RunKorvan(Shell& shell, const std::vector<ShortString>& parameters);

}  // namespace korvan
