// korvan-vdt's pictures and page files end to end: the built program run on
// streams the tests write.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "png_reading.h"
#include "videotex/vdt_tool_fixture.h"
#include "videotex/videotex_bytes.h"

namespace korvan::test {
namespace {

class VdtPictures : public VdtTool {
 protected:
  bool Exists(const std::string& path) { return std::system(("test -e '" + path + "'").c_str()) == 0; }
  std::string Quoted(const std::string& path) { return "'" + path + "'"; }
};

// 24 lines, the first one given.
std::string PageText(const std::string& first) { return first + "\n" + std::string(23, '\n'); }

const char kThreePages[] = FF "un" FF "deux" FF "trois";

TEST_F(VdtPictures, PngToStandardOutputOrAFileAtItsScale) {
  const std::string page = Write("page.vdt", FF "Bonjour");
  ToolRun run = Tool("--png - " + Quoted(page));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  ReadPicture read = ReadPng(run.out);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.width, 320);
  EXPECT_EQ(read.height, 250);

  run = Tool("--png " + Quoted(dir_ + "big.png") + " --scale 3 --grey " + Quoted(page));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  read = ReadPng(Slurp(dir_ + "big.png"));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.width, 960);
  EXPECT_EQ(read.height, 750);
}

TEST_F(VdtPictures, UsageFaults) {
  const std::string page = Quoted(Write("page.vdt", "x"));
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"--png a.png " + page + " " + page, "--png draws the page of one FILE"},
      {"--png a.png --pages d " + page, "--pages DIR --format png"},
      {"--format png " + page, "--format goes with --pages"},
      {"--pages d --format gif " + page, "--format takes text, png or vdt"},
      {"--png a.png --scale 9 " + page, "--scale takes a number from 1 to 8"},
      {"--png a.png --scale 2x " + page, "--scale takes a number from 1 to 8"},
      {"--scale 2 " + page, "--scale goes with --png or --format png"},
      {"--pages d --scale 2 " + page, "--scale goes with --png or --format png"},
      {"--pages d --format text --grey " + page, "--grey goes with --colour or pictures"},
      {"--grey " + page, "--grey goes with --colour or pictures"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    EXPECT_FALSE(Exists(dir_ + "a.png")) << c.args;
  }
}

TEST_F(VdtPictures, UnwritablePictureIsReported) {
  const ToolRun run = Tool("--png /dev/full " + Quoted(Write("page.vdt", "x")));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
}

TEST_F(VdtPictures, ThreePagesGiveThreeFilesInOrder) {
  const std::string stream = Write("three.vdt", kThreePages);
  const ToolRun run = Tool("--pages " + Quoted(dir_ + "text") + " " + Quoted(stream));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Slurp(dir_ + "text/page-0001.txt"), PageText("un"));
  EXPECT_EQ(Slurp(dir_ + "text/page-0002.txt"), PageText("deux"));
  EXPECT_EQ(Slurp(dir_ + "text/page-0003.txt"), PageText("trois"));
  EXPECT_FALSE(Exists(dir_ + "text/page-0004.txt"));

  EXPECT_EQ(Tool("--pages " + Quoted(dir_ + "png") + " --format png --scale 2 " + Quoted(stream)).status, 0);
  for (const char* name : {"page-0001.png", "page-0002.png", "page-0003.png"}) {
    const ReadPicture read = ReadPng(Slurp(dir_ + "png/" + name));
    EXPECT_TRUE(read.ok && read.width == 640) << name;
  }
  EXPECT_FALSE(Exists(dir_ + "png/page-0004.png"));
}

TEST_F(VdtPictures, SlicesPutBackTogetherAreTheStream) {
  const std::string stream = PRO2 "jC" FF "un" FF FF "deux" FF "trois" FF;
  ASSERT_EQ(Tool("--pages " + Quoted(dir_ + "vdt") + " --format vdt " + Quoted(Write("s.vdt", stream))).status, 0);
  EXPECT_EQ(Slurp(dir_ + "vdt/page-0001.vdt"), PRO2 "jC" FF "un");
  EXPECT_EQ(Slurp(dir_ + "vdt/page-0002.vdt"), FF FF "deux");
  EXPECT_EQ(Slurp(dir_ + "vdt/page-0003.vdt"), FF "trois");
  EXPECT_EQ(Slurp(dir_ + "vdt/page-0004.vdt"), FF);  // the blank page the stream ends on
  EXPECT_FALSE(Exists(dir_ + "vdt/page-0005.vdt"));
}

