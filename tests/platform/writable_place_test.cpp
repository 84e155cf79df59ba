// The start-up check of a file written later: what passes, what is refused
// with which words, and that the check itself creates and truncates nothing.
#include "platform/writable_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_directory.h"

namespace pc {
namespace {

TEST(WritablePlace, RefusesWhatWouldFailLaterAndTouchesNothing) {
  korvan::TempDirectory dir;
  dir.Write("kept.txt", "earlier page\n");
  dir.Write("sub/old.vdt", "x");
  const std::string d = dir.path();
  const struct {
    std::string path;
    bool ok;
    std::string said;  // the whole message when refused
  } cases[] = {
      {d + "/new.vdt", true, ""},
      {"new.vdt", true, ""},  // the current directory
      {d + "/kept.txt", true, ""},
      {d + "/sub/new.vdt", true, ""},
      {"/dev/null", true, ""},  // a device: its directory need not be writable
      {"", false, "KORVAN_CAPTURE: no file named"},
      {d + "/no/such/x.vdt", false, "KORVAN_CAPTURE: the directory " + d + "/no/such of " + d + "/no/such/x.vdt does not exist"},
      {"/nonexistent/x.vdt", false, "KORVAN_CAPTURE: the directory /nonexistent of /nonexistent/x.vdt does not exist"},
      {d + "/sub", false, "KORVAN_CAPTURE: " + d + "/sub is a directory, not a file"},
      {d + "/kept.txt/x.vdt", false, "KORVAN_CAPTURE: " + d + "/kept.txt/x.vdt: Not a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(CheckWritablePlace("KORVAN_CAPTURE", c.path, error), c.ok) << c.path;
    EXPECT_EQ(error, c.said) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(d + "/new.vdt"));
  EXPECT_FALSE(std::filesystem::exists(d + "/sub/new.vdt"));
  std::ifstream kept(d + "/kept.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier page\n");

  // Permissions mean nothing to root.
  if (geteuid() == 0) return;
  chmod((d + "/sub").c_str(), 0500);
  std::string error;
  EXPECT_FALSE(CheckWritablePlace("--save-page", d + "/sub/new.txt", error));
  EXPECT_EQ(error, "--save-page: the directory " + d + "/sub of " + d + "/sub/new.txt cannot be written in: Permission denied");
  EXPECT_TRUE(CheckWritablePlace("KORVAN_LPT1", d + "/sub/old.vdt", error));  // the file itself is writable
  chmod((d + "/sub/old.vdt").c_str(), 0400);
  EXPECT_FALSE(CheckWritablePlace("KORVAN_LPT1", d + "/sub/old.vdt", error));
  EXPECT_EQ(error, "KORVAN_LPT1: " + d + "/sub/old.vdt cannot be written: Permission denied");
  chmod((d + "/sub").c_str(), 0700);
}

}  // namespace
}  // namespace pc
