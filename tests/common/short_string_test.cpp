// ShortString keeps at most 255 bytes and never overruns, whatever is appended.
#include "common/short_string.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShortString, CutsAt255AndReportsTheCut) {
  ShortString s(std::string(300, 'x'));
  EXPECT_EQ(s.Length(), 255);
  EXPECT_FALSE(s.Append('y'));
  ShortString t("abc");
  EXPECT_TRUE(t.Append("def"));
  EXPECT_FALSE(t.Append(std::string(260, 'z')));
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ(t.At(1), 'a');
  EXPECT_EQ(t.At(255), 'z');
}

TEST(ShortString, TruncateOnlyShortens) {
  ShortString s("hello");
  s.Truncate(10);
  EXPECT_EQ(s, "hello");
  s.Truncate(2);
  EXPECT_EQ(s, "he");
  s.Truncate(-1);
  EXPECT_TRUE(s.Empty());
}
