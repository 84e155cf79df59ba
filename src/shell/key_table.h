// What each key does in the main loop: the function keys, Alt-X, Alt-Q,
// Esc and Ctrl-Break; any other key beeps.
#pragma once

#include <cstdint>

namespace korvan {

struct Shell;

// One key's action; true when it was a confirmed quit.
using KeyAction = bool (*)(Shell& shell);

struct KeyBinding {
  uint8_t code;
  bool extended;  // the second code of a key without a character
  KeyAction action;
};

// Acts on one key read by ReadCommandKey; true when the user confirmed quitting.
bool ActOnKey(Shell& shell, uint8_t code, bool extended);

}  // namespace korvan
