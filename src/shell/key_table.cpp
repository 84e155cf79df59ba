// The main loop's key table.
#include "shell/key_table.h"

#include "common/ascii.h"
#include "platform/keyboard.h"
#include "shell/beep.h"
#include "shell/command_keys.h"
#include "shell/print_dialog.h"
#include "shell/save_dialogs.h"
#include "shell/session_dialogs.h"
#include "shell/session_marks.h"
#include "shell/startup.h"

namespace korvan {
namespace {

namespace scan = pc::scan;

// An action after which the session goes on.
template <void (*Action)(Shell&)>
bool GoOn(Shell& shell) {
  Action(shell);
  return false;
}

bool Nothing(Shell&) { return false; }
// F2 stops the running script, or asks to quit when none runs.
bool StopOrQuit(Shell& shell) {
  if (!shell.session.scriptRunning) return ConfirmQuit(shell);
  StopScriptDialog(shell);
  return false;
}

bool Quit(Shell& shell) { return ConfirmQuit(shell); }
bool QuitAfterEscape(Shell& shell) { return ConfirmQuit(shell, true); }

constexpr KeyBinding kKeyTable[] = {
    {scan::kF1, true, GoOn<RunScriptDialog>},
    {scan::kF2, true, StopOrQuit},
    {scan::kF3, true, GoOn<ShowInfo>},
    {scan::kF4, true, Nothing},
    {scan::kF5, true, GoOn<PrintDialog>},
    {scan::kF6, true, GoOn<SaveDialog>},
    {scan::kF7, true, GoOn<AppendDialog>},
    {scan::kF8, true, Nothing},
    {scan::kF9, true, Nothing},
    {scan::kF10, true, GoOn<TogglePause>},
    {scan::kAltX, true, Quit},
    {scan::kAltQ, true, Quit},
    {kBreakKeyCode, true, StopOrQuit},
    {scan::kCtrl2, true, StopOrQuit},
    {ascii::kEscape, false, QuitAfterEscape},
};

}  // namespace

bool ActOnKey(Shell& shell, uint8_t code, bool extended) {
  for (const KeyBinding& k : kKeyTable)
    if (k.code == code && k.extended == extended) return k.action(shell);
  Beep(shell.console);
  return false;
}

}  // namespace korvan
