// korvan-vdt end to end: the built program run on captures the test writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "videotex_bytes.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class VdtTool : public testing::Test {
 protected:
  void SetUp() override {
    tool_ = KORVAN_VDT_PATH;
    dir_ = testing::TempDir() + "vdt_tool_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::system(("mkdir -p '" + dir_ + "'").c_str());
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
    return dir_ + name;
  }

  ToolRun Tool(const std::string& args) {
    const std::string out = dir_ + "stdout", err = dir_ + "stderr";
    const int raw = std::system((tool_ + " " + args + " >'" + out + "' 2>'" + err + "'").c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }

  std::string tool_;
  std::string dir_;
};

// 24 lines, the given ones first, the rest empty.
std::string Page(std::initializer_list<const char*> lines, const char* end = "\n") {
  std::string s;
  int n = 0;
  for (const char* line : lines) {
    s += line;
    s += end;
    ++n;
  }
  for (; n < 24; ++n) s += end;
  return s;
}

TEST_F(VdtTool, ComposedPageReadsAsOnTheMinitel) {
  const std::string page = Write("page.vdt",
      FF US "BA" ESC "O" "TITRE"
      US "DA" SO "abc\x7f"
      US "EA" SO "ab" SI "Ok"
      US "FA" "Caf" SS2 "Be" " " SS2 "Aa" " la cr" SS2 "Ae" "me " SS2 "#" "3"
      US "GA" "EFFACE MOI" US "GA" CSI "K" "reste"
      US "HA" "abcdef" US "HD" CSI "1K"
      US "IA" "`|`" SS2 "0");
  const ToolRun run = Tool("'" + page + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Page({"", "T I T R E", "", "", "  Ok", "Café à la crème £3", "reste",
                           "    ef", "─│─°"}));
}

TEST_F(VdtTool, ScrollingListAndMode) {
  std::string stream = PRO2 "iC" US "XA";
  for (int i = 1; i <= 30; ++i) stream += "ligne " + std::to_string(i) + CR LF;
  const ToolRun run = Tool("--mode '" + Write("list.vdt", stream) + "'");
  std::string want;
  for (int i = 8; i <= 30; ++i) want += "ligne " + std::to_string(i) + "\n";
  want += "\nmode: scroll\n";
  EXPECT_EQ(run.out, want);
  EXPECT_EQ(run.status, 0);
}

TEST_F(VdtTool, StatusRowAndRawCp437) {
  const std::string file = Write("status.vdt", US "@A" "ETAT" LF "d" SS2 "Be" "j" SS2 "Aa");
  ToolRun run = Tool("-s -r '" + file + "'");
  EXPECT_EQ(run.out, "ETAT\r\n" + Page({"d\x82j\x85"}, "\r\n"));
  run = Tool("'" + file + "'");
  EXPECT_EQ(run.out, Page({"déjà"}));
}

TEST_F(VdtTool, UnreadableFileIsReportedAndTheOthersStillShown) {
  const std::string good = Write("good.vdt", "Bonjour");
  const ToolRun run = Tool("'" + dir_ + "missing.vdt' '" + good + "' '" + dir_ + "'");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("missing.vdt"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("==> " + good + " <==\nBonjour\n"), std::string::npos) << run.out;
}

TEST_F(VdtTool, StandardInputAsDash) {
  const ToolRun run = Tool("- < '" + Write("in.vdt", FF "Bonjour") + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Page({"Bonjour"}));
}

// The input is decoded as it is read: a stream far larger than the memory
// the tool may use goes through (it used to be read whole into memory).
TEST_F(VdtTool, AStreamLargerThanItsMemoryGoesThrough) {
  const int raw = std::system(("head -c 300000000 /dev/zero | " + tool_ + " - >/dev/null").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss, 100 * 1024) << "peak KB";  // the input was 300 MB
}

TEST_F(VdtTool, AStandardOutputThatFailsIsReported) {
  const std::string page = Write("page.vdt", "x");
  const int raw = std::system((tool_ + " '" + page + "' >/dev/full 2>'" + dir_ + "err'").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  EXPECT_NE(Slurp(dir_ + "err").find("cannot write to standard output"), std::string::npos);
}

TEST_F(VdtTool, UsageErrors) {
  EXPECT_EQ(Tool("").status, 2);
  const ToolRun run = Tool("--bogus x.vdt");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--bogus"), std::string::npos);
}

}  // namespace
