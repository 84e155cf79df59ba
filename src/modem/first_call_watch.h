// When the modem makes its first call by itself: once the program setting the
// Minitel up is done with it. That is the probe answered after a speed
// command, or a probe answered and then a few character times of quiet from
// the program (time to read the answer and send a speed command or another
// probe). A Minitel that never answers is never dialled for.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace modem {

// The quiet, in character times, after which the program is taken to be
// done with the Minitel (as the simulated Minitel's modem counts).
constexpr int kSetUpQuietChars = 8;

// When the first call may be made by itself: counted from the program's
// opening of the line (where it may show a banner for as long as the user
// reads it), from its first request, or never (only on the Connexion/Fin key).
enum class FirstCall : uint8_t { AfterLineOpened, AfterFirstRequest, ByUser };

class FirstCallWatch {
 public:
  // `charTime`: the line's character time now; `dial`: the call to make.
  FirstCallWatch(pc::Clock& clock, std::function<pc::Nanos()> charTime, std::function<void()> dial)
      : clock_(clock), charTime_(std::move(charTime)), dial_(std::move(dial)) {}
  ~FirstCallWatch() { clock_.Cancel(event_); }
  FirstCallWatch(const FirstCallWatch&) = delete;
  FirstCallWatch& operator=(const FirstCallWatch&) = delete;

  // How the call is made: `preparationQuiet` is how long a program that
  // opened the line and asks nothing, that sent a speed command and no probe
  // after it, or that was answered anything but the probe, is given before
  // it is taken to be done (0: it is waited for). At first, AfterFirstRequest
  // and no such quiet.
  void Arrange(FirstCall when, pc::Nanos preparationQuiet);
  // The program opened the line (with AfterLineOpened, the quiet starts).
  void LineOpened();
  // The Minitel answered one of the program's requests other than the
  // status probe and the speed command.
  void OtherAnswered();
  // A byte from the program: the set-up is not over yet.
  void ProgramByte();
  // The program changes the Minitel's speed: only the answer at the new
  // speed ends the set-up; one that cannot take it keeps the program's
  // "non prêt" box, and no call.
  void SpeedCommand();
  // The Minitel answered the program's status probe.
  void StatusAnswered();
  // The program closed the line: no call until it speaks again.
  void LineClosed();
  // The first call was made (by the watch or by a key), or none will be:
  // the watch is over.
  void Over();
  bool IsOver() const { return over_; }

 private:
  void Schedule(pc::Nanos after);
  void SchedulePreparation();

  pc::Clock& clock_;
  std::function<pc::Nanos()> charTime_;
  std::function<void()> dial_;
  FirstCall when_ = FirstCall::AfterFirstRequest;
  pc::Nanos preparationQuiet_ = 0;
  bool over_ = false;
  bool settingUp_ = false;  // a probe answered: the program's quiet is counted
  bool speedCommandSeen_ = false;
  pc::Clock::EventId event_ = 0;
};

}  // namespace modem
