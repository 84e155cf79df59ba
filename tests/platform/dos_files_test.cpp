// DOS file services: names, error codes, reading, writing, seeking, cutting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine.h"

namespace pc {
namespace {

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvan-dos-XXXXXX";
    dir_ = mkdtemp(pattern);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    (void)!chdir("/");
    (void)!system(("rm -rf " + dir_).c_str());
  }
  static std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
  Machine m;
  Dos& dos = m.dos;
};

TEST_F(DosFiles, CreateWriteSeekReadAndCut) {
  uint16_t h = 0, done = 0;
  ASSERT_EQ(dos.Create("DATA.BIN", h), 0);
  EXPECT_GE(h, 3);
  EXPECT_EQ(dos.Write(h, "abcdef", 6, done), 0);
  EXPECT_EQ(done, 6);
  uint32_t pos = 0;
  EXPECT_EQ(dos.Seek(h, 2, SeekOrigin::Start, pos), 0);
  EXPECT_EQ(pos, 2u);
  char buf[8] = {};
  EXPECT_EQ(dos.Read(h, buf, 8, done), 0);
  EXPECT_EQ(done, 4);
  EXPECT_EQ(std::string(buf, 4), "cdef");
  EXPECT_EQ(dos.Seek(h, 3, SeekOrigin::Start, pos), 0);
  EXPECT_EQ(dos.Write(h, nullptr, 0, done), 0);  // writing nothing cuts the file here
  uint32_t size = 0;
  EXPECT_EQ(dos.FileSize(h, size), 0);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(dos.Close(h), 0);
  EXPECT_EQ(ReadHost("DATA.BIN"), "abc");
}

// A save under way when the program ends, whatever way it ends (a signal
// skips the destructors, never the machine's end): its hidden file goes, the
// page it was to replace stays as it was; a save that was done stays.
TEST_F(DosFiles, TheEndRemovesEveryUnfinishedSaveAndKeepsTheOldPages) {
  std::ofstream("page.txt") << "old page";
  uint16_t h = 0, fresh = 0, done = 0, kept = 0;
  ASSERT_EQ(dos.CreateBeside("PAGE.TXT", h), 0);
  ASSERT_EQ(dos.CreateBeside("NEW.TXT", fresh), 0);
  ASSERT_EQ(dos.CreateBeside("DONE.TXT", kept), 0);
  EXPECT_EQ(dos.Write(h, "half a pa", 9, done), 0);
  EXPECT_EQ(dos.Write(kept, "whole", 5, done), 0);
  EXPECT_EQ(dos.CommitBeside(kept), 0);
  m.Shutdown();
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names += entry.path().filename().string() + " ";
  EXPECT_TRUE(names[0] != '.' && names.find(" .") == std::string::npos) << "a hidden file is left: " << names;
  EXPECT_EQ(names.size(), std::string("page.txt DONE.TXT ").size()) << names;
  EXPECT_EQ(ReadHost("page.txt"), "old page");
}

TEST_F(DosFiles, ErrorCodesFollowDos) {
  uint16_t h = 0, done = 0;
  EXPECT_EQ(dos.Open("MISSING.TXT", FileAccess::Read, h), dos_error::kFileNotFound);
  // A directory missing on the way is DOS's "path not found", not a missing file.
  EXPECT_EQ(dos.Open("NODIR\\X.TXT", FileAccess::Read, h), dos_error::kPathNotFound);
  EXPECT_EQ(dos.Create("NODIR\\X.TXT", h), dos_error::kPathNotFound);
  EXPECT_EQ(dos.Append("NODIR\\X.TXT", h), dos_error::kPathNotFound);
  EXPECT_EQ(dos.Delete("NODIR\\X.TXT"), dos_error::kPathNotFound);
  EXPECT_EQ(dos.Append("MISSING.TXT", h), dos_error::kFileNotFound);
  mkdir("SUB", 0755);
  EXPECT_EQ(dos.Open("SUB", FileAccess::Read, h), dos_error::kAccessDenied);
  EXPECT_EQ(dos.Read(99, nullptr, 1, done), dos_error::kInvalidHandle);
  EXPECT_EQ(dos.Close(17), dos_error::kInvalidHandle);
  ASSERT_EQ(dos.Create("RO.TXT", h), 0);
  dos.Close(h);
  ASSERT_EQ(dos.Open("RO.TXT", FileAccess::Read, h), 0);
  EXPECT_EQ(dos.Write(h, "x", 1, done), dos_error::kAccessDenied);
  dos.Close(h);
}

