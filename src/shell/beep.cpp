// The beep through the console's speaker tone.
#include "shell/beep.h"

#include "platform/console.h"

namespace korvan {

void Beep(pc::Console& console) { console.Tone(800, 250); }

}  // namespace korvan
