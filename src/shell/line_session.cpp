// Opening the line around the session, and putting everything back after it.
#include "shell/line_session.h"

#include "shell/hooks.h"
#include "shell/link.h"
#include "shell/minitel_setup.h"
#include "shell/startup.h"

namespace korvan {

bool RunLineSession(Shell& shell, void (*session)(Shell& shell)) {
  const Settings& s = shell.settings;
  if (!LinkOpen(shell.serial, s.portBase, s.irq, kLinkDivisor1200, kLinkLineControl7E1, s.rxBufferSize,
                s.txBufferSize, shell.line))
    return false;
  MinitelSetup setup{shell.serial, shell.line, shell.console, [&shell] { return ReadTicks(shell.hooks); }};
  KeyInput keys{shell.console, shell.hooks.breakRequested};
  if (PrepareLocalMinitel(setup, shell.screen, keys, s.ignoreLocalMinitel, s.slowInit)) session(shell);
  RestoreMinitelSpeed(setup);
  LinkClose(shell.serial, shell.line);
  return true;
}

}  // namespace korvan
