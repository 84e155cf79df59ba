// The start-up order and the end of the program.
#include "shell/startup.h"

#include "platform/machine.h"
#include "shell/display.h"
#include "shell/line_not_opened.h"
#include "shell/line_session.h"
#include "shell/start_hints.h"
#include "shell/load_settings.h"
#include "shell/messages.h"

namespace korvan {

Shell::~Shell() {
  ExitHook(hooks);
  FreePageBuffers(machine, buffers);
}

int RunKorvan(Shell& shell, const std::vector<ShortString>& parameters) {
  pc::Machine& machine = shell.machine;
  // Module initialisation.
  shell.console.Init();
  shell.screen.ToolkitInit();
  SerialInit(shell.serial);  // its exit clean-up runs after the shell's hooks
  script::ScriptEngineInit(shell.engine);
  shell.settings.scriptFileName = "KORVAN.ZMK";

  if (!LoadSettings(machine, shell.settings, parameters)) {
    PrintHelpHint(machine);
    return 0;
  }
  if (shell.settings.showHelp) {
    PrintHelp(machine);
    return 0;
  }
  if (!CheckPort(machine, shell.settings)) {
    PrintHelpHint(machine);
    HintHowToGoOn(shell);
    return 0;
  }
  if (!InstallHooks(machine, shell.console, shell.hooks, shell.settings, shell.buffers)) {
    // The terminal cannot work without its page: say so while the message
    // can still be read, before the screen is taken over.
    machine.dos.WriteStdoutLine(kNoPageMemory);
    return ReportNoPageMemory(shell);
  }
  SetUpDisplay(shell.screen, shell.settings);

  // TODO(shell): the banner comes here.
  // The line, the local Minitel and, once it is ready, the session; until the
  // main loop exists one key stands for the whole session.
  const bool opened = RunLineSession(shell, [](Shell& s) {
    if (s.console.ReadKey() == 0) s.console.ReadKey();
  });

  RestoreDisplay(shell.screen);
  return opened ? 0 : ExplainLineNotOpened(shell);
}

}  // namespace korvan
