// The program's run with the line: opened at 1200 bit/s, the Minitel found
// and switched, the session, then its speed put back and the line closed.
#include "shell/line_session.h"

#include <gtest/gtest.h>

#include "platform/com_ports.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "line/hooks.h"
#include "shell/line_not_opened.h"
#include "shell/startup.h"
#include "sim/sim_com_line.h"

namespace korvan {
namespace {

struct LineSessionRun : ::testing::Test {
  pc::Machine machine;
  pc::PlatformSettings platform;
  std::unique_ptr<pc::ComPorts> ports;
  sim::SimComLine* Minitel() { return static_cast<sim::SimComLine*>(ports->line(0)); }
  void Wire(uint32_t simSpeed) {
    platform.simSpeed = simSpeed;
    ports = pc::WireComPorts(machine, platform, sim::MakeSimulatedMinitel);
  }
};

TEST_F(LineSessionRun, AMinitelAt4800IsUsedAt1200AndPutBackAtTheEnd) {
  Wire(4800);
  const pc::InterruptVector irq4 = machine.GetVector(0x0C);
  machine.keyboard.Push(13);  // the banner's key
  machine.keyboard.Push(pc::KeyWord(pc::scan::kAltX, 0));  // in the session: quit, confirmed (typed ahead:
  machine.keyboard.Push('C');                               // only the box a lone Esc opens drops such keys)
  {
    Shell shell(machine);
    EXPECT_EQ(RunKorvan(shell, {"/COM1"}), 0);
  }
  EXPECT_FALSE(machine.keyboard.HasKey());
  EXPECT_EQ(Minitel()->minitel().SocketSpeed(), 4800u);  // put back
  EXPECT_EQ(ports->uart(0)->PeekMcr(), 0);                 // the line is closed
  EXPECT_TRUE(machine.GetVector(0x0C) == irq4);
}

// A line that does not open ends the program with a status a script can
// test and one line on standard error that names the cause.
TEST_F(LineSessionRun, ALineThatDoesNotOpenIsExplained) {
  const struct {
    const char* name;
    const char* com1;
    uint32_t budget;
    std::vector<ShortString> options;
    int status;
    const char* said;
  } cases[] = {
      {"no UART", "none", 0, {"/COM=2F8H,3"}, kExitLineNotOpened, "no serial port answers at 2F8h (IRQ 3)"},
      {"rings too big", "sim", 40 * 1024, {"/COM1", "/BUF=65535,65535"}, kExitNoMemory, "lower /BUF or raise KORVAN_MEMORY"},
      {"device missing", "/dev/korvan-missing", 0, {"/COM1"}, kExitLineNotOpened, "COM1: cannot open /dev/korvan-missing"},
  };
  for (const auto& c : cases) {
    pc::Machine m;
    pc::PlatformSettings p;
    p.com[0] = c.com1;
    const auto wired = pc::WireComPorts(m, p, sim::MakeSimulatedMinitel);
    if (c.budget) m.dos.heap.SetBudget(c.budget);
    m.keyboard.Push(13);  // the banner's key
    m.keyboard.Push(27);
    int status = -1;
    {
      Shell shell(m);
      status = RunKorvan(shell, c.options);
    }
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_TRUE(m.keyboard.HasKey()) << c.name;  // never reached the session
    ::testing::internal::CaptureStderr();
    m.Shutdown();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
  }
}

TEST_F(LineSessionRun, TheSessionRunsOnlyOnceTheMinitelIsReady) {
  Wire(1200);
  Shell shell(machine);
  shell.console.Init();
  SerialInit(shell.minitel.serial);
  InstallHooks(machine, shell.console, shell.minitel.hooks);
  ASSERT_TRUE(AllocatePageBuffers(machine, shell.settings, shell.minitel.buffers));
  shell.settings.portBase = 0x3F8;
  shell.settings.irq = 4;
  static bool ran = false;
  static uint32_t speedThen = 0;
  static sim::SimComLine* minitel = nullptr;
  ran = false;
  minitel = Minitel();
  RunLineSession(shell, [](Shell&) {
    ran = true;
    speedThen = minitel->minitel().SocketSpeed();
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(speedThen, 1200u);
  EXPECT_EQ(ports->uart(0)->PeekMcr(), 0);
}

}  // namespace
}  // namespace korvan
