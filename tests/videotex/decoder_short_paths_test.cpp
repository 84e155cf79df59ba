// The decoder's short paths (normal-size characters, repetitions written as
// one fill) against the general paths they short-circuit: two terminals, each
// with its page on a screen, fed the same composed and random streams, must
// agree on the page, the terminal state and the screen after every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/machine.h"
#include "screen/text_screen.h"
#include "terminal_fixture.h"
#include "videotex/decoder_internal.h"
#include "videotex/render.h"

namespace korvan {
namespace {

struct ShownTerminal {
  explicit ShownTerminal(bool useShortPaths)
      : screen(machine), renderer(screen), term(true, false), shortPaths(useShortPaths) {
    screen.ToolkitInit();
    screen.InitVideo(kDisplayColour, false);
    AttachRenderer(term.t, renderer);
    term.t.originColumn = 40;
  }
  void Feed(uint8_t byte) {
    gDecoderShortPaths = shortPaths;
    FeedByte(term.t, byte);
    gDecoderShortPaths = true;
  }
  pc::Machine machine;
  TextScreen screen;
  PageRenderer renderer;
  test::Terminal term;
  bool shortPaths;
};

// Everything of the terminal but where its page, DRCS store and painter live.
void ExpectSameTerminal(const VideotexTerminal& a, const VideotexTerminal& b, const std::string& why) {
  ASSERT_EQ(a.state, b.state) << why;
  ASSERT_EQ(a.lastCharacter, b.lastCharacter) << why;
  ASSERT_EQ(a.lastWasG2, b.lastWasG2) << why;
  ASSERT_EQ(a.insertMode, b.insertMode) << why;
  ASSERT_EQ(a.pageMode, b.pageMode) << why;
  ASSERT_EQ(a.cursorColumn, b.cursorColumn) << why;
  ASSERT_EQ(a.cursorRow, b.cursorRow) << why;
  ASSERT_EQ(a.g0Standard, b.g0Standard) << why;
  ASSERT_EQ(a.g1Standard, b.g1Standard) << why;
  ASSERT_EQ(a.attributes, b.attributes) << why;
  ASSERT_EQ(a.pending, b.pending) << why;
  ASSERT_EQ(a.statusSaved, b.statusSaved) << why;
  ASSERT_EQ(0, std::memcmp(&a.saved, &b.saved, sizeof a.saved)) << why;
  ASSERT_EQ(a.seqA, b.seqA) << why;
  ASSERT_EQ(a.seqB, b.seqB) << why;
  ASSERT_EQ(a.seqCount, b.seqCount) << why;
  ASSERT_EQ(0, std::memcmp(a.params, b.params, sizeof a.params)) << why;
}

// Feeds both, comparing after every byte; stops at the first difference.
void FeedBoth(ShownTerminal& fast, ShownTerminal& general, const std::string& bytes, const std::string& name) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    fast.Feed(byte);
    general.Feed(byte);
    const std::string why = name + ", byte " + std::to_string(i);
    ExpectSameTerminal(fast.term.t, general.term.t, why);
    ASSERT_EQ(0, std::memcmp(&fast.term.page, &general.term.page, sizeof(PageBuffer))) << why;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        ASSERT_EQ(fast.machine.video.Cell(c, r), general.machine.video.Cell(c, r)) << why << " at " << c << "," << r;
  }
}

void CheckStream(const std::string& bytes, const std::string& name) {
  ShownTerminal fast(true);
  ShownTerminal general(false);
  const std::string opening(reinterpret_cast<const char*>(kOpeningSequence), sizeof(kOpeningSequence));
  FeedBoth(fast, general, opening + bytes, name);
}

TEST(DecoderShortPaths, ComposedStreamsMatchTheGeneralPaths) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"repeat across rows", "\x1f\x45\x60" "ab\x12\x7f" "c\x12\x50"},
      {"repeat to the page end in page mode", "\x1f\x58\x61" "x\x12\x7f\x12\x7f"},
      {"repeat scrolling in scroll mode", "\x1b\x3a\x69\x43\x1f\x58\x61" "y\x12\x7f\x12\x7f"},
      {"repeat on the status row", "\x1f\x40\x61" "z\x12\x7f\x0a" "q"},
      {"repeat of mosaics with background and delimiter",
       "\x1f\x44\x41\x0e\x1b\x54" "a \x12\x48\x1b\x52" "b\x12\x4a\x0f \x12\x43"},
      {"repeat after serial text attributes", "\x1f\x46\x41\x1b\x5d" "A \x1b\x5c" "B\x12\x4f\x1b\x59 C\x12\x45"},
      {"repeat into a row with serial attributes to carry",
       "\x1f\x48\x50\x1b\x5d X Y Z\x1f\x48\x41" "k\x12\x49"},
      {"repeat of zero and a line-drawing character", "\x1f\x49\x41`\x12\x40|\x12\x44"},
      {"double sizes keep the general path", "\x1f\x4a\x41\x1b\x4f" "D\x12\x45\x1b\x4e" "E\x12\x48\x1b\x4d" "F\x12\x43"},
      {"insert mode keeps the general path", "\x1f\x4b\x41" "abcdef\x1f\x4b\x42\x1b\x5b\x34\x68" "X\x12\x43\x1b\x5b\x34\x6c" "Y"},
      {"accents and G2", "\x1f\x4c\x41\x19\x42" "e\x12\x43\x19\x23\x12\x42\x1a\x12\x41"},
      {"the last column of a row", "\x1f\x4d\x68" "12345\x1f\x4e\x68" "w\x12\x41"},
  };
  for (const auto& c : cases) CheckStream(c.bytes, c.name);
}

TEST(DecoderShortPaths, RandomStreamsMatchTheGeneralPaths) {
  // Mostly printable bytes and repetitions, with the codes that change how
  // characters are written: sizes, colours, mosaics, insertion, positioning.
  const char* pieces[] = {"\x12",         "\x0e",         "\x0f",     "\x1b\x4c", "\x1b\x4d",
                          "\x1b\x4e",     "\x1b\x4f",     "\x1b\x5d", "\x1b\x5c", "\x1b\x59",
                          "\x1b\x5a",     "\x1b\x54",     "\x1b\x51", "\x1b\x42", "\x0d",
                          "\x0a",         "\x08",         "\x0b",     "\x09",     "\x18",
                          "\x1b\x5b\x34\x68", "\x1b\x5b\x34\x6c", "\x1b\x3a\x69\x43", "\x1b\x3a\x6a\x43",
                          "\x19\x42",     "\x1a",         " ",        "\x0c",     "\x1e"};
  std::mt19937 random(20261212);
  for (int run = 0; run < 40; ++run) {
    std::string bytes;
    for (int i = 0; i < 600; ++i) {
      const unsigned pick = random() % 100;
      if (pick < 55) {
        bytes += static_cast<char>(0x20 + random() % 0x60);
      } else if (pick < 70) {
        bytes += '\x12';
        bytes += static_cast<char>(0x40 + random() % 0x40);
      } else if (pick < 75) {
        bytes += '\x1f';
        bytes += static_cast<char>(0x40 + random() % 25);
        bytes += static_cast<char>(0x41 + random() % 40);
      } else if (pick < 78) {
        bytes += static_cast<char>(random() % 0x100);
      } else {
        bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
      }
    }
    CheckStream(bytes, "random run " + std::to_string(run));
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace korvan
