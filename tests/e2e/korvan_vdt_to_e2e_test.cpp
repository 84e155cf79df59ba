// korvan-vdt --to end to end: pages composed here sent to minitel-sim on a
// pty, its screen (in tmux) against korvan-vdt's own drawing of each page,
// the next page called by a key on the Minitel and at the terminal, the
// line's speed switched and put back, a silent line, Ctrl-C mid-page, and
// the option faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/page_builder.h"
#include "sim_process.h"
#include "tmux_session.h"
#include "support/program_run.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using services::CharSize;
using services::Colour;
using services::PageBuilder;

std::string Bin(const std::string& name) { return std::string(KORVAN_BINARY_DIR) + "/" + name; }

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Each frame the simulated Minitel heard from the PC, as "XX@RATE ".
std::string HeardFromPc(const std::string& log) {
  std::string heard;
  std::istringstream lines(log);
  for (std::string l; std::getline(lines, l);) {
    unsigned value = 0;
    unsigned rate = 0;
    if (std::sscanf(l.c_str(), "pc  > %x at %u bit/s", &value, &rate) == 2) {
      char frame[24];
      std::snprintf(frame, sizeof frame, "%02X@%u ", value, rate);
      heard += frame;
    }
  }
  return heard;
}

std::string Frames(const std::string& bytes, unsigned rate) {
  std::string out;
  for (unsigned char c : bytes) {
    char frame[24];
    std::snprintf(frame, sizeof frame, "%02X@%u ", c, rate);
    out += frame;
  }
  return out;
}

const uint8_t kBell[10] = {0x10, 0x38, 0x38, 0x38, 0x7C, 0x7C, 0xFE, 0x00, 0x10, 0x00};

// Three pages as an editor draws them: sizes, colours, mosaics, accents,
// downloaded characters.
std::vector<std::string> ComposedPages() {
  PageBuilder welcome;
  welcome.Clear().At(2, 4).Size(CharSize::DoubleSize).Ink(Colour::Yellow).Text("KORVAN").Size(CharSize::Normal);
  welcome.At(5, 1).Mosaic().Ink(Colour::Cyan).Sextants(0x3F).Repeat(38).TextMode();
  welcome.At(8, 2).Ink(Colour::Green).Text("Page 1 : bienvenue");
  PageBuilder menu;
  menu.Clear().At(1, 1).Inverse(true).Text(" SOMMAIRE ").Inverse(false);
  menu.At(4, 3).Text("1 Caf\x82s et cr\x88meries").At(6, 3).Text("2 March\x82s");
  menu.At(10, 1).Mosaic().Sextants(0x15).Sextants(0x2A).Repeat(20).TextMode();
  PageBuilder bells;
  bells.Clear().DefineG0Shapes(0x21, &kBell, 1).At(3, 2).Text("Cloches :");
  bells.At(5, 2).UseDownloadedG0(true).Text("! ! !").UseDownloadedG0(false).At(12, 10).Text("Fin");
  return {welcome.bytes(), menu.bytes(), bells.bytes()};
}

class KorvanVdtTo : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("vdt_to_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "lock");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Page(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  // korvan-vdt with these arguments, standard input from nowhere, lock
  // files in the test's own directory.
  ProgramRun Vdt(const std::string& args) {
    return RunProgram("cd '" + dir_.string() + "' && KORVAN_LOCK_DIR='" + (dir_ / "lock").string() + "' " +
                          Bin("src/korvan-vdt") + " " + args + " </dev/null",
                      (dir_ / "stderr").string());
  }
  bool LockDirEmpty() const { return fs::is_empty(dir_ / "lock"); }

  fs::path dir_;
};

// The page as korvan-vdt draws it without colours in ASCII, which is how
// minitel-sim --screen --ascii shows it under NO_COLOR: rows 1 to 24,
// trailing blanks dropped.
std::string DrawnRows(const std::string& file) {
  const std::string drawn =
      e2e::RunCommand("NO_COLOR=1 LC_ALL=C.UTF-8 " + Bin("src/korvan-vdt") + " --colour --ascii " + file);
  std::string rows;
  std::istringstream lines(drawn);
  for (std::string l; std::getline(lines, l);) {
    std::string plain;
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '\x1b') {
        while (i < l.size() && l[i] != 'm') ++i;  // an SGR sequence
        continue;
      }
      plain += l[i];
    }
    plain.erase(plain.find_last_not_of(' ') + 1);
    rows += plain + "\n";
  }
  return rows;
}

// Rows 1 to 24 of minitel-sim's screen (row 0 is the status row).
std::string ScreenRows(const std::string& screen) {
  std::string rows;
  std::istringstream lines(screen);
  std::string l;
  std::getline(lines, l);
  for (int row = 1; row <= 24; ++row) {
    if (!std::getline(lines, l)) l.clear();
    l.erase(l.find_last_not_of(' ') + 1);
    rows += l + "\n";
  }
  return rows;
}