TEST_F(VdtPictures, PagesNumberOnFromFileToFile) {
  const std::string first = Write("a.vdt", FF "un" FF "deux");
  const std::string second = Write("b.vdt", "trois");
  ASSERT_EQ(Tool("-P " + Quoted(dir_ + "out") + " " + Quoted(first) + " " + Quoted(second)).status, 0);
  EXPECT_EQ(Slurp(dir_ + "out/page-0003.txt"), PageText("trois"));
}

TEST_F(VdtPictures, UnreadableFileGivesNoPage) {
  const ToolRun run = Tool("--pages " + Quoted(dir_ + "out") + " " + Quoted(dir_ + "missing.vdt") + " " +
                           Quoted(Write("good.vdt", "un")));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read " + dir_ + "missing.vdt"), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(dir_ + "out/page-0001.txt"), PageText("un"));
  EXPECT_FALSE(Exists(dir_ + "out/page-0002.txt"));
}

// The cases of a page series into a directory: where pages begin, how they
// are numbered, what an earlier run left, and what is planted in the way.
TEST_F(VdtPictures, PageFilesCases) {
  struct Case {
    const char* name;
    std::string stream;
    std::string plant;  // a shell command run in the output directory first
    int status;
    std::vector<std::pair<std::string, std::string>> files;  // name, first line ("" absent)
    const char* err;    // part of standard error, or "" for none at all
  };
  std::string thousand;
  for (int i = 1; i <= 1000; ++i) thousand += FF "p" + std::to_string(i);
  const Case cases[] = {
      {"invisible spaces before a clear are no page", FF "      " FF "un", "", 0,
       {{"page-0001.txt", "un"}, {"page-0002.txt", ""}}, ""},
      {"a four-byte length header is no page and not drawn", std::string("\0\0\0\x5c", 4) + FF "un" FF "deux", "",
       0, {{"page-0001.txt", "un"}, {"page-0002.txt", "deux"}, {"page-0003.txt", ""}}, ""},
      {"page files of an earlier run removed, and said", FF "un",
       "touch page-0001.txt page-0002.txt page-003.txt && echo kept > page-0001.png", 0,
       {{"page-0001.txt", "un"}, {"page-0002.txt", ""}, {"page-003.txt", ""}, {"page-0001.png", "kept"}},
       "removed 3 earlier page files from"},
      {"four digits up to 1000 pages", thousand, "", 0,
       {{"page-0999.txt", "p999"}, {"page-1000.txt", "p1000"}, {"page-1001.txt", ""}}, ""},
      {"a link planted in a page's place is not followed", FF "un",
       "echo kept > ../target && ln -s ../target page-0001.txt", 1, {{"../target", "kept"}},
       "page-0001.txt: not a regular file"},
      {"a FIFO in a page's place is refused at once", FF "un", "mkfifo page-0001.txt", 1, {},
       "page-0001.txt: not a regular file"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string out = dir_ + "out" + std::to_string(++n) + "/";
    (void)!std::system(("mkdir -p '" + out + "'").c_str());
    if (!c.plant.empty()) {
      ASSERT_EQ(std::system(("cd '" + out + "' && " + c.plant).c_str()), 0) << c.name;
    }
    const std::string stream = Write("s" + std::to_string(n) + ".vdt", c.stream);
    const ToolRun run = Tool("--pages " + Quoted(out) + " " + Quoted(stream), "timeout 20 ");
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << c.name;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
    }
    for (const auto& [name, first] : c.files) {
      if (first.empty()) {
        EXPECT_FALSE(Exists(out + name)) << c.name << ": " << name;
        continue;
      }
      const std::string text = Slurp(out + name);
      EXPECT_EQ(text.substr(0, text.find('\n')), first) << c.name << ": " << name;
    }
  }
}

TEST_F(VdtPictures, PagesIntoWhatIsNoDirectory) {
  const std::string file = Write("plain", "x");
  const ToolRun run = Tool("--pages " + Quoted(file) + " " + Quoted(Write("p.vdt", kThreePages)));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write into " + file + ": Not a directory"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace korvan::test
