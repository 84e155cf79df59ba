// Environment, PATH search, full paths, date and time, child programs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/machine.h"

namespace pc {
namespace {

TEST(DosProcess, FileSearchLooksHereFirstThenAlongTheList) {
  char pattern[] = "/tmp/korvan-path-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  mkdir((dir + "/bin").c_str(), 0755);
  std::ofstream(dir + "/bin/KORVAN.CFG") << "/COM1";
  ASSERT_EQ(chdir(dir.c_str()), 0);
  Machine m;
  EXPECT_EQ(m.dos.FileSearch("KORVAN.CFG", ShortString("/nowhere:" + dir + "/bin")), ShortString(dir + "/bin/KORVAN.CFG"));
  std::ofstream(dir + "/KORVAN.CFG") << "/COM2";
  EXPECT_EQ(m.dos.FileSearch("KORVAN.CFG", ShortString(dir + "/bin")), "KORVAN.CFG");
  EXPECT_EQ(m.dos.FileSearch("NONE.CFG", ShortString(dir + "/bin")), "");
  (void)!chdir("/");
  (void)!system(("rm -rf " + dir).c_str());
}

TEST(DosProcess, FullPathFoldsDotsAgainstTheCurrentDirectory) {
  ASSERT_EQ(chdir("/tmp"), 0);
  Machine m;
  EXPECT_EQ(m.dos.FullPath("a\\..\\b\\.\\c.txt"), "/tmp/b/c.txt");
  EXPECT_EQ(m.dos.FullPath("/x/../y"), "/y");
}

TEST(DosProcess, VirtualClockDateAndTimeMoveWithTheClock) {
  Machine m;
  m.dos.SetTimeOfDay(1993, 1, 5, 23, 59, 59);
  DosDate d = m.dos.GetDate();
  EXPECT_EQ(d.year, 1993);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 5);
  EXPECT_EQ(d.dayOfWeek, 2);  // a Tuesday
  m.RunFor(1500 * kNanosPerMilli);
  d = m.dos.GetDate();
  const DosTime t = m.dos.GetTime();
  EXPECT_EQ(d.day, 6);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 50);
}

TEST(DosProcess, ExecRunsAChildWithoutAShellAndKeepsItsExitCode) {
  Machine m;
  uint16_t code = 99;
  EXPECT_EQ(m.dos.Exec("/bin/sh", "-c exit\\ 3", code), 0);  // no shell splitting: one word "exit\ 3"
  EXPECT_NE(code, 99);
  EXPECT_EQ(m.dos.Exec("/bin/true", "", code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(m.dos.Exec("/bin/false", "", code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(m.dos.Exec("true", "", code), dos_error::kFileNotFound);  // no PATH search
  EXPECT_EQ(m.dos.Exec("/no/such/program", "", code), dos_error::kFileNotFound);
  EXPECT_EQ(m.dos.Exec("/tmp", "", code), dos_error::kAccessDenied);
}

// Quotes group words with blanks in them; CP437 arguments reach the child in
// the host's encoding.
TEST(DosProcess, ExecPassesQuotedArgumentsWhole) {
  Machine m;
  uint16_t code = 99;
  EXPECT_EQ(m.dos.Exec("/bin/sh", "-c \"exit 7\"", code), 0);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(m.dos.Exec("/bin/sh", "-c \"test \\\"$0\\\" = '\x82t\x82 x'\" \"\x82t\x82 x\"", code), 0);
  EXPECT_EQ(code, 0);
}

TEST(DosProcess, GetEnvReadsTheHostEnvironment) {
  setenv("KORVAN_TEST_VALUE", "abc", 1);
  Machine m;
  EXPECT_EQ(m.dos.GetEnv("KORVAN_TEST_VALUE"), "abc");
  EXPECT_EQ(m.dos.GetEnv("KORVAN_TEST_UNSET_VALUE"), "");
}

}  // namespace
}  // namespace pc
