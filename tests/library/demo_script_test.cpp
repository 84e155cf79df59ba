// The demo script of examples/ run by the zumak program, output compared
// byte for byte with the expected text kept beside it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DemoScript, RunsUnderZumakWithItsExpectedOutput) {
  const std::string source = KORVAN_SOURCE_DIR;
  const std::string zumak = std::string(KORVAN_BINARY_DIR) + "/src/zumak";
  ASSERT_TRUE(std::filesystem::exists(zumak)) << zumak;
  char pattern[] = "/tmp/korvan_demo_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // The script writes its file in the current directory.
  const std::string command = "cd '" + dir + "' && '" + zumak + "' '" + source + "/examples/demo.zmk'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output, Slurp(source + "/examples/demo.expected"));
  // The script erased what it wrote and left nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

}  // namespace
