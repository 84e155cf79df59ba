// The page on the headless screen: what the opening sequence, characters,
// mosaics, DRCS, double height, scrolls and the connection mark show.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "screen/text_screen.h"
#include "terminal_fixture.h"
#include "videotex/render.h"
#include "videotex_bytes.h"

namespace korvan {
namespace {

class RenderTest : public testing::Test {
 protected:
  RenderTest() : screen(machine), renderer(screen), term(true, false) {
    screen.ToolkitInit();
    screen.InitVideo(kDisplayColour, false);
    AttachRenderer(term.t, renderer);
    term.t.originColumn = 40;
    term.Feed(std::string(reinterpret_cast<const char*>(kOpeningSequence), sizeof(kOpeningSequence)));
  }
  // The screen cell showing page cell (column, row).
  uint16_t Shown(int column, int row) const { return machine.video.Cell(40 + column, row); }

  // Every page cell shows what a full repaint would show (row 0 without the mark).
  void ExpectScreenFollowsPage(const std::string& why) {
    for (int r = 0; r < kPageRows; ++r) {
      for (int c = 0; c < kPageColumns; ++c) {
        if (r == 0 && c >= 36 && c <= 38) continue;
        const PageCell cell = term.Cell(c, r);
        uint16_t want;
        if (cell.character == 0) want = 0x07FA;
        else {
          const uint16_t attribute = (cell.attributes & attr::kDrcs) ? 0x70 : 0x0F;
          const uint8_t ch = (cell.attributes & attr::kMosaic) ? 0xF0 : cell.character;
          want = static_cast<uint16_t>(attribute << 8 | ch);
        }
        ASSERT_EQ(Shown(c, r), want) << why << " at " << c << "," << r;
      }
    }
  }

  pc::Machine machine;
  TextScreen screen;
  PageRenderer renderer;
  test::Terminal term;
};

TEST_F(RenderTest, OpeningSequenceShowsDotsSpacesAndTheMark) {
  for (int r = 1; r <= 24; ++r)
    for (int c = 0; c < 40; ++c) ASSERT_EQ(Shown(c, r), 0x07FA) << c << "," << r;
  for (int c = 0; c < 36; ++c) EXPECT_EQ(Shown(c, 0), 0x0F20) << c;
  EXPECT_EQ(Shown(36, 0), 0x0720);
  EXPECT_EQ(Shown(37, 0), 0x0720);
  EXPECT_EQ(machine.video.Cell(78, 0), 0x7043);  // "C" at screen column 78
  EXPECT_EQ(Shown(39, 0), 0x0F20);
  EXPECT_EQ(machine.video.Cell(39, 5), 0x0720);  // the left half is not touched
}

TEST_F(RenderTest, CharactersMosaicsAndDrcs) {
  term.Feed("Ab" SO "ab" "\x7f" SI ESC "( B" "!" ESC ") C" SO "A");
  EXPECT_EQ(Shown(0, 1), 0x0F41);
  EXPECT_EQ(Shown(1, 1), 0x0F62);
  EXPECT_EQ(Shown(2, 1), 0x0FF0);
  EXPECT_EQ(Shown(3, 1), 0x0FF0);
  EXPECT_EQ(Shown(4, 1), 0x0FF0);
  EXPECT_EQ(Shown(5, 1), 0x7021);  // DRCS text cell in black on light grey
  EXPECT_EQ(Shown(6, 1), 0x70F0);  // DRCS mosaic cell
}

TEST_F(RenderTest, DoubleHeightShowsTheShadeAbove) {
  term.Feed(US "EK" ESC "M" "A" US "AF" ESC "M" "B" US "JA" ESC "O" "W");
  EXPECT_EQ(Shown(10, 5), 0x0F41);
  EXPECT_EQ(Shown(10, 4), 0x0FB0);
  EXPECT_EQ(Shown(5, 1), 0x0F42);  // on row 1 only the letter
  EXPECT_EQ(Shown(5, 0), 0x0F20);
  EXPECT_EQ(Shown(0, 10), 0x0F57);
  EXPECT_EQ(Shown(1, 10), 0x0FB0);
  EXPECT_EQ(Shown(0, 9), 0x0FB0);
  EXPECT_EQ(Shown(1, 9), 0x0FB0);
}

TEST_F(RenderTest, DeletingARowScrollsTheAreaBelowIt) {
  term.Feed(US "CA" "three" US "DA" "four" US "XA" "last" US "CA" CSI "M");
  EXPECT_EQ(Shown(0, 3), 0x0F66);  // "four" moved up
  EXPECT_EQ(Shown(0, 23), 0x0F6C);
  for (int c = 0; c < 40; ++c) EXPECT_EQ(Shown(c, 24), 0x07FA);
  EXPECT_EQ(machine.video.Cell(39, 3), 0x0720);  // the panel side does not move
  term.Feed(CSI "2L");
  EXPECT_EQ(Shown(0, 3), 0x07FA);
  EXPECT_EQ(Shown(0, 5), 0x0F66);
}

TEST_F(RenderTest, MarkAfterLeavingTheStatusRow) {
  term.Feed(US "@A" "hello status row text over the mark....." LF);
  EXPECT_EQ(Shown(35, 0), 0x0F2E);
  EXPECT_EQ(machine.video.Cell(76, 0), 0x0720);
  EXPECT_EQ(machine.video.Cell(77, 0), 0x0720);
  EXPECT_EQ(machine.video.Cell(78, 0), 0x7043);
  EXPECT_EQ(Shown(39, 0), 0x0F2E);
}

TEST_F(RenderTest, NothingIsPaintedWithTheDisplayFlagClear) {
  term.t.display = false;
  term.Feed("Hidden" CSI "M" US "@A" "x" LF FF);
  for (int c = 0; c < 40; ++c) EXPECT_EQ(Shown(c, 1), 0x07FA);
  EXPECT_EQ(Shown(0, 0), 0x0F20);
}

TEST_F(RenderTest, ScreenFollowsThePageThroughMixedStreams) {
  const std::string streams[] = {
      "Bonjour" CR LF ESC "N" "Large" ESC "O" "Big" CR LF LF ESC "M" "Tall" SO "abc" REP "J" SI,
      US "EA" "ABCDEFGHIJ" US "EC" CSI "4h" ESC "M" "xy" ESC "O" "z" CSI "4l" CSI "3P" CSI "2@",
      PRO2 "iC" US "XA" "1" CR LF "2" CR LF ESC "M" "3" CR LF "4" HT VT BS BS US "AA" BS VT,
      US "JA" CSI "1J" "x" CSI "J" US "LL" ESC "N" CAN CSI "1K" CSI "5L" CSI "3M" FF "after",
      ESC "( B" "drcs" ESC "(@" "std" SS2 "Be" SUB SO "A" ESC "O" "b" SI ESC "O" US "Xh" "Q" "R",
      PRO2 "iC" US "Wh" ESC "O" "Q" US "Xh" ESC "O" "RS" US "BA" CSI "4h" ESC "M" "ins" ESC "N" "w",
  };
  for (const std::string& s : streams) {
    term.Feed(s);
    ExpectScreenFollowsPage(testing::PrintToString(s));
  }
}

}  // namespace
}  // namespace korvan
