// The abort-key test of long operations (printing, saving, the Minitel
// commands' waits): Esc or the letter A, the key taken in any case.
#pragma once

#include "shell/command_keys.h"

namespace korvan {

// True when a key was waiting and was Esc or A (either case), not extended.
// Any waiting key is consumed, Ctrl-Break's included.
bool AbortKeyPressed(KeyInput& keys);

}  // namespace korvan
