// The real korvan program: standard output and exit status of the runs that
// end before the screen is taken, and the Linux conventions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_directory.h"
#include "support/program_run.h"

namespace korvan {
namespace {

// Runs korvan with the arguments (already quoted for the shell) from the
// current directory, under a UTF-8 locale, with standard input not a terminal.
ProgramRun RunKorvan(const std::string& arguments, const std::string& environment = "") {
  const std::string bin = KORVAN_BINARY_DIR;
  return RunProgram("env LC_ALL=C.UTF-8 PATH=/nonexistent " + environment + " " + bin + "/src/korvan " +
                        arguments + " </dev/null",
                    "korvan-stderr");
}

const std::string kHint = "Tapez  KORVAN /?  afin d'obtenir une aide rapide\n";

TEST(KorvanProgram, WithoutParametersNoPort) {
  TempDirectory dir;
  const ProgramRun r = RunKorvan("");
  EXPECT_EQ(r.out, "PORT DE COMMUNICATION ABSENT\n" + kHint);
  EXPECT_EQ(r.status, 2);
}

TEST(KorvanProgram, WithoutAPortStandardErrorSaysHowToGoOn) {
  TempDirectory dir;
  const ProgramRun r = RunKorvan("");
  EXPECT_NE(r.err.find("korvan /COM1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("KORVAN_COM1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("korvan --help"), std::string::npos) << r.err;
}

TEST(KorvanProgram, AnOptionErrorInKorvanCfgNamesTheFile) {
  TempDirectory dir;
  dir.Write("KORVAN.CFG", "/SIL\r\n/NOPE\r\n");
  const ProgramRun r = RunKorvan("/COM1");
  EXPECT_EQ(r.out, "Option inconnu  ligne n\u00b02  param.n\u00b01\n" + kHint);
  EXPECT_NE(r.err.find("/KORVAN.CFG"), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 2);
}

// A FIFO named KORVAN.CFG is not read (it could block the start for ever).
TEST(KorvanProgram, AFifoNamedKorvanCfgIsPassedOver) {
  TempDirectory dir;
  ASSERT_EQ(mkfifo("KORVAN.CFG", 0600), 0);
  const ProgramRun r = RunKorvan("'/?'");
  EXPECT_EQ(r.out.rfind("KORVAN  v1.1, ", 0), 0u) << r.out;
  EXPECT_EQ(r.status, 0);
}

TEST(KorvanProgram, MemorySettingsOutOfRangeAreRefused) {
  TempDirectory dir;
  const struct {
    const char* value;
    const char* said;
  } cases[] = {
      {"99999999999", "too large"},
      {"17592186044432M", "too large"},  // would wrap to 16K
      {"4194304K", "too large"},
      {"20K", "at least 32K"},
      {"-5K", "at least 32K"},
      {"12Q", "at least 32K"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = RunKorvan("/COM1", std::string("KORVAN_MEMORY=") + c.value);
    EXPECT_EQ(r.status, 2) << c.value;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.value << ": " << r.err;
  }
}

TEST(KorvanProgram, OptionErrorsInUtf8) {
  TempDirectory dir;
  ProgramRun r = RunKorvan("/COM=2F8H,16");
  EXPECT_EQ(r.out, "Param\u00e9tre incorrect   param.n\u00b01\n" + kHint);
  EXPECT_EQ(r.status, 2);
  r = RunKorvan("/SIL /SIL=1");
  EXPECT_EQ(r.out, "Option mal utilis\u00e9e   param.n\u00b02\n" + kHint);
  EXPECT_EQ(r.status, 2);
}

TEST(KorvanProgram, ConfigurationFileInTheCurrentDirectory) {
  TempDirectory dir;
  dir.Write("KORVAN.CFG", "/SIL\r\n\r\n/COM1 /NOPE\r\n");
  const ProgramRun r = RunKorvan("/XYZ");
  EXPECT_EQ(r.out, "Option inconnu  ligne n\u00b03  param.n\u00b02\n" + kHint);
  EXPECT_EQ(r.status, 2);
}

TEST(KorvanProgram, HelpVersionAndPlatformSettings) {
  TempDirectory dir;
  ProgramRun r = RunKorvan("'/?'");
  EXPECT_EQ(r.out.rfind("KORVAN  v1.1, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" /SLOW\u00b1 initialisation lente"), std::string::npos);
  EXPECT_EQ(r.out.find("KORVAN_DISPLAY"), std::string::npos);
  r = RunKorvan("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("KORVAN  v1.1, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("Fichier de configuration: KORVAN.CFG"), std::string::npos);
  EXPECT_NE(r.out.find("KORVAN_DISPLAY"), std::string::npos);
  r = RunKorvan("--version");
  EXPECT_EQ(r.out, "korvan 1.1\n");
  EXPECT_EQ(r.status, 0);
}

TEST(KorvanProgram, BadPlatformSettingExitsWithStatus2) {
  TempDirectory dir;
  const ProgramRun r = RunKorvan("/COM=3F8H,4", "KORVAN_DISPLAY=purple");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 2);
}

// Every non-zero status gives one "korvan: ..." line on standard error,
// beside the original line on standard output; -h alone is --help.
TEST(KorvanProgram, EachOptionFaultGivesOneLineOnStandardError) {
  TempDirectory dir;
  const struct {
    const char* arguments;
    std::string out;
    std::string err;
  } cases[] = {
      {"/BOGUS", "Option inconnu   param.n\u00b01\n" + kHint,
       "korvan: /BOGUS: Option inconnu (parameter 1); see korvan --help\n"},
      {"/SIL --bogus", "Option inconnu   param.n\u00b02\n" + kHint,
       "korvan: --bogus: Option inconnu (parameter 2); see korvan --help\n"},
      {"/H", "Option inconnu   param.n\u00b01\n" + kHint,
       "korvan: /H: Option inconnu (parameter 1); see korvan --help\n"},
      {"-h7", "Option inconnu   param.n\u00b01\n" + kHint,
       "korvan: -h7: Option inconnu (parameter 1); see korvan --help\n"},
      {"/COM=2F8H,16", "Param\u00e9tre incorrect   param.n\u00b01\n" + kHint,
       "korvan: /COM=2F8H,16: Param\u00e9tre incorrect (parameter 1); see korvan --help\n"},
      {"x\u00e9", "Erreur de syntaxe   param.n\u00b01\n" + kHint,
       "korvan: x\u00e9: Erreur de syntaxe (parameter 1); see korvan --help\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = RunKorvan(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.out, c.out) << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.arguments;
  }
  dir.Write("KORVAN.CFG", "/SIL\r\n/NOPE\r\n");
  const ProgramRun r = RunKorvan("/COM1");
  EXPECT_EQ(r.err, "korvan: /NOPE: Option inconnu (line 2, word 1 of " + dir.path() + "/KORVAN.CFG); see korvan --help\n");
  for (const char* help : {"-h", "--help"}) {
    const ProgramRun h = RunKorvan(help);
    EXPECT_EQ(h.status, 0) << help;
    EXPECT_NE(h.out.find("KORVAN_DISPLAY"), std::string::npos) << help;
    EXPECT_EQ(h.err, "") << help;
  }
}

// A file written later is checked at start: status 2 at once, nothing made.
TEST(KorvanProgram, FilesWrittenLaterAreCheckedAtStart) {
  TempDirectory dir;
  const struct {
    std::string environment;
    std::string err;
  } cases[] = {
      {"KORVAN_CAPTURE=/nonexistent/x.vdt",
       "korvan: KORVAN_CAPTURE: the directory /nonexistent of /nonexistent/x.vdt does not exist\n"},
      {"KORVAN_LPT2=" + dir.path() + "/none/page.txt", "korvan: KORVAN_LPT2: the directory " + dir.path() +
                                                         "/none of " + dir.path() + "/none/page.txt does not exist\n"},
      {"KORVAN_LPT1=" + dir.path(), "korvan: KORVAN_LPT1: " + dir.path() + " is a directory, not a file\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = RunKorvan("/COM1", c.environment);
    EXPECT_EQ(r.status, 2) << c.environment;
    EXPECT_EQ(r.err, c.err) << c.environment;
  }
  // A good place is left as it was: not created, not truncated.
  dir.Write("kept.vdt", "kept");
  RunKorvan("/NOPE", "KORVAN_CAPTURE=kept.vdt KORVAN_LPT1=new.txt");
  std::ifstream kept("kept.vdt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_FALSE(std::ifstream("new.txt").good());
}

TEST(KorvanProgram, NotATerminalLeavesWithAMessageAndNonZeroStatus) {
  TempDirectory dir;
  const ProgramRun r = RunKorvan("/COM=3F8H,4");
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.status, 0);
}

}  // namespace
}  // namespace korvan

namespace korvan {
namespace {

// /COM1 to /COM4 read the BIOS list, which the platform settings fill: COM1
// is the simulated Minitel by default, COM2 is not there.
TEST(KorvanProgram, ComPortsListedAsThePlatformWiresThem) {
  TempDirectory dir;
  ProgramRun r = RunKorvan("/COM2");
  EXPECT_EQ(r.out, "PORT DE COMMUNICATION ABSENT\n" + kHint);
  EXPECT_EQ(r.status, 2);
  r = RunKorvan("/COM1");  // past the port check: the screen is wanted
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.status, 0);
  r = RunKorvan("/COM2", "KORVAN_COM2=sim");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace korvan
