// The part of the run that has the Minitel line open: the line opened at
// 1200 bit/s 7E1 with the configured rings, the local Minitel prepared, the
// session, then the Minitel's speed put back and the line closed.
#pragma once

namespace korvan {

struct Shell;

// Runs `session` once the local Minitel is ready; returns false at once,
// without a message, when the line cannot be opened (ExplainLineNotOpened
// says why), and true after the speed restore and the close, also when the
// user abandoned the set-up.
bool RunLineSession(Shell& shell, void (*session)(Shell& shell));

}  // namespace korvan