TEST_F(DosFiles, AppendWritesAtTheEndOrAtTheFirstCtrlZOfTheLast128Bytes) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // once "new" is written
  } cases[] = {
      {"no mark", "abc\r\n", "abc\r\nnew"},
      {"empty", "", "new"},
      {"mark at the end", "abc\x1A", "abcnew"},
      {"first of several marks, the rest cut", "ab\x1Ax\x1Ayz", "abnew"},
      {"mark just inside the last 128", "\x1A" + std::string(127, 'q'), "new"},
      {"mark before the last 128 is data", "\x1A" + std::string(128, 'q'), "\x1A" + std::string(128, 'q') + "new"},
  };
  for (const Case& c : cases) {
    std::ofstream("T.TXT", std::ios::binary | std::ios::trunc) << c.before;
    uint16_t h = 0, done = 0;
    ASSERT_EQ(dos.Append("t.txt", h), 0) << c.name;
    EXPECT_EQ(dos.Write(h, "new", 3, done), 0) << c.name;
    char byte;
    EXPECT_EQ(dos.Read(h, &byte, 1, done), dos_error::kAccessDenied) << c.name;  // opened for writing
    dos.Close(h);
    EXPECT_EQ(ReadHost("T.TXT"), c.after) << c.name;
  }
  // A file that may be written but not read is appended to at its end.
  std::ofstream("W.TXT", std::ios::binary) << "w\x1A";
  chmod("W.TXT", 0200);
  uint16_t h = 0, done = 0;
  if (access("W.TXT", R_OK) != 0) {  // root reads anything
    ASSERT_EQ(dos.Append("W.TXT", h), 0);
    dos.Write(h, "+", 1, done);
    dos.Close(h);
    chmod("W.TXT", 0600);
    EXPECT_EQ(ReadHost("W.TXT"), "w\x1A+");
  }
}

TEST_F(DosFiles, NamesTakeBackslashesDriveLettersAndAnyCase) {
  mkdir("Scripts", 0755);
  std::ofstream("Scripts/Demo.zmk") << "PRINT 1";
  uint16_t h = 0;
  EXPECT_EQ(dos.Open("SCRIPTS\\DEMO.ZMK", FileAccess::Read, h), 0);
  dos.Close(h);
  EXPECT_EQ(dos.HostPath("c:scripts\\demo.ZMK"), "Scripts/Demo.zmk");
  // An exact match wins over a case-insensitive one.
  std::ofstream("Scripts/DEMO.ZMK") << "x";
  EXPECT_EQ(dos.HostPath("Scripts\\DEMO.ZMK"), "Scripts/DEMO.ZMK");
}

TEST_F(DosFiles, RenameNeverReplacesAndDeleteReportsMissingFiles) {
  std::ofstream("A.TXT") << "a";
  std::ofstream("B.TXT") << "b";
  EXPECT_EQ(dos.Rename("A.TXT", "B.TXT"), dos_error::kAccessDenied);
  EXPECT_EQ(dos.Rename("A.TXT", "C.TXT"), 0);
  EXPECT_EQ(ReadHost("C.TXT"), "a");
  EXPECT_EQ(dos.Delete("C.TXT"), 0);
  EXPECT_EQ(dos.Delete("C.TXT"), dos_error::kFileNotFound);
}

TEST_F(DosFiles, TooManyOpenFiles) {
  std::ofstream("F.TXT") << "f";
  uint16_t h = 0;
  int opened = 0;
  while (dos.Open("F.TXT", FileAccess::Read, h) == 0) ++opened;
  EXPECT_EQ(opened, 17);  // 20 handles, 3 taken by the standard ones
  EXPECT_EQ(dos.Open("F.TXT", FileAccess::Read, h), dos_error::kTooManyOpenFiles);
}

TEST(DosHeap, RunsOutWithinItsBudgetAndGivesBackWhatIsFreed) {
  DosHeap heap(1024);
  void* a = heap.Allocate(500);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap.Allocate(600), nullptr);
  void* b = heap.Allocate(400);
  ASSERT_NE(b, nullptr);
  heap.Free(a);
  EXPECT_NE(heap.Allocate(500), nullptr);
  heap.Free(nullptr);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// Names cross the boundary as CP437 one way and the host's UTF-8 the other.
