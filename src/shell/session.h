// The session once the local Minitel is ready: the panel and the page side
// by side, then the main loop until the user confirms quitting.
#pragma once

namespace korvan {

struct Shell;

// Sets up the screen, the terminal and the interpreter's hooks, then runs
// MainLoop; returns when the user has confirmed quitting.
void StartSession(Shell& shell);
// Turns until a quit is confirmed: one received byte, one key, one script line.
void MainLoop(Shell& shell);

}  // namespace korvan
