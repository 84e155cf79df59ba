// A capture of a session on the demo service (zumak --line with
// KORVAN_CAPTURE), cut by korvan-vdt --pages: one file per page the session
// showed, in the order it showed them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "png_reading.h"
#include "videotex/vdt_tool_fixture.h"

namespace korvan::test {
namespace {

class DemoCapture : public VdtTool {
 protected:
  int Run(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

TEST_F(DemoCapture, OneFilePerPageVisited) {
  const std::string capture = dir_ + "session.vdt";
  std::remove(capture.c_str());
  ASSERT_EQ(Run("cd '" + dir_ + "' && KORVAN_CAPTURE='" + capture + "' KORVAN_SIM_SERVICE=demo " +
                KORVAN_BINARY_DIR + "/src/zumak --line " + KORVAN_SOURCE_DIR + "/examples/annuaire.zmk >/dev/null"),
            0);
  ASSERT_EQ(Tool("--pages '" + dir_ + "text' '" + capture + "'").status, 0);
  // The welcome page, the menu, the directory's form, the results.
  const char* shown[] = {"K O R V A N", "SOMMAIRE", "ANNUAIRE", "R\xC3\xA9sultats"};
  for (int i = 0; i < 4; ++i) {
    const std::string page = Slurp(dir_ + "text/page-000" + std::to_string(i + 1) + ".txt");
    EXPECT_NE(page.find(shown[i]), std::string::npos) << "page " << i + 1 << ":\n" << page;
  }
  EXPECT_EQ(Slurp(dir_ + "text/page-0005.txt"), "");

  ASSERT_EQ(Tool("--pages '" + dir_ + "png' --format png '" + capture + "'").status, 0);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(ReadPng(Slurp(dir_ + "png/page-000" + std::to_string(i) + ".png")).ok) << i;
}

}  // namespace
}  // namespace korvan::test
