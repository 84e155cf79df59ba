// DELAY, SOUND, NOSOUND, BEEP, RANDOMIZE and EXEC on the virtual PC: waits
// run on the virtual clock, the speaker is read back from its ports.
#include <gtest/gtest.h>

#include "script_fixture.h"

using namespace script;
using script_test::ScriptRun;

namespace {

pc::Nanos Ms(int ms) { return static_cast<pc::Nanos>(ms) * pc::kNanosPerMilli; }

TEST(DeviceStatements, DelayWaitsOnTheClock) {
  ScriptRun run;
  const pc::Nanos start = run.machine.clock.Now();
  run.Run("DELAY(1500)\r\nDELAY(0)\r\n");
  EXPECT_EQ(run.machine.clock.Now() - start, Ms(1500));
  EXPECT_TRUE(run.output.empty());
}

TEST(DeviceStatements, DelayArguments) {
  ScriptRun run;
  run.Run("DELAY(70000)");
  EXPECT_EQ(run.Joined(), "*** Erreur Ligne 1 (Col.7,\"70000\") : Type incorrect\n");
}

TEST(DeviceStatements, SoundAndNoSound) {
  ScriptRun run;
  ASSERT_TRUE(run.Open("SOUND(440)\r\nNOSOUND\r\nSOUND(1000, 200)\r\nSOUND(18)\r\nSOUND(500)\r\nSOUND(10)\r\n"));
  ASSERT_TRUE(ScriptStep(run.engine));
  EXPECT_TRUE(run.machine.speaker.IsOn());
  EXPECT_NEAR(run.machine.speaker.FrequencyHz(), 440, 1);
  ASSERT_TRUE(ScriptStep(run.engine));
  EXPECT_FALSE(run.machine.speaker.IsOn());
  const pc::Nanos before = run.machine.clock.Now();
  ASSERT_TRUE(ScriptStep(run.engine));
  EXPECT_EQ(run.machine.clock.Now() - before, Ms(200));
  EXPECT_FALSE(run.machine.speaker.IsOn());
  EXPECT_EQ(run.machine.speaker.tonesStarted, 2u);
  ASSERT_TRUE(ScriptStep(run.engine));  // 18 Hz leaves the speaker alone
  EXPECT_FALSE(run.machine.speaker.IsOn());
  ASSERT_TRUE(ScriptStep(run.engine));
  ASSERT_TRUE(ScriptStep(run.engine));  // ... also while it sounds
  EXPECT_TRUE(run.machine.speaker.IsOn());
  EXPECT_NEAR(run.machine.speaker.FrequencyHz(), 500, 1);
  EXPECT_TRUE(run.output.empty());
  ScriptClose(run.engine);  // the end of a script silences the speaker
  EXPECT_FALSE(run.machine.speaker.IsOn());
}

TEST(DeviceStatements, Beep) {
  ScriptRun run;
  const pc::Nanos start = run.machine.clock.Now();
  run.Run("BEEP\r\n");
  EXPECT_EQ(run.machine.clock.Now() - start, Ms(250));
  EXPECT_EQ(run.machine.speaker.tonesStarted, 1u);
  EXPECT_FALSE(run.machine.speaker.IsOn());
}

TEST(DeviceStatements, SoundSyntax) {
  struct Case {
    const char* line;
    const char* report;
  } cases[] = {
      {"SOUND 440", "*** Erreur Ligne 1 (Col.7,\"440\") : '(' attendu"},
      {"SOUND(440, 100", "*** Erreur Ligne 1 (Col.15,\"[EOLN]\") : ')' attendu"},
      {"SOUND(440) X", "*** Erreur Ligne 1 (Col.12,\"X\") : Trop de param\x82tres"},
      {"SOUND(440, 100) X", "*** Erreur Ligne 1 (Col.17,\"X\") : Trop de param\x82tres"},
      {"NOSOUND()", "*** Erreur Ligne 1 (Col.8,\"(\") : Trop de param\x82tres"},
  };
  for (const Case& c : cases) {
    ScriptRun run;
    run.Run(c.line);
    EXPECT_EQ(run.output, std::vector<std::string>{c.report}) << c.line;
  }
}

TEST(DeviceStatements, RandomizeSeeds) {
  ScriptRun run;
  run.machine.dos.SetTimeOfDay(2026, 12, 12, 10, 20, 30);
  run.engine.randomSeed = 0;
  run.Run("RANDOMIZE\r\n");
  EXPECT_NE(run.engine.randomSeed, 0u);
  EXPECT_TRUE(run.output.empty());
}

TEST(DeviceStatements, ExecHandsProgramAndTail) {
  ScriptRun run;
  std::string program;
  std::string tail;
  run.engine.RunProgram = [&](const ShortString& p, const ShortString& t, uint16_t& exitCode) -> uint16_t {
    program = p.str();
    tail = t.str();
    exitCode = 3;
    return 2;
  };
  run.Run("DEFSTR P\r\nP = 'prog'\r\nEXEC(P, '-a  b')\r\n");
  EXPECT_EQ(program, "prog");
  EXPECT_EQ(tail, "-a  b");
  EXPECT_EQ(run.engine.lastExecError, 2);
  EXPECT_EQ(run.engine.lastExecExitCode, 3);
  EXPECT_TRUE(run.output.empty());
}

TEST(DeviceStatements, ExecRunsAHostProgram) {
  ScriptRun run;
  run.Run("EXEC('/bin/sh', '-c true')\r\n");
  EXPECT_EQ(run.engine.lastExecError, 0);
  EXPECT_EQ(run.engine.lastExecExitCode, 0);
  run.Run("EXEC('/nonexistent/program', '')\r\n");
  EXPECT_EQ(run.engine.lastExecError, 2);
  EXPECT_TRUE(run.output.empty());
}

TEST(DeviceStatements, ExecSyntax) {
  ScriptRun run;
  bool ran = false;
  run.engine.RunProgram = [&](const ShortString&, const ShortString&, uint16_t&) -> uint16_t {
    ran = true;
    return 0;
  };
  run.Run("EXEC('a')\r\n");
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.Joined(), "*** Erreur Ligne 1 (Col.9,\")\") : ',' attendu\n");
}

}  // namespace
