// EXEC's command tail split as a DOS C run-time splits its command line.
#include "platform/command_tail.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(CommandTail, SplitsAsTheCRunTime) {
  const struct {
    const char* tail;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"fix mid\"dle", {"prefix middle"}},
      {"\"\"", {""}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"\"a \\\"quoted\\\" word\"", {"a \"quoted\" word"}},
      {"c:\\dir\\file.txt", {"c:\\dir\\file.txt"}},
      {"\"c:\\dir\\\\\" next", {"c:\\dir\\", "next"}},  // 2n backslashes then a quote: n, and the quote groups
      {"a\\\\\\\"b", {"a\\\"b"}},                       // 2n+1: n and a plain quote
      {"\"open to the end", {"open to the end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandTail(c.tail), c.args) << c.tail;
}

}  // namespace
}  // namespace pc
