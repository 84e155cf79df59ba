// The shell's beep: the answer to a key that has no action.
#pragma once

namespace pc {
class Console;
}

namespace korvan {

// 800 Hz on the speaker for 250 ms, then silence. Unlike the DOS program it
// does not block for the 250 ms: the loop goes on (the line, the script)
// and a paste of keys that only beep passes at once; a beep asked while one
// sounds adds nothing.
void Beep(pc::Console& console);

}  // namespace korvan
