// zumak --line end to end: the built program on the built-in simulated
// Minitel and on minitel-sim through a pty, its standard output, its exit
// status, the page it saves, Ctrl-C during a wait, and the same commands
// without a line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "services/demo_directory.h"
#include "services/demo_pages.h"
#include "services/loopback_server.h"
#include "platform/cp437.h"
#include "sim_process.h"
#include "videotex/decoder.h"
#include "videotex/page_model.h"
#include "videotex/page_text.h"
#include "support/program_run.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A directory of its own per test: KORVAN.CFG is looked for in the current one.
class ZumakLine : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("zumak_line_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Script(const std::string& lines) {
    std::ofstream(dir_ / "t.zmk", std::ios::binary) << lines;
  }
  // zumak with these environment settings and arguments, in the test's directory.
  ProgramRun Zumak(const std::string& env, const std::string& args) {
    return RunProgram("cd '" + dir_.string() + "' && env LC_ALL=C.UTF-8 " + env + " " +
                          std::string(KORVAN_BINARY_DIR) + "/src/zumak " + args,
                      (dir_ / "stderr").string());
  }
  fs::path dir_;
};

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) (s += l) += "\r\n";
  return s;
}

// The page file a stream leaves, as F6 writes it: what the decoder makes of
// the welcome page after KORVAN's start bytes.
std::string PageFileOf(const std::string& stream) {
  PageBuffer page;
  InitPageBuffer(&page);
  VideotexTerminal t{};
  InitTerminal(t, &page, nullptr);
  t.display = false;
  t.pageMode = true;
  for (char c : std::string("\x1F\x40\x41\x18\x0C") + stream) FeedByte(t, static_cast<uint8_t>(c));
  std::string file;
  for (uint8_t row = 1; row <= 24; ++row) (file += PageLineText(t, row).str()) += "\r\n";
  return file;
}

// examples/annuaire.zmk: waits for the demo service's welcome page, goes to
// its directory, searches for a name in a town and reads the answer back
// from the page.
const std::string kSearchTheDirectory = ReadFile(fs::path(KORVAN_SOURCE_DIR) / "examples" / "annuaire.zmk");
const char* const kFound = "MARTIN André\n01 42 25 18 90\nMARTIN Luc\n";

// The page file of the first results page.
std::string ResultsPageFile() {
  return PageFileOf(services::demo::ResultsPage(services::SearchDirectory("MARTIN", "PARIS"), 0));
}

TEST_F(ZumakLine, SearchesTheDemoDirectoryAndSavesThePageByteExact) {
  Script(kSearchTheDirectory);
  const ProgramRun r = Zumak("", "--line --save-page page.txt t.zmk");
  EXPECT_EQ(r.out, kFound) << r.err;
  EXPECT_EQ(r.status, 0);
  const std::string saved = ReadFile(dir_ / "page.txt");
  EXPECT_EQ(saved, ResultsPageFile());
  // Rows spelled out: code page 437, trailing blanks gone, CR LF.
  EXPECT_NE(saved.find("\r\n  MARTIN Andr\x82\r\n    27 avenue Foch\r\n    PARIS               01 42 25 18 90\r\n"),
            std::string::npos)
      << saved;
}

TEST_F(ZumakLine, PreparesTheMinitelAsKorvanDoes) {
  // At 4800 bit/s: found, switched to 1200 for the script, put back at the end.
  Script(Lines({"DEFBOOL B", "B = ONLINE", "IF B THEN OK", "PRINT('hors ligne')", "HALT", "LABEL OK",
                "PRINT('en ligne')"}));
  const ProgramRun r = Zumak("KORVAN_SIM_SPEED=4800", "--line t.zmk");
  EXPECT_EQ(r.out, "en ligne\n") << r.err;
  EXPECT_EQ(r.status, 0);
}

TEST_F(ZumakLine, ThroughAPty) {
  const std::string log = (dir_ / "sim.log").string();
  SimProcess sim("4800", log);
  ASSERT_FALSE(sim.path.empty());
  Script(kSearchTheDirectory);
  const ProgramRun r = Zumak("KORVAN_COM1=" + sim.path, "--line --save-page page.txt t.zmk");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kFound);
  EXPECT_EQ(ReadFile(dir_ / "page.txt"), ResultsPageFile());
  sim.Stop();
  // What the Minitel heard from the PC: the set-up at 4800 then 1200, the
  // typed text and Envoi at 1200, and the speed put back (code 0x76) at the end.
  const std::string heard = ReadFile(log);
  std::string typed;
  for (char c : std::string("PARIS\x13\x41")) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "pc  > %02X at 1200", static_cast<unsigned char>(c));
    typed += hex;
  }
  std::string pcLines;
  std::istringstream lines(heard);
  for (std::string l; std::getline(lines, l);)
    if (l.starts_with("pc  >")) pcLines += l.substr(0, 16);
  EXPECT_NE(pcLines.find(typed), std::string::npos) << heard;
  EXPECT_TRUE(pcLines.ends_with("pc  > 3A at 1200pc  > 6B at 1200pc  > 76 at 1200")) << pcLines;
}

