// Opening the line around the session, and putting everything back after it.
#include "shell/line_session.h"

#include "line/minitel_line.h"
#include "platform/machine.h"
#include "shell/minitel_setup.h"
#include "shell/startup.h"

namespace korvan {

bool RunLineSession(Shell& shell, void (*session)(Shell& shell)) {
  const Settings& s = shell.settings;
  if (!OpenMinitelLine(shell.minitel, s)) return false;
  // Ended by a signal, the Minitel is put back all the same.
  shell.machine.putBack = [&shell] { CloseMinitelLine(shell.minitel); };
  if (PrepareLocalMinitel(shell.minitel.setup, shell.screen, shell.keys, s.ignoreLocalMinitel, s.slowInit,
                          WantedSpeedIndex(s.lineBitRate)))
    session(shell);
  shell.machine.putBack = nullptr;
  CloseMinitelLine(shell.minitel);
  return true;
}

}  // namespace korvan
