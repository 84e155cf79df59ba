// The example script that searches the demo directory, run by
// 'zumak --line' on the built-in Minitel: against the demo service, and
// against a TCP service of the test's own that replays the demo's pages from
// files, byte for byte. Both leave the same result page.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "services/loopback_server.h"
#include "support/program_run.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(KORVAN_SOURCE_DIR) + "/tests/e2e/fixtures/" + name);
}

struct ZumakRun {
  std::string output;
  std::string page;
  int status = -1;
};

class ZumakOnTheDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvan-zumak-demo-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { (void)!std::system(("rm -rf " + dir_).c_str()); }
  ZumakRun Run(const std::string& service) {
    const std::string command = "cd " + dir_ + " && env KORVAN_SIM_SERVICE=" + service + " " +
                                std::string(KORVAN_BINARY_DIR) + "/src/zumak --line --save-page page.txt " +
                                KORVAN_SOURCE_DIR + "/examples/annuaire.zmk 2>&1";
    ZumakRun run;
    const korvan::ProgramRun ran = korvan::RunProgram(command);
    run.output = ran.out;
    run.status = ran.status;
    run.page = ReadFile(dir_ + "/page.txt");
    return run;
  }
  std::string dir_;
};

TEST_F(ZumakOnTheDemo, SearchesTheDirectoryAndSavesTheResultPage) {
  const ZumakRun run = Run("demo");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "MARTIN Andr\xC3\xA9\n01 42 25 18 90\nMARTIN Luc\n");
  EXPECT_NE(run.page.find("  MARTIN Luc\r\n"), std::string::npos) << run.page;
  EXPECT_NE(run.page.find("    PARIS               01 43 57 02 33\r\n"), std::string::npos) << run.page;
}

TEST_F(ZumakOnTheDemo, TheSameAgainstATcpServiceReplayingItsPages) {
  // The replay: the welcome page at once, the menu on SOMMAIRE, then the
  // form and the results on the first and second ENVOI.
  std::string heard;
  auto service = std::make_unique<services::test::LoopbackServer>([&](int fd) {
    auto sendFile = [fd](const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); };
    sendFile(Fixture("demo_welcome.vdt"));
    int envoi = 0;
    char c;
    bool afterSep = false;
    while (read(fd, &c, 1) == 1) {
      heard += c;
      if (!afterSep) {
        afterSep = c == '\x13';
        continue;
      }
      afterSep = false;
      if (c == 'F') sendFile(Fixture("demo_menu.vdt"));
      if (c == 'A') sendFile(Fixture(++envoi == 1 ? "demo_search_form.vdt" : "demo_results_martin_paris.vdt"));
    }
  });
  const ZumakRun replayed = Run(service->Setting());
  service.reset();  // zumak has ended: the connection is closed
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_EQ(heard, "\x13" "F1\x13" "AMARTIN\x13" "HPARIS\x13" "A");
  const ZumakRun demo = Run("demo");
  EXPECT_EQ(replayed.output, demo.output);
  EXPECT_EQ(replayed.page, demo.page);
}

}  // namespace
