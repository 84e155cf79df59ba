// korvan-modem as the modem of a Minitel whose own modem has no line (played
// by the test on a pty), with a TCP service of the test's own: the service's
// page reaches the Minitel, what is typed on it reaches the service, and a
// signal hangs up and puts the Minitel back; bad usage and a device that
// cannot be opened are refused with their own status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

#include "pty_minitel.h"
#include "services/loopback_server.h"
#include "support/program_run.h"

namespace korvan {
namespace {

const std::string kEchoOff = "\x1b\x3b\x60\x58\x52";
const std::string kEchoOn = "\x1b\x3b\x61\x58\x52";
const std::string kBackTo1200 = "\x1b\x3a\x6b\x64";

std::string Program() { return std::string(KORVAN_BINARY_DIR) + "/src/korvan-modem"; }

std::string ReadUntil(int fd, const std::string& what) {
  std::string got;
  char c;
  while (got.find(what) == std::string::npos && read(fd, &c, 1) == 1) got += c;
  return got;
}

// korvan-modem started in the background, its standard error in a file.
struct Started {
  pid_t pid = -1;
  std::string errFile;
  int Stop(int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

Started Start(const std::string& args) {
  Started s;
  s.errFile = testing::TempDir() + "korvan_modem_err_" + std::to_string(getpid());
  const std::string command = "exec env LC_ALL=C.UTF-8 " + Program() + " " + args;
  s.pid = fork();
  if (s.pid == 0) {
    const int err = open(s.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return s;
}

bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  for (int i = 0; i < ms / 20 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done();
}

TEST(KorvanModemProgram, ConnectsTypesAndPutsTheMinitelBackOnEachSignal) {
  test::PtyMinitel minitel;
  ASSERT_FALSE(minitel.path.empty());
  std::mutex mutex;
  std::string typed;
  services::test::LoopbackServer server([&](int fd) {
    const std::string welcome = "\x0c" "Tapez";
    (void)!write(fd, welcome.data(), welcome.size());
    const std::string got = ReadUntil(fd, "\x13\x41");
    {
      std::lock_guard<std::mutex> lock(mutex);
      typed = got;
    }
    (void)!write(fd, "\x1f\x43\x41" "OK", 5);
    services::test::ReadAll(fd);
  });
  bool first = true;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const size_t before = minitel.Heard().size();
    Started modem = Start("--speed 4800 --service " + server.Setting() + " " + minitel.path);
    ASSERT_TRUE(WaitFor([&] { return minitel.Heard().find(kEchoOff, before) != std::string::npos; }))
        << testing::PrintToString(minitel.Heard().substr(before));
    if (first) {
      ASSERT_TRUE(minitel.WaitHeard("Tapez"));
      minitel.Type("MARTIN\x13\x41");
      ASSERT_TRUE(minitel.WaitHeard("\x1f\x43\x41" "OK"));
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(typed, "MARTIN\x13\x41") << "what is typed reaches the service once";
    }
    first = false;
    EXPECT_EQ(modem.Stop(signal), 0);
    // Its last bytes may still be on their way to our reader.
    WaitFor([&] { return minitel.Heard().find(kBackTo1200, before) != std::string::npos; }, 5000);
    const std::string heard = minitel.Heard().substr(before);
    const size_t cut = heard.find(kEchoOff);
    const size_t back = heard.find(kEchoOn, cut);
    ASSERT_NE(cut, std::string::npos) << testing::PrintToString(heard);
    ASSERT_NE(back, std::string::npos) << "the echo back " << testing::PrintToString(heard);
    EXPECT_NE(heard.find(kBackTo1200, back), std::string::npos) << "the first speed back " << testing::PrintToString(heard);
    const ProgramRun err = RunProgram("cat " + modem.errFile);
    EXPECT_NE(err.out.find("korvan-modem: connected to " + server.Setting() + "\n"), std::string::npos) << err.out;
  }
}

// A Minitel that is off at start is waited for, said once; a signal ends the wait.
TEST(KorvanModemProgram, AMinitelThatIsOffIsWaitedForWithOneNotice) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
  const std::string path = ptsname(master);
  Started modem = Start("--service demo " + path);
  const std::string notice = "korvan-modem: " + path + ": Minitel local non pr\xc3\xaat; waiting for it\n";
  auto err = [&] { return RunProgram("cat " + modem.errFile).out; };
  ASSERT_TRUE(WaitFor([&] { return err() == notice; })) << err();
  // The searches that fail meanwhile say nothing more.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(modem.Stop(SIGTERM), 0);
  EXPECT_EQ(err(), notice);
  close(master);
}

// The device gone (a USB adapter pulled; here the pty's other side closed).
TEST(KorvanModemProgram, ADeviceThatGoesAwayEndsWithStatus3) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_TRUE(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
  const std::string path = ptsname(master);
  Started modem = Start("--service demo " + path);
  auto err = [&] { return RunProgram("cat " + modem.errFile).out; };
  ASSERT_TRUE(WaitFor([&] { return err().find("waiting for it") != std::string::npos; })) << err();
  close(master);
  int status = 0;
  waitpid(modem.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << " " << err();
}

TEST(KorvanModemProgram, BadUsageAndSettingsAreRefusedWithStatus2) {
  const struct {
    const char* args;
    const char* said;
  } cases[] = {
      {"", "korvan-modem: the Minitel's device is missing\n"},
      {"/dev/null", "korvan-modem: --service is needed"},
      {"--speed 2400 --service demo /dev/null", "korvan-modem: --speed: '2400' is not 1200, 4800 or 9600\n"},
      {"--service tcp:localhost /dev/null", "korvan-modem: --service: 'tcp:localhost': "},
      {"--service demo --bad /dev/null", "korvan-modem: unknown option '--bad'\n"},
      {"--service", "korvan-modem: --service wants a value\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun run = RunProgram("env KORVAN_SERVICES=/nonexistent " + Program() + " " + c.args + " 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n"), std::string::npos);
  }
}

TEST(KorvanModemProgram, ADeviceThatCannotBeOpenedOrIsBusyGivesStatus3) {
  const ProgramRun run = RunProgram(Program() + " --service demo /nonexistent/ttyUSB9 2>&1");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out.rfind("korvan-modem: cannot open /nonexistent/ttyUSB9: ", 0), 0u) << run.out;
  // The line's lock held by a first korvan-modem.
  test::PtyMinitel minitel;
  ASSERT_FALSE(minitel.path.empty());
  Started first = Start("--service demo " + minitel.path);
  ASSERT_TRUE(minitel.WaitHeard("\x1b\x39\x70"));
  const ProgramRun busy = RunProgram(Program() + " --service demo " + minitel.path + " 2>&1");
  EXPECT_EQ(busy.status, 3);
  EXPECT_EQ(busy.out.rfind("korvan-modem: " + minitel.path + " is in use by ", 0), 0u) << busy.out;
  EXPECT_EQ(first.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace korvan
