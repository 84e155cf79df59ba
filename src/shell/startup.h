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
#include "line/minitel_line.h"
#include "line/session_core.h"
#include "settings/settings.h"
#include "shell/command_keys.h"
#include "shell/panel.h"
#include "videotex/render.h"

namespace pc {
class Machine;
}

namespace korvan {

// The shell's state from start to end, one owner, so that tests build a
// fresh one on a fresh machine.
struct Shell {
  explicit Shell(pc::Machine& m) : machine(m), console(m), screen(m), engine(m), minitel(m, console) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  pc::Machine& machine;
  pc::Console console;
  TextScreen screen;
  script::ScriptEngine engine;
  Settings settings;
  MinitelLine minitel;  // the line, the hooks, the page; closed and given back at the end
  KeyInput keys{console, minitel.hooks.breakRequested};
  // The fields the dialogs keep from one use to the next.
  ShortString saveFileName;
  ShortString printerText;
  // The log has said once which setting names a printer.
  bool printerHintGiven = false;

  // The session's own state, set up by StartSession.
  PageRenderer renderer{screen};  // the page on screen columns 40 to 79
  Panel panel{screen};
  MinitelCommands commands{minitel.link, minitel.hooks};
  SessionCore session{&minitel.link, engine};
};

inline constexpr const char* kNoPageMemory = "Plus assez de m\x82moire pour la page Minitel";

// Runs the program from its start to its end on the machine and returns the
// exit code (0 in every case the program foresees).
int RunKorvan(Shell& shell, const std::vector<ShortString>& parameters);

}  // namespace korvan
