// Looking at the first line's end in the read buffer.
#include "script/line_ends.h"

#include "script/engine.h"

namespace script {

bool ScriptFirstLineHasLoneLf(const ScriptEngine& engine) {
  if (!engine.fileOpen || !engine.readBuffer) return false;
  for (uint16_t i = 0; i < engine.bytesInBuffer; ++i) {
    const uint8_t b = engine.readBuffer[i];
    if (b == 0x1A) return false;  // end of the file
    if (b == '\r' && i + 1 < engine.bytesInBuffer && engine.readBuffer[i + 1] == '\n') return false;
    if (b == '\n') return true;
  }
  return false;
}

}  // namespace script
