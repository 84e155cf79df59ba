// File functions and statements through the interpreter, on files the tests
// compose in their own directory.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "library_fixture.h"
#include "script/library/script_files.h"
#include "script/run_loop.h"

namespace library_test {
namespace {

class FileFunctions : public LibraryTest {
 protected:
  // "FILEOPEN('<dir>/name')" and the like, with the test directory's path.
  std::string Q(const std::string& name) { return "'" + PathOf(name) + "'"; }
  // Opens a file whose bytes the test wrote into WORD variable H.
  void OpenWith(const std::string& bytes) {
    WriteFile("in.dat", bytes);
    ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILEOPEN(" + Q("in.dat") + ")"}));
    ASSERT_NE(Var("H"), "WORD 0");
  }
  // The host descriptor behind the file the test opened as name.
  int HostFdOf(const std::string& name) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(PathOf(name));
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(entry.path(), ec) == target)
        return std::stoi(entry.path().filename().string());
    }
    return -1;
  }
  int OpenFileCount() {
    int n = 0;
    for (auto* f = engine.openFiles; f; f = f->next) ++n;
    return n;
  }
};

TEST_F(FileFunctions, OpenFailsQuietlyAndLeavesNothingPending) {
  EXPECT_EQ(Eval("FILEOPEN(" + Q("none.txt") + ")"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  EXPECT_EQ(Eval("FILEOPEN(" + Q("nodir/x.txt") + ")"), "WORD 0");
  EXPECT_EQ(Eval("FILECREAT(" + Q("nodir/x.txt") + ")"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(FileFunctions, CreateThenOpenGiveTwoNumbersForOneFile) {
  ASSERT_TRUE(RunAll({"DEFWORD A B", "A = FILECREAT(" + Q("two.txt") + ")", "B = FILEOPEN(" + Q("two.txt") + ")"}));
  EXPECT_NE(Var("A"), "WORD 0");
  EXPECT_NE(Var("B"), "WORD 0");
  EXPECT_NE(Var("A"), Var("B"));
  ASSERT_TRUE(RunAll({"FILEWRITESTR(A, 'hello')", "FILECLOSE(A)"}));
  EXPECT_EQ(Eval("FILEREADSTR(B, 10)"), "STR 'hello'");
  EXPECT_EQ(Eval("FILEEOF(B)"), "BOOL TRUE");
}

TEST_F(FileFunctions, DosNamingMatchesWithoutCase) {
  WriteFile("Mixed.TXT", "abc");
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILEOPEN(" + Q("MIXED.txt") + ")"}));
  EXPECT_EQ(Eval("FILEREADSTR(H, 255)"), "STR 'abc'");
  const std::string backslashed = "'" + PathOf("mixed.txt").replace(PathOf("").size() - 1, 1, "\\") + "'";
  EXPECT_NE(Eval("FILEOPEN(" + backslashed + ")"), "WORD 0");
}

TEST_F(FileFunctions, ReadLineOverItsByteSequences) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"AB\r\nCD", {"STR 'AB'", "STR 'CD'", "STR ''"}},
      {"AB\rCD\r\n", {"STR 'AB#13CD'", "STR ''"}},
      {"AB\nCD", {"STR 'AB#10CD'"}},
      {"\r\r\nX\r\n", {"STR '#13#13#10X'", "STR ''"}},
      {"AB\r", {"STR 'AB'", "STR ''"}},
  };
  for (const auto& c : cases) {
    engine.errorFlag = false;
    script::CloseAllScriptFiles(engine);
    Run("FREEVAR H");
    OpenWith(c.bytes);
    for (const auto& line : c.lines) EXPECT_EQ(Eval("FILEREADLN(H)"), line) << c.bytes.size();
    EXPECT_EQ(Eval("FILEEOF(H)"), "BOOL TRUE");
  }
}

TEST_F(FileFunctions, ReadLineOfThreeHundredBytes) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  OpenWith(bytes + "\r\nnext\r\n");
  const std::string first = Eval("FILEREADLN(H)");
  EXPECT_EQ(first, "STR '" + bytes.substr(0, 255) + "'");
  EXPECT_EQ(Eval("FILEREADLN(H)"), "STR '" + bytes.substr(256) + "'");
  EXPECT_EQ(Eval("FILEREADLN(H)"), "STR 'next'");
  // A CR as the 256th byte loses itself and the byte after it.
  engine.errorFlag = false;
  script::CloseAllScriptFiles(engine);
  Run("FREEVAR H");
  OpenWith(std::string(255, 'x') + "\rAB\r\n");
  EXPECT_EQ(Eval("LENGTH(FILEREADLN(H))"), "BYTE 255");
  EXPECT_EQ(Eval("FILEREADLN(H)"), "STR 'B'");
}

TEST_F(FileFunctions, WriteForms) {
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILECREAT(" + Q("out.dat") + ")"}));
  ExpectTable({
      {"FILEWRITE(H, 1)", "WORD 6"},
      {"FILEWRITE(H, TRUE)", "WORD 1"},
      {"FILEWRITE(H, 7)", "WORD 6"},
      {"FILEWRITE(H, 'ABC', 4)", "WORD 4"},
      {"FILEWRITE(H, 'A', 0)", "WORD 0"},
      {"FILEWRITESTR(H, 'ab', '', 'c')", "WORD 3"},
      {"FILEWRITELN(H, 'ab')", "WORD 4"},
      {"FILEWRITELN(H, '')", "WORD 2"},
      {"FILEWRITELN(H)", "error 11"},
      {"FILEWRITE(H, 'A', 300)", "WORD 256"},
      {"FILEWRITE(H)", "error 11"},
      {"FILEWRITE(H, 1, 2, 3)", "error 10"},
  });
  const std::string expected = std::string("\x81\0\0\0\0\0", 6) + std::string("\x01", 1) +
                               std::string("\x83\0\0\0\0\x60", 6) + "\x03" "ABC" + "abc" + "ab\r\n" + "\r\n" +
                               "\x01" "A" + std::string(254, '\0');
  EXPECT_EQ(Eval("FILESIZE(H)"), "LONG " + std::to_string(expected.size()));
  EXPECT_EQ(Eval("FILEPOS(H)"), "LONG " + std::to_string(expected.size()));
  ASSERT_TRUE(Run("FILECLOSE(H)"));
  EXPECT_EQ(ReadFile("out.dat"), expected);
}

TEST_F(FileFunctions, ReadCountsAndReadStr) {
  OpenWith("0123456789");
  ExpectTable({
      {"FILEREAD(H, 1)", "WORD 6"},
      {"FILEPOS(H)", "LONG 6"},
      {"FILEREAD(H, TRUE)", "WORD 1"},
      {"FILEREAD(H, 'x')", "WORD 3"},  // short at the end of the file: no failure
      {"IORESULT", "WORD 0"},
      {"FILEEOF(H)", "BOOL TRUE"},
      {"FILEREADSTR(H, 1000)", "STR ''"},
  });
  ASSERT_TRUE(Run("FILESEEK(H, 2)"));
  EXPECT_EQ(Eval("FILEREADSTR(H, 3)"), "STR '234'");
  EXPECT_EQ(Eval("FILEREADSTR(H, 65535)"), "STR '56789'");
  EXPECT_EQ(Eval("FILEREADSTR(H, 65536)"), "error 7");
}

TEST_F(FileFunctions, UnknownNumbersLeaveCodeSix) {
  ExpectTable({
      {"FILEPOS(999)", "LONG 0"},
      {"IORESULT", "WORD 6"},
      {"IORESULT", "WORD 0"},
      {"FILESIZE(5)", "LONG 0"},
      {"FILEEOF(5)", "BOOL FALSE"},
      {"FILEREAD(5, 1)", "WORD 0"},
      {"FILEWRITE(5, 1)", "WORD 0"},
      {"FILEREADSTR(5, 3)", "STR ''"},
      {"FILEREADLN(5)", "STR ''"},
      {"FILEWRITESTR(5, 'abc', 'd')", "WORD 0"},
      {"FILEWRITELN(5, 'abc')", "WORD 0"},
      {"IORESULT", "WORD 6"},
      // The whole list is still read and checked.
      {"FILEWRITESTR(5, 'abc', 1)", "error 2"},
  });
  WriteFile("there.txt", "x");
  EXPECT_EQ(Eval("FILEPOS(999)"), "LONG 0");
  EXPECT_NE(Eval("FILEOPEN(" + Q("there.txt") + ")"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
}

TEST_F(FileFunctions, Statements) {
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILECREAT(" + Q("s.txt") + ")", "FILEWRITESTR(H, 'abcdef')",
                      "FILESEEK(H, 3)", "FILETRUNCATE(H)"}));
  EXPECT_EQ(Eval("FILESIZE(H)"), "LONG 3");
  ASSERT_TRUE(RunAll({"FILESEEK(H, 10)", "FILEWRITESTR(H, 'z')"}));
  EXPECT_EQ(Eval("FILESIZE(H)"), "LONG 11");
  ASSERT_TRUE(RunAll({"FILESEEK(H, 0)", "FILETRUNCATE(H) ; empties it"}));
  EXPECT_EQ(Eval("FILESIZE(H)"), "LONG 0");
  ASSERT_TRUE(Run("FILECLOSE(H)"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  ASSERT_TRUE(Run("FILECLOSE(H)"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 6");
  EXPECT_FALSE(Run("FILECLOSE(H) X"));
  EXPECT_EQ(LastError(), 8);
  EXPECT_FALSE(Run("FILECLOSE H"));
  EXPECT_EQ(LastError(), 9);
  EXPECT_EQ(Eval("IORESULT"), "WORD 6");  // the statement ran before its line failed

  ASSERT_TRUE(Run("FILERENAME(" + Q("s.txt") + ", " + Q("t.txt") + ")"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  EXPECT_EQ(ReadFile("t.txt"), "");
  ASSERT_TRUE(Run("FILERENAME(" + Q("s.txt") + ", " + Q("u.txt") + ")"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 2");
  ASSERT_TRUE(Run("FILEERASE(" + Q("t.txt") + ")"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  ASSERT_TRUE(Run("FILEERASE(" + Q("t.txt") + ")"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 2");
  ASSERT_TRUE(Run("FILESEEK(77, 0)"));
  EXPECT_EQ(Eval("IORESULT"), "WORD 6");
  EXPECT_FALSE(Run("FILESEEK(77)"));
  EXPECT_EQ(LastError(), 11);
  EXPECT_EQ(Eval("FILECLOSE(1)"), "error 19");
}

TEST_F(FileFunctions, StandardHandlesAndCleanUp) {
  EXPECT_EQ(Eval("FILECREAT('')"), "WORD 1");
  EXPECT_EQ(Eval("FILEOPEN('')"), "WORD 0");
  EXPECT_EQ(OpenFileCount(), 2);
  ASSERT_TRUE(Run("FILECLOSE(0)"));
  EXPECT_EQ(OpenFileCount(), 1);
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILECREAT(" + Q("left.txt") + ")", "FILEWRITESTR(H, 'kept')"}));
  EXPECT_EQ(OpenFileCount(), 2);
  const uint32_t used = machine.dos.heap.Used();
  script::CloseAllScriptFiles(engine);
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_LT(machine.dos.heap.Used(), used);
  EXPECT_EQ(ReadFile("left.txt"), "kept");
  // The standard output stays usable after its record went away.
  uint16_t done = 0;
  EXPECT_EQ(machine.dos.Write(1, "", 0, done), 0);
}

TEST_F(FileFunctions, TheEndOfAScriptClosesItsFiles) {
  const std::string script = "DEFWORD H\r\nH = FILECREAT(" + Q("end.txt") + ")\r\nFILEWRITELN(H, 'x')\r\n";
  WriteFile("end.zmk", script);
  const uint32_t used = machine.dos.heap.Used();
  ASSERT_TRUE(script::ScriptOpen(engine, ShortString(PathOf("end.zmk"))));
  while (script::ScriptStep(engine)) {
  }
  EXPECT_FALSE(engine.errorFlag);
  EXPECT_EQ(OpenFileCount(), 1);
  script::ScriptClose(engine);
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_EQ(machine.dos.heap.Used(), used);
  EXPECT_EQ(ReadFile("end.txt"), "x\r\n");
  // A new script starts with an empty list too.
  ASSERT_TRUE(script::ScriptOpen(engine, ShortString(PathOf("end.zmk"))));
  EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(FileFunctions, FilesOnHandlesThreeAndFourAreReallyClosed) {
  ASSERT_TRUE(RunAll({"DEFWORD A B", "A = FILECREAT(" + Q("a.txt") + ")", "B = FILECREAT(" + Q("b.txt") + ")"}));
  EXPECT_EQ(Var("A"), "WORD 3");
  EXPECT_EQ(Var("B"), "WORD 4");
  ASSERT_TRUE(Run("FILECLOSE(A)"));
  EXPECT_EQ(machine.dos.Close(3), pc::dos_error::kInvalidHandle);
  script::CloseAllScriptFiles(engine);
  EXPECT_EQ(machine.dos.Close(4), pc::dos_error::kInvalidHandle);
}

TEST_F(FileFunctions, NoMemoryForARecordIsErrorFive) {
  WriteFile("m.txt", "x");
  machine.dos.heap.SetBudget(machine.dos.heap.Used());
  EXPECT_EQ(Eval("FILEOPEN(" + Q("m.txt") + ")"), "error 5");
  machine.dos.heap.SetBudget(pc::DosHeap::kDefaultBudget);
  EXPECT_NE(Eval("FILEOPEN(" + Q("m.txt") + ")"), "WORD 0");
}

TEST_F(FileFunctions, AFullDiskIsAShortWriteNotAFailure) {
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILEOPEN('/dev/full')"}));
  ASSERT_NE(Var("H"), "WORD 0");
  ExpectTable({
      {"FILEWRITESTR(H, 'abc')", "WORD 0"},
      {"FILEWRITELN(H, 'abc')", "WORD 0"},
      {"FILEWRITE(H, 1)", "WORD 0"},
      {"IORESULT", "WORD 0"},
  });
}

TEST_F(FileFunctions, FailuresLeaveTheirCodeAndTheNeutralResult) {
  // A directory does not open, and the failed open leaves nothing pending.
  EXPECT_EQ(Eval("FILEOPEN(" + Q("") + ")"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD 0");
  // The standard output cannot be read: access denied.
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILECREAT('')"}));
  ExpectTable({
      {"FILEREADSTR(H, 3)", "STR ''"},
      {"IORESULT", "WORD 5"},
      {"FILEREADLN(H)", "STR ''"},
      {"IORESULT", "WORD 5"},
      {"FILEREAD(H, 1)", "WORD 0"},
      {"IORESULT", "WORD 5"},
  });
}

TEST_F(FileFunctions, AReadFailureInsideALineGivesTheEmptyText) {
  OpenWith("");
  // A device that hands out two bytes and then fails.
  const int fd = HostFdOf("in.dat");
  ASSERT_GE(fd, 0);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ASSERT_EQ(write(pair[1], "AB", 2), 2);
  ASSERT_EQ(fcntl(pair[0], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(dup2(pair[0], fd), fd);
  close(pair[0]);
  EXPECT_EQ(Eval("FILEREADLN(H)"), "STR ''");
  EXPECT_EQ(Eval("IORESULT"), "WORD " + std::to_string(pc::dos_error::kReadFault));
  close(pair[1]);
}

TEST_F(FileFunctions, AWriteFailureAfterTheFirstTextGivesZero) {
  ASSERT_TRUE(RunAll({"DEFWORD H", "H = FILECREAT(" + Q("w.dat") + ")"}));
  // A device that takes one more message of three bytes, then refuses.
  const int fd = HostFdOf("w.dat");
  ASSERT_GE(fd, 0);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, pair), 0);
  ASSERT_EQ(fcntl(pair[0], F_SETFL, O_NONBLOCK), 0);
  while (write(pair[0], "xyz", 3) == 3) {
  }
  char drained[3];
  ASSERT_EQ(read(pair[1], drained, sizeof drained), 3);
  ASSERT_EQ(dup2(pair[0], fd), fd);
  close(pair[0]);
  EXPECT_EQ(Eval("FILEWRITESTR(H, 'abc', 'def')"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD " + std::to_string(pc::dos_error::kWriteFault));
  ASSERT_EQ(read(pair[1], drained, sizeof drained), 3);
  EXPECT_EQ(Eval("FILEWRITELN(H, 'abc')"), "WORD 0");
  EXPECT_EQ(Eval("IORESULT"), "WORD " + std::to_string(pc::dos_error::kWriteFault));
  close(pair[1]);
}

TEST_F(FileFunctions, ExpandAndExecResult) {
  EXPECT_EQ(Eval("FEXPAND('a.txt')"), "STR 'a.txt'");
  EXPECT_EQ(Eval("DOSERROR"), "WORD 0");
  engine.lastExecError = 2;
  EXPECT_EQ(Eval("DOSERROR"), "WORD 2");
  EXPECT_EQ(Eval("DOSERROR"), "WORD 2");
}

TEST_F(FileFunctions, LongNamesCountTo79Characters) {
  const std::string base = PathOf("");
  const std::string name = std::string(79 - base.size(), 'n');
  WriteFile(name, "79");
  EXPECT_NE(Eval("FILEOPEN('" + base + name + "tail')"), "WORD 0");
}

}  // namespace
}  // namespace library_test
