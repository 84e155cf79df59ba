// ReadCommandKey over the console run-time.
#include "shell/command_keys.h"

#include "platform/console.h"

namespace korvan {
namespace {

constexpr uint8_t kBreakCharacter = 3;

}  // namespace

bool ReadCommandKey(KeyInput& keys, uint8_t& code, bool& extended) {
  if (keys.breakRequested) {
    keys.breakRequested = false;
    code = kBreakKeyCode;
    extended = true;
    keys.dropBreakCharacter = true;
    return true;
  }
  if (!keys.console.KeyPressed()) return false;
  uint8_t key = keys.console.ReadKey();
  if (keys.dropBreakCharacter) {
    keys.dropBreakCharacter = false;
    if (key == kBreakCharacter) {
      if (!keys.console.KeyPressed()) return false;
      key = keys.console.ReadKey();
    }
  }
  if (key == 0) {
    code = keys.console.ReadKey();
    extended = true;
  } else {
    code = key;
    extended = false;
  }
  return true;
}

void DropTypedAhead(KeyInput& keys) {
  while (keys.console.KeyPressed()) keys.console.ReadKey();
}

}  // namespace korvan
