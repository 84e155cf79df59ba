// Finding the local Minitel at whatever speed its socket is set to, switching
// it to 1200 bit/s, offering a retry when it does not answer, and putting its
// speed back at the end.
#pragma once

#include <cstdint>
#include <functional>

#include "common/short_string.h"
#include "serial/uart_driver.h"
#include "shell/command_keys.h"

namespace pc {
class Console;
}

namespace korvan {

class TextScreen;

struct SpeedEntry {
  uint16_t bitRate;
  uint16_t divisor;
  uint8_t code;  // what the Minitel's speed command takes
};
inline constexpr SpeedEntry kSpeedTable[5] = {
    {75, 1536, 0x49}, {300, 384, 0x52}, {1200, 96, 0x64}, {4800, 24, 0x76}, {9600, 12, 0x7F}};
inline constexpr uint8_t kSpeedSearchOrder[5] = {2, 3, 4, 1, 0};
constexpr uint8_t kSpeed1200 = 2;
constexpr uint8_t kSpeedNeverChanged = 0xFF;

// What the set-up works with: the line, the console (for its delay), the
// tick counter, and the speed the Minitel was first found at.
struct MinitelSetup {
  SerialDriver& driver;
  SerialPort& port;
  pc::Console& console;
  std::function<uint32_t()> readTicks;
  uint8_t originalSpeed = kSpeedNeverChanged;
};

ShortString StatusProbe();
ShortString StatusReplyPattern();
ShortString SpeedCommand(uint8_t speedIndex);

// A NUL in the pattern matches any byte but NUL; received NULs are skipped.
bool WaitForReply(MinitelSetup& setup, const ShortString& pattern, uint16_t interCharLimit, uint16_t overallLimit,
                  ShortString& received);
uint16_t ReplyTimeout(bool slow, uint8_t speedIndex, uint16_t count);
bool DetectMinitel(MinitelSetup& setup, uint8_t wanted, bool slow);
void RestoreMinitelSpeed(MinitelSetup& setup);
// True when the main loop may start.
bool PrepareLocalMinitel(MinitelSetup& setup, TextScreen& screen, KeyInput& keys, bool ignoreLocalMinitel,
                         bool slowInit);

}  // namespace korvan
