// The run-time's console: the keyboard as a Pascal program reads it
// (KeyPressed, ReadKey giving 0 then the scan code for keys without a
// character), its own Ctrl-Break check, the speaker tone and the delay.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class Console {
 public:
  explicit Console(Machine& machine) : machine_(machine) {}
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Installs the console's Ctrl-Break handler on int 1Bh: Ctrl-Break leaves
  // the code 3 to be read, and ends the program while checkBreak is on.
  void Init();
  bool checkBreak = true;

  bool KeyPressed();
  uint8_t ReadKey();

  void Sound(uint16_t hertz);
  void NoSound();
  // Sounds `hertz` for `ms` and returns at once, the silence coming from the
  // clock; while a tone sounds another is not started: tones do not queue.
  void Tone(uint16_t hertz, uint32_t ms);
  // Waits ms milliseconds, interrupts going on meanwhile; less when
  // `cutShort` is given and becomes set.
  void Delay(uint32_t ms, const bool* cutShort = nullptr);

 private:
  void OnBreak();
  void CheckBreak();

  Machine& machine_;
  uint8_t pendingScan_ = 0;
  bool breakHit_ = false;
  uint64_t toneEnd_ = 0;  // the clock event that silences the tone; 0 while none sounds
};

}  // namespace pc
