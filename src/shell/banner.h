// The banner: KORVAN's name, version and purpose in a box, shown at start
// (where Esc leaves the program) and by F3.
#pragma once

#include "shell/command_keys.h"

namespace korvan {

class TextScreen;

// Waits for any key (Ctrl-Break included) and removes the box. False only
// when that key was Esc; "Echap pour quitter" is offered when withQuit.
bool ShowBanner(TextScreen& screen, KeyInput& keys, bool withQuit);

}  // namespace korvan
