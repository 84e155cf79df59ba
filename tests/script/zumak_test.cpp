// The zumak runner end to end: the built program on script files, its
// standard output in the host's encoding and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e/tmux_session.h"
#include "script_fixture.h"
#include "support/program_run.h"

namespace {

std::string Zumak() {
  return std::string(KORVAN_BINARY_DIR) + "/src/zumak";
}

using korvan::ProgramRun;

ProgramRun RunZumak(const std::string& args) {
  return korvan::RunProgram("LC_ALL=C.UTF-8 " + Zumak() + " " + args + " 2>&1");
}

ProgramRun RunScript(std::string_view bytes) {
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, bytes);
  ProgramRun r = RunZumak("'" + path + "'");
  std::remove(path.c_str());
  return r;
}

TEST(Zumak, NormalEnd) {
  const ProgramRun r = RunScript("PRINT('Caf\x82 ', 'cr\x8A" "me')\r\nPRINT\r\nPRINT('fin')");
  EXPECT_EQ(r.out, "Café crème\n\nfin\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, HaltAndEnd) {
  EXPECT_EQ(RunScript("PRINT('a')\r\nHALT\r\nPRINT('b')\r\n").status, 0);
  const ProgramRun r = RunScript("END\r\nX = 1\r\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, EmptyFile) {
  const ProgramRun r = RunScript("");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, StopsOnError) {
  std::string script;
  for (int i = 0; i < 11; ++i) script += "; commentaire\r\n";
  script += "X = 5\r\nPRINT('jamais')\r\n";
  const ProgramRun r = RunScript(script);
  EXPECT_EQ(r.out, "*** Erreur Ligne 12 (Col.1,\"X\") : Variable inconnu\n");
  EXPECT_EQ(r.status, 1);
  const ProgramRun accents = RunScript("DEFINT A\r\nDEFINT A\r\n");
  EXPECT_EQ(accents.out, "*** Erreur Ligne 2 (Col.8,\"A\") : Nom de variable déjà utilisé\n");
  EXPECT_EQ(accents.status, 1);
}

// Another program empties the script while it loops (here truncate, run by
// the script's own EXEC, as an editor saving over it would): the jump back
// finds no line, and zumak says so with status 1 instead of a quiet 0.
TEST(Zumak, AScriptEmptiedWhileItLoopsStopsWithAReport) {
  if (std::system("test -x /usr/bin/truncate") != 0) GTEST_SKIP() << "no /usr/bin/truncate";
  const std::string path = script_test::TempScriptPath();
  std::string script = "DEFLONG I\r\nLABEL BOUCLE\r\nINC(I)\r\nPRINT(STR(I))\r\nIF EQUAL(I, 2) GOTO COUPE\r\n";
  for (int i = 0; i < 30; ++i) script += "; une ligne pour passer au bloc suivant\r\n";
  script += "GOTO BOUCLE\r\nLABEL COUPE\r\nEXEC('/usr/bin/truncate', '-s 0 " + path + "')\r\nGOTO BOUCLE\r\n";
  script_test::WriteFile(path, script);
  const ProgramRun r = RunZumak("'" + path + "'");
  EXPECT_EQ(r.out, "1\n2\n*** Erreur Ligne 2 (Col.1,\"[EOF]\") : Erreur (origine ind\u00e9termin\u00e9e)\n");
  EXPECT_EQ(r.status, 1);
  std::remove(path.c_str());
}

TEST(Zumak, MissingFile) {
  const ProgramRun r = RunZumak("/nonexistent/none.zmk");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("/nonexistent/none.zmk"), std::string::npos);
  EXPECT_NE(r.out.find("introuvable"), std::string::npos);
  EXPECT_EQ(RunZumak("").status, 2);
  EXPECT_EQ(RunZumak("a b").status, 2);
}

TEST(Zumak, BinaryGarbageEndsWithAReport) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
  const ProgramRun r = RunScript(bytes);
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
}

