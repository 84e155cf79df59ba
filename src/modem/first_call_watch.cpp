// The program's quiet counted on the clock.
#include "modem/first_call_watch.h"

namespace modem {

void FirstCallWatch::Arrange(FirstCall when, pc::Nanos preparationQuiet) {
  when_ = when;
  preparationQuiet_ = preparationQuiet;
  if (when == FirstCall::ByUser) Over();
}

void FirstCallWatch::LineOpened() {
  if (when_ == FirstCall::AfterLineOpened && !over_ && event_ == 0) SchedulePreparation();
}

void FirstCallWatch::OtherAnswered() {
  if (over_) return;
  if (settingUp_)
    Schedule(kSetUpQuietChars * charTime_());
  else
    SchedulePreparation();
}

void FirstCallWatch::SchedulePreparation() {
  clock_.Cancel(event_);
  event_ = 0;
  if (preparationQuiet_ == 0) return;
  event_ = clock_.ScheduleAt(clock_.EventTime() + preparationQuiet_, [this] {
    event_ = 0;
    dial_();
  });
}

void FirstCallWatch::ProgramByte() {
  if (settingUp_ && !over_) Schedule(kSetUpQuietChars * charTime_());
}

void FirstCallWatch::SpeedCommand() {
  if (over_) return;
  speedCommandSeen_ = true;
  settingUp_ = false;
  SchedulePreparation();
}

void FirstCallWatch::StatusAnswered() {
  if (over_) return;
  // The probe that follows a speed command is the set-up's last word.
  if (speedCommandSeen_) return dial_();
  settingUp_ = true;
  Schedule(kSetUpQuietChars * charTime_());
}

void FirstCallWatch::LineClosed() {
  clock_.Cancel(event_);
  event_ = 0;
}

void FirstCallWatch::Over() {
  over_ = true;
  settingUp_ = false;
  clock_.Cancel(event_);
  event_ = 0;
}

void FirstCallWatch::Schedule(pc::Nanos after) {
  clock_.Cancel(event_);
  event_ = clock_.ScheduleAt(clock_.EventTime() + after, [this] {
    event_ = 0;
    // The quiet must have been the program's, not a host too busy to run
    // either of us: woken late, the count starts again from now.
    const pc::Nanos late = clock_.Now() - clock_.EventTime();
    if (late > charTime_()) return Schedule(late + kSetUpQuietChars * charTime_());
    dial_();
  });
}

}  // namespace modem
