// The parallel ports and int 17h: status bits for each printer condition,
// the file and print-command back-ends, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <thread>

#include "platform/bios_printer.h"
#include "platform/lpt_ports.h"
#include "platform/machine.h"
#include "platform/pipe_printer.h"
#include "platform/platform_settings.h"

namespace pc {
namespace {

constexpr uint8_t kReadyMask = 0xB1;  // how the program judges a status: 0x90 is ready
constexpr uint8_t kPrintedMask = 0x31;  // and a printed character: 0x10

// A printer whose condition and answers the test sets.
class ScriptedPrinter : public PrinterLine {
 public:
  PrinterCondition condition = PrinterCondition::Ready;
  std::deque<PrinterCondition> answers;  // for the next strobes; then Ready
  std::string taken;
  bool jobWhole = true;  // the answer at the end of each job
  int jobsEnded = 0;
  PrinterCondition Condition() override { return condition; }
  PrinterCondition Accept(uint8_t byte) override {
    PrinterCondition a = PrinterCondition::Ready;
    if (!answers.empty()) a = answers.front(), answers.pop_front();
    if (a == PrinterCondition::Ready) taken += static_cast<char>(byte);
    return a;
  }
  bool CompleteJob() override {
    ++jobsEnded;
    return jobWhole;
  }
};

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Printers : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvan-lpt-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    lpt.reset();
    (void)!system(("rm -rf " + dir_).c_str());
  }
  void Wire(const std::string& lpt1) {
    PlatformSettings settings;
    settings.lpt[0] = lpt1;
    lpt.reset();  // the old wiring lets go of the ports first
    lpt = WireLptPorts(m, settings);
  }
  // Prints every byte; false at the first one refused.
  bool Print(const std::string& bytes, uint16_t printer = 0) {
    for (char c : bytes)
      if ((BiosPrintCharacter(m, printer, static_cast<uint8_t>(c)) & kPrintedMask) != 0x10) return false;
    return true;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  Machine m;
  std::unique_ptr<LptPorts> lpt;
};

TEST_F(Printers, StatusBitsOfEachCondition) {
  Wire("none");
  EXPECT_EQ(m.memory.ReadWord(bda::kSegment, bda::kLptBase), 0x378);
  EXPECT_EQ(m.memory.ReadWord(bda::kSegment, bda::kLptBase + 4), 0x3BC);
  // Nothing on the socket: the open lines read busy, out of paper, selected.
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x30);
  const Nanos before = m.clock.Now();
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'x'), 0x31);  // time-out after a second of waiting
  EXPECT_GE(m.clock.Now() - before, kNanosPerSecond);

  ScriptedPrinter printer;
  lpt->port(1).Connect(&printer);
  struct Case {
    PrinterCondition condition;
    uint8_t status;
  } cases[] = {
      {PrinterCondition::Ready, 0x90},    // not busy, selected
      {PrinterCondition::Busy, 0x10},     // selected, busy
      {PrinterCondition::Offline, 0x08},  // busy, deselected, I/O error
  };
  for (const Case& c : cases) {
    printer.condition = c.condition;
    EXPECT_EQ(BiosPrinterStatus(m, 1), c.status) << int(c.status);
  }
  // The printer numbers the BIOS does not list leave AH as it was.
  EXPECT_EQ(BiosPrinterStatus(m, 3), 0x02);
  EXPECT_EQ(BiosPrintCharacter(m, 0xFFFF, 'x'), 0x00);
}

TEST_F(Printers, EachStrobeTakesOneByteAndARefusalShowsInItsStatus) {
  Wire("none");
  ScriptedPrinter printer;
  lpt->port(0).Connect(&printer);
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'a') & kPrintedMask, 0x10);
  printer.answers = {PrinterCondition::Offline};
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'b'), 0x08);
  // The printer answers for itself again: retrying sends the same byte once.
  EXPECT_EQ(BiosPrinterStatus(m, 0) & kReadyMask, 0x90);
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'b') & kPrintedMask, 0x10);
  // A byte the host could not take at once is not printed either.
  printer.answers = {PrinterCondition::Busy};
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'c') & kPrintedMask, 0x00);
  EXPECT_EQ(printer.taken, "ab");
  EXPECT_EQ(lpt->port(0).bytesPrinted, 2u);

  // Busy for good: the BIOS gives up without strobing.
  printer.condition = PrinterCondition::Busy;
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'd'), 0x11);
  EXPECT_EQ(printer.taken, "ab");
}

