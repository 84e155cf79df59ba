// The console run-time: extended keys, Ctrl-Break, delay and tone.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace pc {
namespace {

TEST(Console, KeysWithoutACharacterReadAsZeroThenTheScanCode) {
  Machine m;
  Console con(m);
  con.Init();
  m.keyboard.Push(KeyWord(scan::kF1, 0));
  m.keyboard.Push(KeyWord(0x1E, 'a'));
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_EQ(con.ReadKey(), scan::kF1);
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_FALSE(con.KeyPressed());
}

TEST(Console, CtrlBreakLeavesCode3WhenTheCheckIsOff) {
  Machine m;
  Console con(m);
  con.Init();
  con.checkBreak = false;
  m.keyboard.SignalBreak();
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_EQ(con.ReadKey(), 3);
}

TEST(Console, ReadKeyWaitsOnTheClockUntilAKeyArrives) {
  Machine m;
  Console con(m);
  con.Init();
  m.clock.ScheduleAfter(5 * kNanosPerSecond, [&] { m.keyboard.Push(KeyWord(0x1C, 13)); });
  EXPECT_EQ(con.ReadKey(), 13);
  EXPECT_GE(m.clock.Now(), 5 * kNanosPerSecond);
}

TEST(Console, DelayLetsTheTimerRun) {
  Machine m;
  Console con(m);
  con.Delay(1000);
  EXPECT_EQ(m.clock.Now(), kNanosPerSecond);
  EXPECT_EQ(m.memory.ReadDword(bda::kSegment, bda::kTickCount), 18u);
}

TEST(Console, SoundProgramsChannel2AndTheSpeakerGate) {
  Machine m;
  Console con(m);
  con.Sound(440);
  EXPECT_TRUE(m.speaker.IsOn());
  EXPECT_NEAR(m.speaker.FrequencyHz(), 440, 1);
  con.NoSound();
  EXPECT_FALSE(m.speaker.IsOn());
  EXPECT_EQ(m.speaker.tonesStarted, 1u);
}

}  // namespace
}  // namespace pc
