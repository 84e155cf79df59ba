// The shell's key reader: Ctrl-Break delivered as an extended key, keys
// without a character as their extended code. Never waits.
#pragma once

#include <cstdint>

namespace pc {
class Console;
}

namespace korvan {

constexpr uint8_t kBreakKeyCode = 0xFF;

// The console and the Ctrl-Break flag the break hook sets.
struct KeyInput {
  pc::Console& console;
  bool& breakRequested;
  // The keyboard queues a character of code 3 with every Ctrl-Break; once the
  // break itself was delivered that character is dropped, so that whatever
  // the break closed or opened, nothing beeps at it afterwards.
  bool dropBreakCharacter = false;
};

// True and the key when one was waiting (or Ctrl-Break was requested).
bool ReadCommandKey(KeyInput& keys, uint8_t& code, bool& extended);
// Reads and drops every key already waiting (a break request stays).
void DropTypedAhead(KeyInput& keys);

}  // namespace korvan
