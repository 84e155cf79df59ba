// Through a real tty: minitel-sim serves a pty, COM1 of a virtual PC on the
// host clock is wired to its slave path, and the local Minitel is found and
// switched as at start-up. Also a device that is missing or goes away.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/com_ports.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "platform/termios_line.h"
#include "serial/uart_driver.h"
#include "line/link.h"
#include "line/minitel_probe.h"
#include "sim_process.h"

namespace korvan {
namespace {

struct HostPc {
  pc::Machine m{[] {
    pc::MachineConfig c;
    c.clockMode = pc::ClockMode::Host;
    return c;
  }()};
  std::unique_ptr<pc::ComPorts> ports;
  SerialDriver driver{m};
  SerialPort port;
  pc::Console console{m};
  MinitelSetup setup{driver, port, console,
                     [this] { return m.memory.ReadDword(pc::bda::kSegment, pc::bda::kTickCount); }};

  explicit HostPc(const std::string& com1) {
    pc::PlatformSettings settings;
    settings.com[0] = com1;
    ports = pc::WireComPorts(m, settings, nullptr);
    SerialInit(driver);
  }
  ~HostPc() { m.Shutdown(); }
  bool Open() { return LinkOpen(driver, m.memory.ReadWord(0x40, 0), 4, 96, 0x1A, 8192, 8192, port); }
};

TEST(MinitelOnAPty, IsFoundAt1200WithOneProbe) {
  SimProcess sim("1200");
  ASSERT_FALSE(sim.path.empty());
  HostPc pc(sim.path);
  ASSERT_TRUE(pc.Open());
  EXPECT_TRUE(DetectMinitel(pc.setup, kSpeed1200, false));
  EXPECT_EQ(pc.setup.originalSpeed, kSpeedNeverChanged);
  RestoreMinitelSpeed(pc.setup);
  LinkClose(pc.driver, pc.port);
}

TEST(MinitelOnAPty, IsFoundAt4800SwitchedTo1200AndPutBack) {
  SimProcess sim("4800");
  ASSERT_FALSE(sim.path.empty());
  {
    HostPc pc(sim.path);
    ASSERT_TRUE(pc.Open());
    EXPECT_TRUE(DetectMinitel(pc.setup, kSpeed1200, false));
    EXPECT_EQ(pc.setup.originalSpeed, 3);
    // It answers at 1200 now.
    EXPECT_TRUE(DetectMinitel(pc.setup, kSpeed1200, false));
    RestoreMinitelSpeed(pc.setup);
    LinkClose(pc.driver, pc.port);
  }
  // A second run finds it back at 4800, at once.
  HostPc again(sim.path);
  ASSERT_TRUE(again.Open());
  EXPECT_TRUE(DetectMinitel(again.setup, 3, false));
  EXPECT_EQ(again.setup.originalSpeed, kSpeedNeverChanged);
  LinkClose(again.driver, again.port);
}

// A Minitel whose modem has no line is found and switched as any other, and
// its firmware's answers reach the program on the pty.
TEST(MinitelOnAPty, WithNoModemLineIsFoundSwitchedAndIdentified) {
  SimProcess sim("4800", "", {"--model", "2", "--no-modem"});
  ASSERT_FALSE(sim.path.empty());
  HostPc pc(sim.path);
  ASSERT_TRUE(pc.Open());
  ASSERT_TRUE(DetectMinitel(pc.setup, kSpeed1200, false));
  EXPECT_EQ(pc.setup.originalSpeed, 3);
  ShortString received;
  LinkSend(pc.driver, std::string_view("\x1b\x39\x7b"), pc.port);
  EXPECT_TRUE(WaitForReply(pc.setup, std::string_view("\x01" "Cv1\x04"), 18, 36, received));
  LinkSend(pc.driver, std::string_view("\x1b\x3b\x60\x58\x52"), pc.port);
  EXPECT_TRUE(WaitForReply(pc.setup, std::string_view("\x1b\x3b\x63\x58\x48"), 18, 36, received));
  RestoreMinitelSpeed(pc.setup);
  LinkClose(pc.driver, pc.port);
}

TEST(MinitelOnAPty, TheDeviceIsExclusiveAndItsSettingsComeBack) {
  SimProcess sim("1200");
  ASSERT_FALSE(sim.path.empty());
  termios before{};
  {
    const int fd = open(sim.path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    tcgetattr(fd, &before);
    close(fd);
  }
  {
    HostPc pc(sim.path);
    pc::TermiosLine other(pc.m, "COM2", sim.path);
    std::string error;
    EXPECT_FALSE(other.Open(error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    ASSERT_TRUE(pc.Open());
    SerialSetDivisor(pc.driver, pc.port, 24);
    LinkClose(pc.driver, pc.port);
  }
  const int fd = open(sim.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios after{};
  tcgetattr(fd, &after);
  close(fd);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
}

TEST(MinitelOnAPty, TheDeviceKeepsItsSettingsUntilTheLineIsProgrammed) {
  SimProcess sim("1200");
  ASSERT_FALSE(sim.path.empty());
  const auto settings = [&sim] {
    termios t{};
    const int fd = open(sim.path.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) tcgetattr(fd, &t);
    if (fd >= 0) close(fd);
    return t;
  };
  const termios before = settings();
  HostPc pc(sim.path);  // wired, the banner would be waiting now
  const termios wired = settings();
  EXPECT_EQ(wired.c_cflag, before.c_cflag);
  EXPECT_EQ(cfgetospeed(&wired), cfgetospeed(&before));
  ASSERT_TRUE(pc.Open());
  const termios open = settings();
  EXPECT_EQ(cfgetospeed(&open), static_cast<speed_t>(B1200));
  LinkClose(pc.driver, pc.port);
}

TEST(MissingDevice, MakesTheOpenFailAndIsReportedAtTheEnd) {
  testing::internal::CaptureStderr();
  {
    HostPc pc("/dev/korvan-no-such-device");
    EXPECT_EQ(pc.m.memory.ReadWord(0x40, 0), 0x3F8);  // still listed
    EXPECT_FALSE(pc.Open());
    EXPECT_EQ(pc.m.dos.heap.Used(), 0u);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("COM1: cannot open /dev/korvan-no-such-device"), std::string::npos) << err;
}

TEST(LostDevice, ReadsAsAQuietLineAndIsReported) {
  testing::internal::CaptureStderr();
  {
    SimProcess sim("1200");
    ASSERT_FALSE(sim.path.empty());
    HostPc pc(sim.path);
    ASSERT_TRUE(pc.Open());
    EXPECT_TRUE(DetectMinitel(pc.setup, kSpeed1200, false));
    sim.Stop();  // the device goes away
    EXPECT_FALSE(DetectMinitel(pc.setup, kSpeed1200, false));
    auto* line = dynamic_cast<pc::TermiosLine*>(pc.ports->line(0));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Lost());
    // Said as it happens, for the panel's log.
    EXPECT_TRUE(pc.m.notices.IsLineLost());
    std::string said;
    EXPECT_TRUE(pc.m.notices.Take(said));
    EXPECT_NE(said.find("was lost"), std::string::npos) << said;
    LinkClose(pc.driver, pc.port);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("was lost"), std::string::npos) << err;
}

}  // namespace
}  // namespace korvan