TEST_F(DosFiles, NamesAreCp437InsideAndUtf8OnTheHost) {
  uint16_t h = 0, done = 0;
  ASSERT_EQ(dos.Create("r\x82sultat.txt", h), 0);
  EXPECT_EQ(dos.Write(h, "x", 1, done), 0);
  dos.Close(h);
  struct stat st{};
  EXPECT_EQ(stat("r\xC3\xA9sultat.txt", &st), 0);  // résultat.txt
  ASSERT_EQ(dos.Open("R\x82SULTAT.TXT", FileAccess::Read, h), 0);  // case-blind for ASCII letters
  dos.Close(h);
  ASSERT_EQ(dos.Rename("r\x82sultat.txt", "\x90t\x82.txt"), 0);  // Été.txt
  EXPECT_EQ(stat("\xC3\x89t\xC3\xA9.txt", &st), 0);
  EXPECT_NE(dos.FullPath("\x90t\x82.txt").str().find("\x90t\x82.txt"), std::string::npos);
  EXPECT_EQ(dos.Delete("\x90t\x82.txt"), 0);
  EXPECT_NE(stat("\xC3\x89t\xC3\xA9.txt", &st), 0);
}

// The listing kept for case-blind names follows this program's own changes
// and notices another program's.
TEST_F(DosFiles, CaseBlindMatchFollowsChangesToTheDirectory) {
  uint16_t h = 0;
  ASSERT_EQ(dos.Create("first.txt", h), 0);
  dos.Close(h);
  ASSERT_EQ(dos.Open("FIRST.TXT", FileAccess::Read, h), 0);  // the listing is made
  dos.Close(h);
  ASSERT_EQ(dos.Create("second.txt", h), 0);
  dos.Close(h);
  ASSERT_EQ(dos.Open("SECOND.TXT", FileAccess::Read, h), 0);
  dos.Close(h);
  { std::ofstream("Third.Txt") << "x"; }  // by another program
  ASSERT_EQ(dos.Open("THIRD.TXT", FileAccess::Read, h), 0);
  dos.Close(h);
  EXPECT_EQ(dos.Delete("SECOND.TXT"), 0);
  EXPECT_EQ(dos.Open("SECOND.TXT", FileAccess::Read, h), dos_error::kFileNotFound);
  // Creating under another case reaches the file that is there.
  ASSERT_EQ(dos.Create("FIRST.TXT", h), 0);
  dos.Close(h);
  struct stat st{};
  EXPECT_NE(stat("FIRST.TXT", &st), 0);
}

// A FIFO without a writer opens at once (and reads as empty) instead of
// blocking the program for ever.
TEST_F(DosFiles, AFifoWithoutAWriterNeverBlocksTheOpen) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  uint16_t h = 0, done = 1;
  char buffer[8];
  ASSERT_EQ(dos.Open("pipe", FileAccess::Read, h), 0);
  EXPECT_FALSE(dos.IsRegularFile(h));
  EXPECT_EQ(dos.Read(h, buffer, sizeof buffer, done), 0);
  EXPECT_EQ(done, 0);
  dos.Close(h);
  EXPECT_EQ(dos.Open("pipe", FileAccess::Write, h), dos_error::kAccessDenied);
}

// A FIFO is written to only while something reads it: without a reader,
// creating or appending to it is an access error at once, never a wait for
// ever nor a page written into a pipe nobody reads.
TEST_F(DosFiles, AFifoIsWrittenOnlyWhenSomethingReadsIt) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  uint16_t h = 0, done = 0;
  EXPECT_EQ(dos.Create("pipe", h), dos_error::kAccessDenied);
  EXPECT_EQ(dos.Append("pipe", h), dos_error::kAccessDenied);
  // With a reader the bytes reach it; the handle is for writing alone.
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (bool append : {false, true}) {
    ASSERT_EQ(append ? dos.Append("pipe", h) : dos.Create("pipe", h), 0) << append;
    EXPECT_EQ(dos.Write(h, "page\r\n", 6, done), 0);
    char buffer[8];
    EXPECT_EQ(dos.Read(h, buffer, 1, done), dos_error::kAccessDenied);
    dos.Close(h);
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 6) << append;
  }
  close(reader);
}

}  // namespace
}  // namespace pc
