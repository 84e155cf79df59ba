// F1, F2, F3 and the quit confirmation.
#include "shell/session_dialogs.h"

#include <string>

#include "minitel/minitel_commands.h"
#include "platform/platform_settings.h"
#include "script/run_loop.h"
#include "shell/banner.h"
#include "shell/beep.h"
#include "shell/dialogs.h"
#include "shell/file_name_dialog.h"
#include "shell/session_marks.h"
#include "shell/startup.h"

namespace korvan {
namespace {

constexpr const char* kRunScriptTitle = "Executer les instructions \"ZUMAK\"";
constexpr const char* kSure = "Vous \x88tes s\x96r ?";

// Edits the name until a script opens (true) or the user abandons (false).
bool AskAndOpenScript(Shell& shell) {
  uint16_t position = PositionAfterName(shell.settings.scriptFileName);
  for (;;) {
    if (!EditFileName(shell.screen, shell.keys, shell.settings.scriptFileName, position)) return false;
    std::string unused;  // a bad value stopped korvan at its start
    pc::ReadScriptTextSetting(shell.engine.scriptText, unused);
    if (script::ScriptOpen(shell.engine, shell.settings.scriptFileName)) {
      ResetMinitelSettings(shell.commands);
      return true;
    }
    if (ChoiceBox(shell.screen, shell.keys, "", "Fichier introuvable", "", false) != kChoiceReprise) return false;
  }
}

}  // namespace

void RunScriptDialog(Shell& shell) {
  const DialogPause pause(shell);
  if (shell.session.scriptRunning) {
    Beep(shell.console);
    return;
  }
  OpenFileNameDialog(shell.screen, kRunScriptTitle);
  const bool started = AskAndOpenScript(shell);
  shell.screen.RestoreRegion();
  if (started) MarkScriptRunning(shell);
}

void StopScriptDialog(Shell& shell) {
  const DialogPause pause(shell);
  if (ChoiceBox(shell.screen, shell.keys, "", "Arr\x88ter l'\x82xecution ...", kSure, true) == kChoiceContinuer) {
    script::ScriptClose(shell.engine);
    MarkScriptStopped(shell);
  }
}

bool ConfirmQuit(Shell& shell, bool afterLoneEscape) {
  const DialogPause pause(shell);
  return ChoiceBox(shell.screen, shell.keys, "", "Quitter KORVAN ...", kSure, true, afterLoneEscape) ==
         kChoiceContinuer;
}

void ShowInfo(Shell& shell) {
  const DialogPause pause(shell);
  ShowBanner(shell.screen, shell.keys, false);
}

}  // namespace korvan
