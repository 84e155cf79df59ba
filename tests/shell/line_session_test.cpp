// The program's run with the line: opened at 1200 bit/s, the Minitel found
// and switched, the session, then its speed put back and the line closed.
#include "shell/line_session.h"

#include <gtest/gtest.h>

#include "platform/com_ports.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "shell/hooks.h"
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
  machine.keyboard.Push(27);  // in the session: quit, confirmed
  machine.keyboard.Push('C');
  {
    Shell shell(machine);
    EXPECT_EQ(RunKorvan(shell, {"/COM1"}), 0);
  }
  EXPECT_FALSE(machine.keyboard.HasKey());
  EXPECT_EQ(Minitel()->minitel().SocketSpeed(), 4800u);  // put back
  EXPECT_EQ(ports->uart(0)->PeekMcr(), 0);                 // the line is closed
  EXPECT_TRUE(machine.GetVector(0x0C) == irq4);
}

TEST_F(LineSessionRun, WithoutAUartThereTheProgramEndsWithoutAMessage) {
  platform.com[0] = "none";
  ports = pc::WireComPorts(machine, platform, sim::MakeSimulatedMinitel);
  machine.keyboard.Push(13);  // the banner's key
  machine.keyboard.Push(27);
  Shell shell(machine);
  EXPECT_EQ(RunKorvan(shell, {"/COM=3F8H,4"}), 0);
  EXPECT_TRUE(machine.keyboard.HasKey());  // never reached the session
}

TEST_F(LineSessionRun, TheSessionRunsOnlyOnceTheMinitelIsReady) {
  Wire(1200);
  Shell shell(machine);
  shell.console.Init();
  SerialInit(shell.serial);
  ASSERT_TRUE(InstallHooks(machine, shell.console, shell.hooks, shell.settings, shell.buffers));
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
