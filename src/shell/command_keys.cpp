// ReadCommandKey over the console run-time.
#include "shell/command_keys.h"

#include "platform/console.h"

namespace korvan {

bool ReadCommandKey(KeyInput& keys, uint8_t& code, bool& extended) {
  if (keys.breakRequested) {
    keys.breakRequested = false;
    code = kBreakKeyCode;
    extended = true;
    return true;
  }
  if (!keys.console.KeyPressed()) return false;
  const uint8_t key = keys.console.ReadKey();
  if (key == 0) {
    code = keys.console.ReadKey();
    extended = true;
  } else {
    code = key;
    extended = false;
  }
  return true;
}

}  // namespace korvan
