// AbortKeyPressed over the shell's key reader.
#include "shell/abort_key.h"

namespace korvan {

bool AbortKeyPressed(KeyInput& keys) {
  uint8_t code = 0;
  bool extended = false;
  if (!ReadCommandKey(keys, code, extended)) return false;
  return !extended && (code == 27 || code == 'A' || code == 'a');
}

}  // namespace korvan
