// Running the built korvan-vdt on files a test writes into a directory of
// its own, and reading back what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace korvan::test {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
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
    // Fresh each run: what an earlier run wrote would be seen as old pages.
    (void)!std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str());
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
    return dir_ + name;
  }

  ToolRun Tool(const std::string& args, const std::string& environment = "") {
    const std::string out = dir_ + "stdout", err = dir_ + "stderr";
    const int raw = std::system((environment + tool_ + " " + args + " >'" + out + "' 2>'" + err + "'").c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }

  std::string tool_;
  std::string dir_;
};

}  // namespace korvan::test