TEST_F(Printers, TheEndOfAJobShowsWhetherItWasLost) {
  Wire("none");
  // Nothing to end: the open lines, or AH as it was for a printer not listed.
  EXPECT_EQ(BiosPrinterEndJob(m, 0), 0x30);
  EXPECT_EQ(BiosPrinterEndJob(m, 3), 0x00);
  ScriptedPrinter printer;
  lpt->port(0).Connect(&printer);
  ASSERT_TRUE(Print("page"));
  EXPECT_EQ(BiosPrinterEndJob(m, 0), 0x90);
  printer.jobWhole = false;
  EXPECT_EQ(BiosPrinterEndJob(m, 0), 0x08);
  // Shown once: the printer is ready for the next job.
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90);
  EXPECT_EQ(printer.jobsEnded, 2);
  // Printing never ends a job.
  ASSERT_TRUE(Print("more"));
  EXPECT_EQ(printer.jobsEnded, 2);
}

TEST_F(Printers, FilePrinterAppendsEveryByte) {
  std::ofstream(Path("out.prn"), std::ios::binary) << "old\r\n";
  Wire(Path("out.prn"));
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_TRUE(Print(all + "\r\n"));
  EXPECT_EQ(ReadHost(Path("out.prn")), "old\r\n" + all + "\r\n");
}

TEST_F(Printers, AFileThatCannotBeWrittenIsNotReady) {
  mkdir(Path("dir").c_str(), 0755);
  Wire(Path("dir"));
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x08);
  EXPECT_FALSE(Print("x"));
  Wire(Path("no/such/dir/out.prn"));
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x08);

  // A full disk: ready (the file opens), but no byte is ever reported printed.
  Wire("/dev/full");
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90);
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'x') & kPrintedMask, 0x00);
  EXPECT_EQ(BiosPrintCharacter(m, 0, 'x') & kPrintedMask, 0x00);
  EXPECT_EQ(lpt->port(0).bytesPrinted, 0u);
}

TEST_F(Printers, PipePrinterFeedsTheCommandOneJobAtATime) {
  const std::string out = Path("piped.txt");
  Wire("|cat >> '" + out + "'");
  auto* pipe = dynamic_cast<PipePrinter*>(lpt->printer(0));
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90);
  EXPECT_FALSE(pipe->JobRunning());
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_TRUE(Print(all + "\r\n"));
  EXPECT_TRUE(pipe->JobRunning());
  // A few idle seconds end the job: the command gets its end of input.
  m.RunFor(PipePrinter::kJobIdleNs + kNanosPerSecond);
  EXPECT_FALSE(pipe->JobRunning());
  ASSERT_TRUE(Print("second job\r\n"));
  ASSERT_TRUE(pipe->Finish(5 * kNanosPerSecond));
  EXPECT_EQ(ReadHost(out), all + "\r\nsecond job\r\n");
}

TEST_F(Printers, TheMachinesEndEndsThePrintJob) {
  const std::string out = Path("end.txt");
  Wire("|cat > '" + out + "'");
  ASSERT_TRUE(Print("last words\r\n"));
  m.Shutdown();
  EXPECT_EQ(ReadHost(out), "last words\r\n");
}

