// When the modem makes its first call by itself, for each way of arranging
// it: the program's set-up watched on the virtual clock.
#include "modem/first_call_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace modem {
namespace {

constexpr pc::Nanos kMs = pc::kNanosPerMilli;
constexpr pc::Nanos kCharTime = kMs;  // the set-up's quiet is then 8 ms
constexpr pc::Nanos kPreparation = 2000 * kMs;

enum class Event : uint8_t { LineOpened, ProgramByte, StatusAnswered, SpeedCommand, OtherAnswered, LineClosed };

struct Step {
  pc::Nanos at;
  Event event;
};

void RunUntil(pc::Clock& clock, pc::Nanos until) {
  while (clock.NextEventTime() <= until) {
    clock.AdvanceTo(clock.NextEventTime());
    while (clock.RunDueEvent()) {
    }
  }
  clock.AdvanceTo(until);
}

TEST(FirstCallWatch, DialsOnceTheProgramIsDoneAsArranged) {
  struct Case {
    const char* name;
    FirstCall when;
    pc::Nanos preparation;
    std::vector<Step> steps;
    pc::Nanos dialAt;  // pc::kNever: no call by itself
  };
  using E = Event;
  constexpr FirstCall kRequest = FirstCall::AfterFirstRequest;
  constexpr FirstCall kOpened = FirstCall::AfterLineOpened;
  const Case cases[] = {
      {"the probe answered, then the set-up's quiet", kRequest, 0, {{0, E::StatusAnswered}}, 8 * kMs},
      {"each byte of the program counts the quiet again", kRequest, 0,
       {{0, E::StatusAnswered}, {5 * kMs, E::ProgramByte}}, 13 * kMs},
      {"the probe after a speed command ends the set-up", kRequest, 0,
       {{0, E::StatusAnswered}, {3 * kMs, E::SpeedCommand}, {10 * kMs, E::StatusAnswered}}, 10 * kMs},
      {"a speed command and no probe: waited for", kRequest, 0, {{0, E::SpeedCommand}}, pc::kNever},
      {"a speed command and no probe: the preparation quiet", kRequest, kPreparation, {{0, E::SpeedCommand}},
       kPreparation},
      {"bytes after a speed command count nothing", kRequest, kPreparation,
       {{0, E::SpeedCommand}, {1000 * kMs, E::ProgramByte}}, kPreparation},
      {"another answer first: the preparation quiet", kRequest, kPreparation, {{0, E::OtherAnswered}},
       kPreparation},
      {"another answer first, no preparation quiet", kRequest, 0, {{0, E::OtherAnswered}}, pc::kNever},
      {"another answer while setting up: the set-up's quiet", kRequest, kPreparation,
       {{0, E::StatusAnswered}, {4 * kMs, E::OtherAnswered}}, 12 * kMs},
      {"the line opened counts nothing after the first request", kRequest, kPreparation,
       {{0, E::LineOpened}}, pc::kNever},
      {"the line opened and nothing asked", kOpened, kPreparation, {{0, E::LineOpened}}, kPreparation},
      {"the line opened again: the first count holds", kOpened, kPreparation,
       {{0, E::LineOpened}, {500 * kMs, E::LineOpened}}, kPreparation},
      {"the line opened, then the probe", kOpened, kPreparation,
       {{0, E::LineOpened}, {100 * kMs, E::StatusAnswered}}, 108 * kMs},
      {"the line closed: no call", kRequest, 0, {{0, E::StatusAnswered}, {4 * kMs, E::LineClosed}}, pc::kNever},
      {"the line closed, then the program speaks again", kRequest, 0,
       {{0, E::StatusAnswered}, {4 * kMs, E::LineClosed}, {100 * kMs, E::ProgramByte}}, 108 * kMs},
      {"by the user only: never by itself", FirstCall::ByUser, kPreparation,
       {{0, E::LineOpened}, {1 * kMs, E::StatusAnswered}, {2 * kMs, E::SpeedCommand}, {3 * kMs, E::StatusAnswered}},
       pc::kNever},
  };
  for (const Case& c : cases) {
    pc::Clock clock(pc::ClockMode::Virtual);
    std::vector<pc::Nanos> dials;
    FirstCallWatch* self = nullptr;
    FirstCallWatch watch(clock, [] { return kCharTime; }, [&] {
      dials.push_back(clock.EventTime());
      self->Over();  // as its owner does once it dials
    });
    self = &watch;
    watch.Arrange(c.when, c.preparation);
    for (const Step& s : c.steps) {
      RunUntil(clock, s.at);
      switch (s.event) {
        case Event::LineOpened: watch.LineOpened(); break;
        case Event::ProgramByte: watch.ProgramByte(); break;
        case Event::StatusAnswered: watch.StatusAnswered(); break;
        case Event::SpeedCommand: watch.SpeedCommand(); break;
        case Event::OtherAnswered: watch.OtherAnswered(); break;
        case Event::LineClosed: watch.LineClosed(); break;
      }
    }
    RunUntil(clock, 60 * pc::kNanosPerSecond);
    if (c.dialAt == pc::kNever) {
      EXPECT_TRUE(dials.empty()) << c.name;
    } else {
      EXPECT_EQ(dials, std::vector<pc::Nanos>{c.dialAt}) << c.name;
    }
    EXPECT_EQ(watch.IsOver(), c.dialAt != pc::kNever || c.when == FirstCall::ByUser) << c.name;
  }
}

}  // namespace
}  // namespace modem
