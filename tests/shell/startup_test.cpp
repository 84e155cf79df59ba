// The start-up order on a headless machine: what is printed and when the
// screen is taken, given back, and left alone.
#include "shell/line_not_opened.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/com_ports.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "settings/messages.h"
#include "sim/sim_com_line.h"
#include "support/stdout_capture.h"
#include "support/temp_directory.h"

namespace korvan {
namespace {

const std::string kHint = std::string(kHelpHint) + "\n";

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : path(dir.path() + "/nowhere") { machine.SetVideoMode(7); }
  // Runs the program; its standard output as the host shows it.
  std::string Run(std::vector<ShortString> parameters, int* exitCode = nullptr) {
    Shell shell(machine);
    StdoutCapture out;
    const int code = RunKorvan(shell, parameters);
    if (exitCode) *exitCode = code;
    settings = shell.settings;
    return out.Take();
  }
  TempDirectory dir;
  ScopedPath path;
  pc::Machine machine;
  // COM1 as the program finds it out of the box: the simulated Minitel.
  void WireCom1() { comPorts = pc::WireComPorts(machine, pc::PlatformSettings{}, sim::MakeSimulatedMinitel); }
  std::unique_ptr<pc::ComPorts> comPorts;
  Settings settings;
};

TEST_F(StartupTest, NoParameterStopsWithNoPortAndTheHint) {
  int code = -1;
  EXPECT_EQ(Run({}, &code), Shown(std::string(kNoPort) + "\n" + kHint));
  EXPECT_EQ(code, kExitUsage);
  EXPECT_EQ(machine.video.GetMode(), 7);  // the screen was never taken
}

TEST_F(StartupTest, Com1OnAMachineWithoutOneStopsWithNoPort) {
  EXPECT_EQ(Run({"/COM1"}), Shown(std::string(kNoPort) + "\n" + kHint));
}

TEST_F(StartupTest, BadOptionPrintsItsLineAndTheHint) {
  EXPECT_EQ(Run({"/COM=2F8H,16"}), Shown("Param\x82tre incorrect   param.n\xF8" "1\n" + kHint));
}

TEST_F(StartupTest, HelpIsPrintedExactly) {
  const std::string expected =
      "KORVAN  v1.1, compagnon du Minitel local et interpr\x82teur ZUMAK\n"
      "\n"
      " /MDA   video hercule, mono...        | /CGA   video couleurs: ega, vga...\n"
      " /COMx  1, 2, 3 ou 4 (standard DOS)   | /COM=  ...{uart},{irq}\n"
      " /BUF=  ...{entr\x82" "es},{sorties}        | /SLOW\xF1 initialisation lente\n"
      " /SIL\xF1  ignore minitel local          | /ED\xF1   \x82mule D.R.C.S. (M2+)\n"
      " /ER\xF1   \x82mule minitel RTIC (M1B)      | /EI\xF1   \x82mule bogue insertion (M2+)\n"
      " /EC\xF1   \x82mule bogue soulignement (M2+)| /EA\xF1   passage rouleau/page automatique\n"
      " /LPT=  ...{num\x82ro d'imprimante}      | /ZMK=  ...{fichier \"zumak\"}\n"
      "\n"
      "Fichier de configuration: KORVAN.CFG\n"
      "\n";
  int code = -1;
  EXPECT_EQ(Run({"/?"}, &code), Shown(expected));
  EXPECT_EQ(code, 0);
  // The help goes before the port check, and only when every word is valid.
  EXPECT_EQ(Run({"/?", "/XYZ"}, &code), Shown("Option inconnu   param.n\xF8" "2\n" + kHint));
  EXPECT_EQ(code, kExitUsage);
}

TEST_F(StartupTest, IrqAboveFifteenIsRefusedByThePortCheck) {
  Settings s;
  s.portBase = 0x3F8;
  s.irq = 16;  // no option can give it, the check stands all the same
  StdoutCapture out;
  EXPECT_FALSE(CheckPort(machine, s));
  EXPECT_EQ(out.Take(), Shown(std::string(kBadIrq) + "\n"));
}

TEST_F(StartupTest, TakesTheScreenRunsTheSessionAndGivesItBack) {
  WireCom1();
  machine.keyboard.Push(pc::KeyWord(pc::scan::kF1, 0));  // the banner's key, read as 0 then the scan code
  machine.keyboard.Push(pc::KeyWord(pc::scan::kAltX, 0));  // in the session: quit (typed ahead of the box,
  machine.keyboard.Push('c');                               // which only a lone Esc's box drops), confirmed
  int code = -1;
  {
    Shell shell(machine);
    StdoutCapture out;
    code = RunKorvan(shell, {"/COM=3F8H,4", "/CGA"});
    EXPECT_EQ(out.Take(), "");
    EXPECT_TRUE(shell.minitel.hooks.installed);
    EXPECT_EQ(shell.settings.display, DisplayKind::Colour);
    EXPECT_FALSE(machine.keyboard.HasKey());
    EXPECT_NE(shell.minitel.buffers.page, nullptr);
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(machine.video.GetMode(), 7);  // the start mode is back
}

TEST_F(StartupTest, EveryEndPutsTheVectorsBackHooksFirstThenTheSerialDriver) {
  const pc::InterruptVector tick = machine.GetVector(pc::kIntUserTick);
  const pc::InterruptVector timer = machine.GetVector(pc::kIntTimer);
  machine.keyboard.Push(pc::KeyWord(0x1C, 13));
  Shell shell(machine);
  StdoutCapture out;
  EXPECT_EQ(RunKorvan(shell, {"/COM=3F8H,4"}), kExitLineNotOpened);  // nothing wired at 3F8h
  EXPECT_EQ(out.Take(), "");
  EXPECT_NE(machine.GetVector(pc::kIntUserTick), tick);
  // The end of the program (here without ending the test's process).
  machine.Shutdown();
  EXPECT_FALSE(shell.minitel.hooks.installed);
  EXPECT_FALSE(machine.exitProc);  // the whole chain ran
  EXPECT_EQ(machine.GetVector(pc::kIntUserTick), tick);
  EXPECT_EQ(machine.GetVector(pc::kIntTimer), timer);
}

TEST_F(StartupTest, ScreenIsClearedWithTheCursorHiddenUnderTheBanner) {
  // A key that arrives later: the screen can be looked at while it waits.
  WireCom1();
  Shell shell(machine);
  bool looked = false;
  machine.clock.ScheduleAfter(pc::kNanosPerSecond, [&] {
    looked = true;
    EXPECT_EQ(machine.video.GetMode(), 3);  // Auto on a colour machine
    EXPECT_FALSE(machine.video.CursorVisible());
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column) {
        const bool banner = column >= 18 && column < 62 && row >= 6 && row < 17;
        if (!banner) {
          ASSERT_EQ(machine.video.Cell(column, row), 0x0720) << column << "," << row;
        }
      }
    machine.keyboard.Push(pc::KeyWord(0x01, 27));  // Esc: the program ends at once
  });
  machine.video.Cells()[0] = 0x4141;
  EXPECT_EQ(RunKorvan(shell, {"/COM=3F8H,4"}), 0);
  EXPECT_TRUE(looked);
  EXPECT_EQ(shell.settings.display, DisplayKind::Colour);
}

TEST_F(StartupTest, NoMemoryForThePageStopsBeforeTheScreenIsTaken) {
  machine.dos.heap.SetBudget(1000);
  int code = -1;
  EXPECT_EQ(Run({"/COM=3F8H,4"}, &code), Shown(std::string(kNoPageMemory) + "\n"));
  EXPECT_EQ(code, kExitNoMemory);
  EXPECT_TRUE(machine.HasReportsAtExit());  // KORVAN_MEMORY named on standard error
  EXPECT_EQ(machine.video.GetMode(), 7);
}

}  // namespace
}  // namespace korvan