// The program's end leaves no print command behind: one that takes the end
// of its input and exits is left to it; one that never ends is ended
// (SIGTERM, then SIGKILL when it ignores that) and named on standard error.
TEST_F(Printers, TheMachinesEndLeavesNoCommandRunning) {
  const struct {
    const char* command;  // writes its PID into pid first
    bool named;
  } cases[] = {
      {"echo $$ > pid; cat > out.txt", false},
      {"echo $$ > pid; exec sleep 1000", true},
      {"echo $$ > pid; trap '' TERM; while :; do sleep 0.05; done", true},
  };
  for (const auto& c : cases) {
    unlink(Path("pid").c_str());
    PlatformSettings settings;
    settings.lpt[0] = "|cd '" + dir_ + "' && " + c.command;
    Machine machine;
    const std::unique_ptr<LptPorts> ports = WireLptPorts(machine, settings);
    ASSERT_EQ(BiosPrintCharacter(machine, 0, 'x') & kPrintedMask, 0x10) << c.command;
    for (int i = 0; i < 1000 && ReadHost(Path("pid")).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const pid_t pid = static_cast<pid_t>(std::atoi(ReadHost(Path("pid")).c_str()));
    ASSERT_GT(pid, 0) << c.command;
    testing::internal::CaptureStderr();
    machine.Shutdown();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << c.command << ": still runs";
    const std::string said = std::string("korvan: KORVAN_LPT1: the print command '") + settings.lpt[0].substr(1) +
                             "' had not ended after the end of its input: it was stopped\n";
    EXPECT_EQ(err, c.named ? said : "") << c.command;
  }
  EXPECT_EQ(ReadHost(Path("out.txt")), "x");
}

TEST_F(Printers, ACommandThatHasEndedIsNotReadyAndDoesNotEndTheProgram) {
  Wire("|exit 0");
  // The command may take the first bytes into its pipe before it is gone;
  // after that every byte is refused, without a SIGPIPE ending the test.
  bool refused = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!refused && std::chrono::steady_clock::now() < deadline) {
    refused = !Print("x");
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x08);
  EXPECT_FALSE(Print("x"));
  // Once the job is over, the next byte starts the command afresh.
  m.RunFor(PipePrinter::kJobIdleNs + kNanosPerSecond);
  EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90);
}

// What a print command does with a job, and what the end of the job reads.
TEST_F(Printers, AJobIsWholeWhenTheCommandTookItAllAndSucceeded) {
  const std::string job(1000, 'p');
  struct Case {
    const char* command;  // its output goes to out.txt
    bool whole;
    size_t kept;          // bytes in out.txt
  } cases[] = {
      {"cat > out.txt", true, 1000},
      {"head -c 2000 > out.txt", true, 1000},  // asks for more: reads to the end
      {"false", false, 0},                     // never reads
      {"sleep 0.2; exit 0", false, 0},         // never reads, says it did well
      {"head -c 100 > out.txt", false, 100},   // leaves the rest unread
      {"cat > out.txt; exit 3", false, 1000},  // reads it all, then fails
      {"cat > out.txt; kill -9 $$", false, 1000},
  };
  for (const Case& c : cases) {
    unlink(Path("out.txt").c_str());
    Wire("|cd '" + dir_ + "' && " + c.command);
    Print(job);  // a command gone may refuse the last bytes
    EXPECT_EQ(BiosPrinterEndJob(m, 0), c.whole ? 0x90 : 0x08) << c.command;
    EXPECT_EQ(ReadHost(Path("out.txt")).size(), c.kept) << c.command;
    // Whatever became of it, the next character starts a new job.
    EXPECT_EQ(BiosPrinterStatus(m, 0), 0x90) << c.command;
  }
}

TEST_F(Printers, AJobLostAndEndedOnItsTimeOutIsToldAtTheNextEnd) {
  Wire("|exit 0");
  bool refused = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!refused && std::chrono::steady_clock::now() < deadline) {
    refused = !Print("x");
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(refused);
  m.RunFor(PipePrinter::kJobIdleNs + kNanosPerSecond);
  EXPECT_EQ(BiosPrinterEndJob(m, 0), 0x08);
  EXPECT_EQ(BiosPrinterEndJob(m, 0), 0x90);  // told once
}

TEST_F(Printers, ACommandThatStopsReadingMakesThePrinterBusy) {
  Wire("|sleep 3");
  auto* pipe = dynamic_cast<PipePrinter*>(lpt->printer(0));
  std::string block(4096, 'z');
  int printed = 0;
  while (Print(block) && printed < 1024) ++printed;
  EXPECT_LT(printed, 1024);  // the pipe filled up
  EXPECT_EQ(BiosPrinterStatus(m, 0) & kReadyMask, 0x10);  // busy, still selected
  pipe->EndJob();  // sleep ends by itself; the test does not wait for it
}

}  // namespace
}  // namespace pc
