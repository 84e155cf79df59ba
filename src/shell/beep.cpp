// The beep through the console's speaker tone and delay.
#include "shell/beep.h"

#include "platform/console.h"

namespace korvan {

void Beep(pc::Console& console) {
  console.Sound(800);
  console.Delay(250);
  console.NoSound();
}

}  // namespace korvan
