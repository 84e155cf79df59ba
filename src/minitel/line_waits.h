// The waits of the Minitel commands: a deadline in timer ticks taken at the
// start, one received byte at a time through PollLine (so the page follows
// the line while a script waits), and an idle machine between passes that
// found nothing.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "minitel/minitel_commands.h"

namespace korvan {

// Script durations are milliseconds; the clock counts ticks of 55 ms.
constexpr uint16_t kMillisPerTick = 55;
constexpr uint32_t MillisToTicks(uint16_t ms) { return ms / kMillisPerTick; }

// One wait. Each pass starts with GoesOn (the time, then Ctrl-Break, tested
// before anything else, so a time-out below 55 ms fails at once) and takes at
// most one byte with Poll.
class LineWait {
 public:
  LineWait(MinitelCommands& commands, uint16_t timeoutMs);
  // False once the time-out has run out or Ctrl-Break was asked for. When
  // the previous pass found nothing and the receive ring is empty, the
  // machine first sleeps until the next interrupt (a byte or a tick).
  bool GoesOn();
  // The sleep of GoesOn alone, for a wait that keeps its own time.
  void Rest();
  // One byte through PollLine; 0 when none came (or a NUL did).
  uint8_t Poll();

 private:
  MinitelCommands& commands_;
  uint32_t start_;
  uint32_t limit_;
  bool foundNothing_ = false;
};

// The pattern's bytes 0 and 1 match any byte. After a mismatch only the
// current byte is tried as a new start (AAB is not found in AAAB).
bool WaitForPattern(MinitelCommands& commands, const ShortString& pattern, uint16_t timeoutMs,
                    ShortString& matched);
// The line quiet for `silenceMs` since the last byte (or the start), within
// the time-out; on the counter's low 16 bits.
bool WaitSilence(MinitelCommands& commands, uint16_t silenceMs, uint16_t timeoutMs);
// `count` non-NUL bytes received.
bool WaitBytes(MinitelCommands& commands, uint16_t count, uint16_t timeoutMs);
// As WaitBytes, the bytes kept; empty on failure.
bool ReceiveBytes(MinitelCommands& commands, uint8_t count, uint16_t timeoutMs, ShortString& received);
// The pattern shown on the page at (column, row); the page is read again only
// after a byte was processed.
bool WaitPageText(MinitelCommands& commands, const ShortString& pattern, uint8_t column, uint8_t row,
                  uint16_t timeoutMs);

}  // namespace korvan