TEST_F(ZumakLine, ANonAnsweringMinitelIsStatus3) {
  // A pty with nobody behind it: the Minitel never answers.
  const std::string log = (dir_ / "sim.log").string();
  Script(Lines({"PRINT('jamais')"}));
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  const ProgramRun r = Zumak("KORVAN_COM1=" + slave, "--line t.zmk");
  close(master);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Minitel local non prêt"), std::string::npos) << r.err;
}

TEST_F(ZumakLine, NoPortIsStatus3) {
  Script(Lines({"PRINT('jamais')"}));
  const ProgramRun r = Zumak("KORVAN_COM1=none", "--line t.zmk");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("PORT DE COMMUNICATION ABSENT"), std::string::npos) << r.out;
}

TEST_F(ZumakLine, AMissingScriptIsStatus2AndLeavesTheLineAlone) {
  const ProgramRun r = Zumak("KORVAN_COM1=none", "--line absent.zmk");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("introuvable"), std::string::npos);
}

// zumak started in the background on this script, Ctrl-C'd once it printed
// "attente"; its exit status.
int InterruptOnceWaiting(const fs::path& dir, const std::string& env, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && exec env LC_ALL=C.UTF-8 " + env + " " +
                              std::string(KORVAN_BINARY_DIR) + "/src/zumak " + args;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && ReadFile(dir / "out").find("attente") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(ZumakLine, CtrlCDuringAWaitIsInterruptionExterne) {
  Script(Lines({"DEFBOOL B", "PRINT('attente')", "B = WAITXY('JAMAIS', 0, 1, 60000)", "PRINT('jamais')"}));
  EXPECT_EQ(InterruptOnceWaiting(dir_, "", "--line --save-page page.txt t.zmk"), 1);
  EXPECT_EQ(ReadFile(dir_ / "out"), "attente\n*** Erreur Ligne 3 (Col.33,\")\") : Interruption externe\n");
  // The page is saved however the script ended: 24 lines.
  const std::string page = ReadFile(dir_ / "page.txt");
  size_t lineEnds = 0;
  for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++lineEnds;
  EXPECT_EQ(lineEnds, 24u);
}

// A script that waits for the welcome page by looking at the page in a loop
// of its own, without any Minitel wait.
const std::string kPollTheWelcome = Lines({"DEFBOOL B", "PRINT('attente')", "LABEL L",
                                           "B = CHECKXY('Connexion '#130'tablie.', 4, 17)", "IF B THEN VU",
                                           "GOTO L", "LABEL VU", "PRINT('vu')"});

TEST_F(ZumakLine, APageCheckLoopWithoutWaitsSeesThePage) {
  Script(kPollTheWelcome);
  const ProgramRun r = Zumak("", "--line t.zmk");
  EXPECT_EQ(r.out, "attente\nvu\n") << r.err;
  EXPECT_EQ(r.status, 0);
}

TEST_F(ZumakLine, TheLastKeyOfAScriptReachesTheService) {
  // A TCP service of the test's own: it sends a line, then keeps what the
  // Minitel sends it until the Minitel hangs up.
  std::string received;
  services::test::LoopbackServer server([&received](int fd) {
    const std::string hello = "\x0c" "Bonjour";
    (void)!write(fd, hello.data(), hello.size());
    received = services::test::ReadAll(fd);
  });
  Script(Lines({"DEFBOOL B", "DEFWORD N", "B = WAITXY('Bonjour', 0, 1, 20000)", "N = SEND('x')", "ENVOI"}));
  const ProgramRun r = Zumak("KORVAN_SIM_SERVICE=" + server.Setting(), "--line t.zmk");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The line is closed after the key left it; the service then loses the Minitel.
  for (int i = 0; i < 100 && received.empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(received, "x\x13\x41");
}

TEST_F(ZumakLine, CtrlCInALoopWithoutWaitsIsInterruptionExterne) {
  // The loop never ends by itself: the service stays silent.
  services::test::LoopbackServer server([](int fd) { services::test::ReadAll(fd); });
  Script(Lines({"DEFBOOL B", "PRINT('attente')", "LABEL L", "B = CHECKXY('JAMAIS', 0, 1)", "GOTO L"}));
  EXPECT_EQ(InterruptOnceWaiting(dir_, "KORVAN_SIM_SERVICE=" + server.Setting(), "--line --save-page page.txt t.zmk"),
            1);
  const std::string out = ReadFile(dir_ / "out");
  EXPECT_TRUE(out.starts_with("attente\n*** Erreur Ligne ")) << out;
  EXPECT_TRUE(out.ends_with(" : Interruption externe\n")) << out;
  EXPECT_EQ(ReadFile(dir_ / "page.txt").size(), 24u * 2) << "24 empty lines";
}

TEST_F(ZumakLine, CtrlCInALoopPutsTheMinitelsSpeedBack) {
  const std::string log = (dir_ / "sim.log").string();
  SimProcess sim("4800", log);
  ASSERT_FALSE(sim.path.empty());
  Script(Lines({"DEFBOOL B", "PRINT('attente')", "LABEL L", "B = CHECKXY('JAMAIS', 0, 1)", "GOTO L"}));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(InterruptOnceWaiting(dir_, "KORVAN_COM1=" + sim.path, "--line t.zmk"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_NE(ReadFile(dir_ / "out").find("Interruption externe"), std::string::npos);
  sim.Stop();
  std::string pcLines;
  std::istringstream lines(ReadFile(log));
  for (std::string l; std::getline(lines, l);)
    if (l.starts_with("pc  >")) pcLines += l.substr(0, 16);
  EXPECT_TRUE(pcLines.ends_with("pc  > 3A at 1200pc  > 6B at 1200pc  > 76 at 1200")) << pcLines;
}

TEST_F(ZumakLine, ThePageInLinuxText) {
  // The welcome page, whose "Connexion établie." holds an accent.
  Script(Lines({"DEFBOOL B", "B = WAITXY('Connexion '#130'tablie.', 4, 17, 20000)"}));
  ProgramRun r = Zumak("KORVAN_PAGE_TEXT=utf-8", "--line --save-page dos.txt --page-text cp437 t.zmk");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string dos = ReadFile(dir_ / "dos.txt");
  ASSERT_NE(dos.find("Connexion \x82tablie."), std::string::npos) << dos;
  // The same lines in UTF-8, each ended by LF alone.
  std::string linux;
  for (size_t i = 0; i < dos.size(); ++i) {
    if (dos.compare(i, 2, "\r\n") == 0) {
      linux += '\n';
      ++i;
    } else {
      linux += pc::Cp437ToUtf8(dos.substr(i, 1));
    }
  }
  r = Zumak("", "--line --save-page page.txt --page-text utf-8 t.zmk");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "page.txt"), linux);
  r = Zumak("KORVAN_PAGE_TEXT=utf-8", "--line --save-page env.txt t.zmk");
  EXPECT_EQ(ReadFile(dir_ / "env.txt"), linux);
  r = Zumak("", "--line --save-page x.txt --page-text latin1 t.zmk");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--page-text: expected cp437 or utf-8"), std::string::npos) << r.err;
  EXPECT_EQ(Zumak("", "--page-text utf-8 t.zmk").status, 2);  // no page to write
}

TEST_F(ZumakLine, APageThatCannotBeWrittenNamesWhyAndLeavesNoFile) {
  Script(Lines({"PRINT('fin')"}));
  fs::create_directories(dir_ / "ro");
  std::ofstream(dir_ / "ro" / "page.txt") << "the old page";
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  ProgramRun r = Zumak("", "--line --save-page ro/page.txt t.zmk");
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  if (getuid() != 0) {  // root writes anywhere: the directory does not stop it
    // Said at the start, before the script runs (status 2).
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("zumak: --save-page: the directory ro of ro/page.txt cannot be written in: Permission denied"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(dir_ / "ro" / "page.txt"), "the old page");
  }
  r = Zumak("", "--line --save-page /dev/full t.zmk");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/dev/full: the page cannot be written: No space left on device"), std::string::npos)
      << r.err;
  // A directory that does not exist is said at the start (status 2).
  r = Zumak("", "--line --save-page missing/page.txt t.zmk");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zumak: --save-page: the directory missing of missing/page.txt does not exist\n");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(ZumakLine, WithoutTheLineACommandSaysSo) {
  Script(Lines({"PRINT('avant')", "ENVOI", "PRINT('jamais')"}));
  const ProgramRun r = Zumak("", "t.zmk");
  EXPECT_EQ(r.out, "avant\n*** Erreur Ligne 2 (Col.1,\"ENVOI\") : Ligne Minitel non ouverte (zumak --line)\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(ZumakLine, CommandLine) {
  Script(Lines({"PRINT('x')"}));
  const ProgramRun help = Zumak("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--line"), std::string::npos);
  EXPECT_NE(help.out.find("--save-page"), std::string::npos);
  EXPECT_EQ(Zumak("", "--save-page p.txt t.zmk").status, 2);  // no page without the line
  EXPECT_EQ(Zumak("", "--bogus t.zmk").status, 2);
  EXPECT_EQ(Zumak("", "t.zmk other.zmk").status, 2);
  // An option word not understood is a usage fault, as a bad --page-text.
  const ProgramRun bad = Zumak("", "--line -o /NONSENSE t.zmk");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "zumak: /NONSENSE: Option inconnu (parameter 1); see zumak --help\n");
}

}  // namespace
}  // namespace korvan