TEST_F(KorvanVdtTo, EachPageShowsOnTheMinitelAsKorvanVdtDrawsIt) {
  if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::vector<std::string> pages = ComposedPages();
  std::vector<std::string> files;
  for (size_t i = 0; i < pages.size(); ++i) files.push_back(Page("p" + std::to_string(i + 1) + ".vdt", pages[i]));
  e2e::TmuxSession tmux(80, 27,
                        "sh -c " + e2e::Quote("NO_COLOR=1 LANG=C.UTF-8 " + Bin("sim/minitel-sim") +
                                              " --screen --start-offline --ascii; sleep 60"));
  ASSERT_TRUE(tmux.WaitFor("/dev/pts/")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  const size_t at = screen.find("/dev/pts/");
  const std::string pty = screen.substr(at, screen.find_first_not_of("0123456789", at + 9) - at);
  // korvan-vdt in a window of its own, its standard input that terminal.
  const std::string d = dir_.string();
  tmux.OpenWindow("vdt", "sh -c " + e2e::Quote("cd " + d + " && stty -a >before; KORVAN_LOCK_DIR=" + d + "/lock " +
                                               Bin("src/korvan-vdt") + " --to " + pty + " " + files[0] + " " +
                                               files[1] + " " + files[2] + "; echo status=$? >status; stty -a >after; "
                                               "sleep 60"));
  // Waits for the page on the Minitel's screen; with `press`, presses it
  // (again every second) while the page before still shows unchanged: a key
  // that comes while that page settles is rightly passed over.
  auto shows = [&](size_t page, const std::function<void()>& press = nullptr) {
    const std::string wanted = DrawnRows(files[page]);
    const std::string before = page > 0 ? DrawnRows(files[page - 1]) : "";
    std::string rows;
    for (int i = 0; i < 300; ++i) {  // about 15 seconds; a page takes 2 or 3 at 1200 bit/s
      rows = ScreenRows(tmux.Screen());
      if (rows == wanted) return testing::AssertionSuccess();
      if (press && rows == before && i % 20 == 0) press();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing::AssertionFailure() << "page " << page + 1 << " wanted:\n" << wanted << "shown:\n" << rows;
  };
  ASSERT_TRUE(shows(0));
  ASSERT_TRUE(shows(1, [&] { tmux.SendKeysTo("vdt", "x"); }));  // a key at the terminal
  ASSERT_TRUE(shows(2, [&] { tmux.SendKeys("F8"); }));          // Suite on the Minitel
  // The shell makes the file before stty has written into it.
  for (int i = 0; i < 100 && ReadFile(dir_ / "after").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadFile(dir_ / "status"), "status=0\n");
  EXPECT_EQ(ReadFile(dir_ / "after"), ReadFile(dir_ / "before")) << "the terminal's modes given back";
  EXPECT_TRUE(LockDirEmpty());
}

TEST_F(KorvanVdtTo, TheLineSpeedIsSwitchedAndPutBack) {
  const std::string log = (dir_ / "sim.log").string();
  SimProcess sim("1200", log, {"--start-offline"});
  ASSERT_FALSE(sim.path.empty());
  const std::string page = ComposedPages()[0];
  const ProgramRun r = Vdt("--to " + sim.path + " --speed 4800 " + Page("p.vdt", page));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  sim.Stop();
  const std::string heard = HeardFromPc(ReadFile(log));
  const std::string nul4("\0\0\0\0", 4);
  const std::string probe = nul4 + "\x1b\x39\x70" + nul4;
  // Looked for at 4800 first (unheard), found at 1200 and told to go to
  // 4800, found there; the page as it is at 4800; a probe answered once the
  // page has left the line; told to go back to 1200, at 4800.
  EXPECT_EQ(heard, Frames(probe, 4800) + Frames(probe + nul4 + "\x1b\x3a\x6b\x76", 1200) +
                       Frames(probe + page, 4800) + Frames(probe + nul4 + "\x1b\x3a\x6b\x64", 4800));
  EXPECT_TRUE(LockDirEmpty());
}

TEST_F(KorvanVdtTo, AMinitel1BAskedFor9600SaysSo) {
  SimProcess sim("1200", "", {"--start-offline"});
  ASSERT_FALSE(sim.path.empty());
  const ProgramRun r = Vdt("--to " + sim.path + " --speed 9600 " + Page("p.vdt", "\x0c" "x"));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "korvan-vdt: the Minitel on " + sim.path +
                       " answered at 1200 bit/s but not at 9600 bit/s once switched (a Minitel 1B goes up to 4800)\n");
  EXPECT_TRUE(LockDirEmpty());
}

// The settings of a tty as seen through its slave, to compare.
std::string TtySettings(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(fd, &t);
  close(fd);
  char text[128];
  std::snprintf(text, sizeof text, "i%x o%x c%x l%x speed %u/%u", t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag,
                static_cast<unsigned>(cfgetispeed(&t)), static_cast<unsigned>(cfgetospeed(&t)));
  return text;
}

TEST_F(KorvanVdtTo, ASilentLineIsStatus3AndLeavesNothingBehind) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  const std::string before = TtySettings(slave);
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun r = Vdt("--to " + slave + " " + Page("p.vdt", ComposedPages()[0]));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "korvan-vdt: no Minitel answers on " + slave + " at any speed (is it on, its cable in its socket?)\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(TtySettings(slave), before);
  EXPECT_TRUE(LockDirEmpty());
  close(master);
}

