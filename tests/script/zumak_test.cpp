// The zumak runner end to end: the built program on script files, its
// standard output in the host's encoding and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "script_fixture.h"

namespace {

struct Result {
  std::string out;
  int status;
};

std::string Zumak() {
  return std::string(KORVAN_BINARY_DIR) + "/src/zumak";
}

Result RunZumak(const std::string& args) {
  const std::string command = "LC_ALL=C.UTF-8 " + Zumak() + " " + args + " 2>&1";
  Result r{"", -1};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

Result RunScript(std::string_view bytes) {
  const std::string path = script_test::TempScriptPath();
  script_test::WriteFile(path, bytes);
  Result r = RunZumak("'" + path + "'");
  std::remove(path.c_str());
  return r;
}

TEST(Zumak, NormalEnd) {
  const Result r = RunScript("PRINT('Caf\x82 ', 'cr\x8A" "me')\r\nPRINT\r\nPRINT('fin')");
  EXPECT_EQ(r.out, "Café crème\n\nfin\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, HaltAndEnd) {
  EXPECT_EQ(RunScript("PRINT('a')\r\nHALT\r\nPRINT('b')\r\n").status, 0);
  const Result r = RunScript("END\r\nX = 1\r\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, EmptyFile) {
  const Result r = RunScript("");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Zumak, StopsOnError) {
  std::string script;
  for (int i = 0; i < 11; ++i) script += "; commentaire\r\n";
  script += "X = 5\r\nPRINT('jamais')\r\n";
  const Result r = RunScript(script);
  EXPECT_EQ(r.out, "*** Erreur Ligne 12 (Col.1,\"X\") : Variable inconnu\n");
  EXPECT_EQ(r.status, 1);
  const Result accents = RunScript("DEFINT A\r\nDEFINT A\r\n");
  EXPECT_EQ(accents.out, "*** Erreur Ligne 2 (Col.8,\"A\") : Nom de variable déjà utilisé\n");
  EXPECT_EQ(accents.status, 1);
}

TEST(Zumak, MissingFile) {
  const Result r = RunZumak("/nonexistent/none.zmk");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("/nonexistent/none.zmk"), std::string::npos);
  EXPECT_NE(r.out.find("introuvable"), std::string::npos);
  EXPECT_EQ(RunZumak("").status, 2);
  EXPECT_EQ(RunZumak("a b").status, 2);
}

TEST(Zumak, BinaryGarbageEndsWithAReport) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
  const Result r = RunScript(bytes);
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
}

}  // namespace