// Every usage fault and every setting not understood: status 2 and one
// "zumak: ..." line on standard error, before the script or the line starts.
TEST(ZumakHost, EachFaultOfItsUseIsOneLineAndStatus2) {
  const std::string dir = testing::TempDir();
  const std::string script = dir + "fault.zmk";
  script_test::WriteFile(script, "PRINT(\"ran\")\r\n");
  const struct {
    const char* environment;
    std::string arguments;
    std::string err;
  } cases[] = {
      {"", "--bogus " + script, "zumak: unknown or incomplete option --bogus; see zumak --help\n"},
      {"", "-x " + script, "zumak: unknown or incomplete option -x; see zumak --help\n"},
      {"", "", "zumak: one script file expected; see zumak --help\n"},
      {"", "--line --option /BOGUS " + script, "zumak: /BOGUS: Option inconnu (parameter 1); see zumak --help\n"},
      {"", "--line --save-page /nonexistent/p.txt " + script,
       "zumak: --save-page: the directory /nonexistent of /nonexistent/p.txt does not exist\n"},
      {"", "--line --save-page " + dir + " " + script, "zumak: --save-page: " + dir + " is a directory, not a file\n"},
      {"", "--line --save-page p.txt --page-text latin1 " + script,
       "zumak: --page-text: expected cp437 or utf-8, not 'latin1'\n"},
      {"KORVAN_PAGE_TEXT=latin1", "--line " + script,
       "zumak: KORVAN_PAGE_TEXT: expected cp437 or utf-8, not 'latin1'\n"},
      {"KORVAN_CAPTURE=/nonexistent/c.vdt", "--line " + script,
       "zumak: KORVAN_CAPTURE: the directory /nonexistent of /nonexistent/c.vdt does not exist\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = korvan::RunProgram(
        "cd '" + dir + "' && env LC_ALL=C.UTF-8 " + c.environment + " " + Zumak() + " " + c.arguments, dir + "err");
    EXPECT_EQ(r.status, 2) << c.environment << " " << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.environment << " " << c.arguments;
    EXPECT_EQ(r.out.find("ran"), std::string::npos) << c.arguments << ": the script ran";
  }
  const ProgramRun help = RunZumak("-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(ZumakHost, HelpAndVersionAreNotFileNames) {
  ProgramRun r = RunZumak("--version");
  EXPECT_EQ(r.out, "zumak 1.1\n");
  EXPECT_EQ(r.status, 0);
  r = RunZumak("--help");
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// Each reason a script cannot be run says its own words, with status 2.
TEST(ZumakHost, EachOpenFailureSaysItsCause) {
  const std::string dir = testing::TempDir();
  const struct {
    std::string arguments;
    const char* said;
  } cases[] = {
      {"'" + dir + "no-such.zmk'", "Fichier introuvable (erreur DOS 2)"},
      {"'" + dir + "no-such-dir/x.zmk'", "Chemin introuvable (erreur DOS 3)"},
      {"'" + dir + "'", "est un r\u00e9pertoire"},
      {"/dev/stdin < /dev/null", "not a regular file"},  // a pipe or a device: GOTO could not go back
  };
  for (const auto& c : cases) {
    const ProgramRun r = RunZumak(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.arguments << ": " << r.out;
  }
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT(1)\r\n");
  const ProgramRun r = RunZumak("'" + path + "' | cat; printf 'PRINT(2)\\r\\n' | " + Zumak() + " /dev/stdin");
  EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << r.out;
  std::remove(path.c_str());
}

// A script saved by a Linux editor (LF line ends, UTF-8) runs as its DOS
// twin does, with no note; its accents reach a UTF-8 pipe as they were
// written. KORVAN_SCRIPT_TEXT forces either reading.
TEST(ZumakHost, AScriptFromALinuxEditorRuns) {
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('R\u00e9sultats')\nDEFINT N\nPRINT('\u00e0 ', 'bient\u00f4t')\n");
  ProgramRun r = RunZumak("'" + path + "'");
  EXPECT_EQ(r.out, "R\u00e9sultats\n\u00e0 bient\u00f4t\n");
  EXPECT_EQ(r.status, 0);
  r = RunZumak("'" + path + "' | od -An -tx1");
  EXPECT_NE(r.out.find("52 c3 a9 73"), std::string::npos) << r.out;  // R, e acute in UTF-8, s
  // Read as DOS text: one line, whose bytes stand for other characters.
  r = RunZumak("--version >/dev/null; LC_ALL=C.UTF-8 KORVAN_SCRIPT_TEXT=cp437 " + Zumak() + " '" + path + "'");
  EXPECT_NE(r.out.find("Trop de param"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 1);
  r = RunZumak("--version >/dev/null; LC_ALL=C.UTF-8 KORVAN_SCRIPT_TEXT=utf-8 " + Zumak() + " '" + path + "'");
  EXPECT_EQ(r.out, "R\u00e9sultats\n\u00e0 bient\u00f4t\n");
  r = RunZumak("--version >/dev/null; LC_ALL=C.UTF-8 KORVAN_SCRIPT_TEXT=latin1 " + Zumak() + " '" + path + "'");
  EXPECT_NE(r.out.find("KORVAN_SCRIPT_TEXT"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 2);
  // A character code page 437 lacks stops the script before its first line.
  script_test::WriteFile(path, "PRINT('avant')\nPRINT('5 \u20ac')\n");
  r = RunZumak("'" + path + "'");
  EXPECT_EQ(r.out, "*** Erreur Ligne 2 (Col.10,\"U+20AC\") : Caract\u00e8re hors du code page 437\n");
  EXPECT_EQ(r.status, 1);
  // A DOS script's bytes that happen to be UTF-8 stay CP437 once one byte is not.
  script_test::WriteFile(path, "PRINT('\xC3\xA9')\r\nPRINT('\x82')\r\n");
  EXPECT_EQ(RunZumak("'" + path + "'").out, "\u251c\u2310\n\u00e9\n");
  std::remove(path.c_str());
}

// On a UTF-8 terminal, too.
TEST(ZumakHost, AUtf8ScriptPrintsItsAccentsOnATerminal) {
  if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "\xEF\xBB\xBFPRINT('R\u00e9sultats : ', 'caf\u00e9')\n");
  {
    e2e::TmuxSession s(80, 25, "sh -c " + e2e::Quote("LC_ALL=C.UTF-8 " + Zumak() + " '" + path + "'; echo SHELL-BACK; sleep 30"));
    ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
    EXPECT_NE(s.Screen().find("R\u00e9sultats : caf\u00e9"), std::string::npos) << s.Screen();
  }
  std::remove(path.c_str());
}

TEST(ZumakHost, MemorySettingIsHonoured) {
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('ok')\r\n");
  ProgramRun r = RunZumak("'" + path + "'");
  EXPECT_EQ(r.status, 0);
  const std::string command = "env KORVAN_MEMORY=1K " + Zumak() + " '" + path + "' 2>&1";
  r = RunZumak("'" + path + "'; " + command);  // the second run must refuse the budget
  EXPECT_NE(r.out.find("KORVAN_MEMORY"), std::string::npos) << r.out;
  std::remove(path.c_str());
}

TEST(ZumakHost, AStandardOutputThatFailsIsReported) {
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('ok')\r\n");
  const std::string errFile = path + ".err";
  const int raw = std::system((Zumak() + " '" + path + "' >/dev/full 2>'" + errFile + "'").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 4);
  const ProgramRun said = RunZumak("--version >/dev/null; cat '" + errFile + "'");
  EXPECT_NE(said.out.find("cannot write to standard output"), std::string::npos) << said.out;
  std::remove(errFile.c_str());
  // A closed pipe: an error too, not a silent death by SIGPIPE, and the
  // endless script stops.
  script_test::WriteFile(path, "LABEL L\r\nPRINT('ligne')\r\nGOTO L\r\n");
  const std::string statusFile = path + ".status";
  (void)!std::system(("{ " + Zumak() + " '" + path + "' 2>/dev/null; echo $? >'" + statusFile + "'; } | head -1 >/dev/null")
                         .c_str());
  FILE* f = std::fopen(statusFile.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char status[16] = {};
  (void)!std::fgets(status, sizeof status, f);
  std::fclose(f);
  EXPECT_EQ(std::string(status), "4\n");
  std::remove(statusFile.c_str());
  std::remove(path.c_str());
}

// On a terminal PRINT's control bytes show as glyphs instead of acting on it
// (Esc is an arrow, the bell a dot); into a pipe they stay bytes.
TEST(ZumakHost, ControlBytesShowAsGlyphsOnATerminalOnly) {
  if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('<'#27'[2J'#7'>')\r\n");
  {
    e2e::TmuxSession s(80, 25, "sh -c " + e2e::Quote(Zumak() + " '" + path + "'; echo SHELL-BACK; sleep 30"));
    ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
    EXPECT_NE(s.Screen().find("<\u2190[2J\u2022>"), std::string::npos) << s.Screen();
  }
  const ProgramRun r = RunZumak("'" + path + "' | od -An -c");
  EXPECT_NE(r.out.find("033"), std::string::npos) << r.out;
  std::remove(path.c_str());
}

// Under a locale without UTF-8, PRINT shows ASCII stand-ins on a terminal
// (the middle dot '.', frames '+' and '-', a control's glyph '<'), and
// letters without accents into a pipe.
TEST(ZumakHost, UnderACLocaleTheTerminalGetsAsciiStandIns) {
  if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, "PRINT('caf'#130' '#250#250' '#201#205#187' '#240' ['#27']')\r\n");
  {
    e2e::TmuxSession s(80, 25, "sh -c " + e2e::Quote("LC_ALL=C " + Zumak() + " '" + path + "'; echo SHELL-BACK; sleep 30"));
    ASSERT_TRUE(s.WaitFor("SHELL-BACK")) << s.Screen();
    EXPECT_NE(s.Screen().find("cafe .. +-+ # [<]"), std::string::npos) << s.Screen();
  }
  EXPECT_EQ(e2e::RunCommand("LC_ALL=C " + Zumak() + " '" + path + "'"), "cafe .. +-+ # [\x1b]\n");
  std::remove(path.c_str());
}

}  // namespace