TEST_F(KorvanVdtTo, CtrlCMidPageGivesTheLineBack) {
  const std::string log = (dir_ / "sim.log").string();
  SimProcess sim("1200", log, {"--start-offline"});
  ASSERT_FALSE(sim.path.empty());
  const std::string before = TtySettings(sim.path);
  // Long enough for five seconds at 4800 bit/s.
  PageBuilder long_page;
  long_page.Clear();
  for (int row = 1; row <= 24; ++row) long_page.At(row, 1).Text("Une ligne de la longue page, qui se coupe");
  for (int i = 0; i < 3; ++i) long_page.Raw(long_page.bytes());
  const std::string page = long_page.bytes();
  ASSERT_GT(page.size(), 2500u);
  const std::string file = Page("long.vdt", page);
  const std::string command = "exec env KORVAN_LOCK_DIR='" + (dir_ / "lock").string() + "' " +
                              Bin("src/korvan-vdt") + " --to " + sim.path + " --speed 4800 " + file;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once a good part of the page has gone.
  for (int i = 0; i < 200 && HeardFromPc(ReadFile(log)).size() < 500 * 10; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGINT);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(TtySettings(sim.path), before);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  sim.Stop();
  const std::string heard = HeardFromPc(ReadFile(log));
  const std::string nul4("\0\0\0\0", 4);
  // The page cut, what ends the Minitel's decoding and puts its standard
  // character sets back, a probe answered, and its speed put back.
  const std::string probe = nul4 + "\x1b\x39\x70" + nul4;
  EXPECT_TRUE(heard.ends_with(Frames(nul4 + "\x1f\x41\x41" + "\x1b\x28\x40" + "\x1b\x29\x63" + probe + nul4 + "\x1b\x3a\x6b\x64", 4800))) << heard;
  EXPECT_NE(heard.find(Frames(page.substr(0, 300), 4800)), std::string::npos);
  EXPECT_EQ(heard.find(Frames(page.substr(0, page.size() - 10), 4800)), std::string::npos) << "the page was cut";
  EXPECT_TRUE(LockDirEmpty());
}

TEST_F(KorvanVdtTo, ALineLostMidPageIsStatus3AtOnce) {
  const std::string log = (dir_ / "sim.log").string();
  auto sim = std::make_unique<SimProcess>("1200", log, std::vector<std::string>{"--start-offline"});
  ASSERT_FALSE(sim->path.empty());
  const std::string path = sim->path;
  const std::string page = Page("p.vdt", PageBuilder().Clear().Text(std::string(2000, 'x')).bytes());
  const std::string command = "exec env KORVAN_LOCK_DIR='" + (dir_ / "lock").string() + "' " +
                              Bin("src/korvan-vdt") + " --to " + path + " " + page + " " + page +
                              " </dev/null 2>'" + (dir_ / "stderr").string() + "'";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && HeardFromPc(ReadFile(log)).size() < 100 * 10; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  sim.reset();  // the other side of the pty goes away, as a USB adapter pulled out
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadFile(dir_ / "stderr"), "korvan-vdt: " + path + " was lost (read: Input/output error)\n");
  EXPECT_TRUE(LockDirEmpty());
}

TEST_F(KorvanVdtTo, OptionFaults) {
  const std::string page = Page("p.vdt", "\x0c" "x");
  const struct {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"--to /dev/null --speed 2400 " + page, 2, "korvan-vdt: --speed takes 300, 1200, 4800 or 9600; see korvan-vdt --help\n"},
      {"--to /dev/null --every -1 " + page, 2, "korvan-vdt: --every takes a number of seconds from 0 to 86400; see korvan-vdt --help\n"},
      {"--to /dev/null --png x.png " + page, 2, "korvan-vdt: --to sends the files as they are: it takes only --speed and --every; see korvan-vdt --help\n"},
      {"--to /dev/null --colour " + page, 2, "korvan-vdt: --to sends the files as they are: it takes only --speed and --every; see korvan-vdt --help\n"},
      {"--every 2 " + page, 2, "korvan-vdt: --every goes with --to; see korvan-vdt --help\n"},
      {"--speed 4800 " + page, 2, "korvan-vdt: --speed goes with --to; see korvan-vdt --help\n"},
      {"--to /dev/null -", 2, "korvan-vdt: --to sends files: standard input (-) is none; see korvan-vdt --help\n"},
      // Every file is looked at before the line: nothing touched.
      {"--to /dev/ttyNONE " + page + " absent.vdt", 1, "korvan-vdt: cannot read absent.vdt: No such file or directory\n"},
      {"--to /dev/ttyNONE " + page, 3, "korvan-vdt: cannot open /dev/ttyNONE: No such file or directory\n"},
      {"--to /dev/null " + page, 3, "korvan-vdt: /dev/null is not a serial device or terminal\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = Vdt(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
  EXPECT_TRUE(LockDirEmpty());
}

}  // namespace
}  // namespace korvan
