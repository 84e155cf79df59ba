// The shell's beep: the answer to a key that has no action.
#pragma once

namespace pc {
class Console;
}

namespace korvan {

// 800 Hz on the speaker for 250 ms, then silence; blocks for the 250 ms.
void Beep(pc::Console& console);

}  // namespace korvan
