// The session's own dialogs: running a script (F1), stopping it (F2), the
// quit confirmation and the banner as information (F3). Each pauses the
// session while it is open.
#pragma once

namespace korvan {

struct Shell;

// Asks for the script's name and starts it; beeps while one already runs.
void RunScriptDialog(Shell& shell);
// Closes the running script when the user chooses Continuer.
void StopScriptDialog(Shell& shell);
// True when the user confirms leaving KORVAN (Continuer).
// `afterLoneEscape` when Esc opened it: see ChoiceBox.
bool ConfirmQuit(Shell& shell, bool afterLoneEscape = false);
void ShowInfo(Shell& shell);

}  // namespace korvan
