// Console run-time over int 16h, the speaker ports and the clock.
#include "platform/console.h"

#include "platform/machine.h"

namespace pc {

void Console::Init() {
  machine_.SetVector(kIntCtrlBreak, Bind<&Console::OnBreak>(this));
}

void Console::OnBreak() { breakHit_ = true; }

void Console::CheckBreak() {
  if (breakHit_ && checkBreak) machine_.Terminate(255);
}

bool Console::KeyPressed() {
  uint16_t key;
  const bool waiting = machine_.KeyWaiting(key);  // a safe point: a break may land here
  CheckBreak();
  return pendingScan_ != 0 || breakHit_ || waiting;
}

uint8_t Console::ReadKey() {
  CheckBreak();
  if (pendingScan_) {
    const uint8_t s = pendingScan_;
    pendingScan_ = 0;
    return s;
  }
  for (;;) {
    if (breakHit_) {
      breakHit_ = false;
      return 3;
    }
    uint16_t key;
    if (machine_.KeyWaiting(key)) break;
    machine_.WaitForInterrupt();
    CheckBreak();
  }
  const uint16_t key = machine_.ReadKey();
  const uint8_t ch = static_cast<uint8_t>(key);
  if (ch == 0) pendingScan_ = static_cast<uint8_t>(key >> 8);
  return ch;
}

void Console::Sound(uint16_t hertz) {
  if (hertz < 19) hertz = 19;  // the timer's count must fit in 16 bits
  const uint32_t count = 1193182 / hertz;
  machine_.Out(0x43, 0xB6);
  machine_.Out(0x42, static_cast<uint8_t>(count));
  machine_.Out(0x42, static_cast<uint8_t>(count >> 8));
  machine_.Out(0x61, static_cast<uint8_t>(machine_.In(0x61) | 0x03));
}

void Console::NoSound() { machine_.Out(0x61, static_cast<uint8_t>(machine_.In(0x61) & ~0x03)); }

void Console::Tone(uint16_t hertz, uint32_t ms) {
  if (toneEnd_ != 0) return;
  Sound(hertz);
  toneEnd_ = machine_.clock.ScheduleAfter(static_cast<Nanos>(ms) * kNanosPerMilli, [this] {
    toneEnd_ = 0;
    // Straight to the speaker: a clock event runs inside a safe point.
    machine_.speaker.Out(kSystemControlPort, static_cast<uint8_t>(machine_.speaker.In(kSystemControlPort) & ~0x03));
  });
}

Console::~Console() {
  if (toneEnd_ != 0) machine_.clock.Cancel(toneEnd_);
}

void Console::Delay(uint32_t ms, const bool* cutShort) {
  const Nanos end = machine_.clock.Now() + static_cast<Nanos>(ms) * kNanosPerMilli;
  const Clock::EventId wake = machine_.clock.ScheduleAt(end, [] {});
  while (machine_.clock.Now() < end && !(cutShort && *cutShort)) machine_.WaitForInterrupt();
  machine_.clock.Cancel(wake);
}

}  // namespace pc
