// Cells, strings, rectangles and frames, clipped at the screen's edges.
#include "screen_fixture.h"

namespace korvan {
namespace {

constexpr uint16_t kBlank = 0x0720;

TEST(Clip, PointAndRectStayOnTheScreen) {
  uint8_t c = 200, r = 30;
  TextScreen::ClipPoint(c, r);
  EXPECT_EQ(c, 79);
  EXPECT_EQ(r, 24);
  ScreenRect rect{70, 20, 20, 10};
  TextScreen::ClipRect(rect);
  EXPECT_EQ(rect, (ScreenRect{70, 20, 10, 5}));
  ScreenRect far{255, 255, 255, 255};
  TextScreen::ClipRect(far);
  EXPECT_EQ(far, (ScreenRect{79, 24, 1, 1}));
}

TEST_F(ScreenTest, PutCellOutsideTheScreenChangesNothing) {
  const auto before = Snapshot();
  screen.PutCell('X', 80, 0, 0x70);
  screen.PutCell('X', 0, 25, 0x70);
  screen.PutCell('X', 255, 255, 0x70);
  EXPECT_EQ(Snapshot(), before);
  screen.PutCell('X', 79, 24, 0x70);
  EXPECT_EQ(Cell(79, 24), 0x7058);
}

TEST_F(ScreenTest, PutStringStopsAtTheRightEdge) {
  screen.PutString("0123456789", 75, 3, 0x0F);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(75 + i, 3), 0x0F00 | ('0' + i)) << i;
  EXPECT_EQ(Cell(0, 4), kBlank);  // no wrap onto the next row
  const auto before = Snapshot();
  screen.PutString("abc", 80, 3, 0x0F);
  screen.PutString("abc", 0, 25, 0x0F);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, PutCellsStopAtTheRightEdge) {
  screen.PutCells('x', 75, 3, 10, 0x0F);
  for (int c = 75; c < 80; ++c) EXPECT_EQ(Cell(c, 3), 0x0F78) << c;
  EXPECT_EQ(Cell(74, 3), kBlank);
  EXPECT_EQ(Cell(0, 4), kBlank);  // no wrap onto the next row
  const auto before = Snapshot();
  screen.PutCells('x', 80, 3, 5, 0x0F);
  screen.PutCells('x', 0, 25, 5, 0x0F);
  screen.PutCells('x', 10, 3, 0, 0x0F);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, ReadAndWriteCellsAreCutAtTheEdge) {
  const uint16_t src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  screen.WriteCells(src, 77, 0, 10);
  EXPECT_EQ(Cell(77, 0), 1);
  EXPECT_EQ(Cell(79, 0), 3);
  EXPECT_EQ(Cell(0, 1), kBlank);
  uint16_t dst[10] = {};
  screen.ReadCells(dst, 76, 0, 10);
  EXPECT_EQ(dst[0], kBlank);
  EXPECT_EQ(dst[3], 3);
  EXPECT_EQ(dst[4], 0);  // beyond the edge: untouched
  screen.ReadCells(dst, 80, 0, 1);
  EXPECT_EQ(dst[0], kBlank);
}

TEST_F(ScreenTest, FillRectIsClippedToTheScreen) {
  screen.FillRect({70, 2, 20, 2}, '#', 0x70);
  for (int c = 70; c < 80; ++c) {
    EXPECT_EQ(Cell(c, 2), 0x7023) << c;
    EXPECT_EQ(Cell(c, 3), 0x7023) << c;
  }
  EXPECT_EQ(Cell(69, 2), kBlank);
  EXPECT_EQ(Cell(0, 3), kBlank);  // nothing spilled onto the next row
  EXPECT_EQ(Cell(70, 4), kBlank);
  const auto before = Snapshot();
  screen.FillRect({10, 10, 0, 5}, '#', 0x70);
  screen.FillRect({10, 10, 5, 0}, '#', 0x70);
  EXPECT_EQ(Snapshot(), before);
  screen.ClearRect({70, 2, 20, 1}, 0x17);
  EXPECT_EQ(Cell(75, 2), 0x1720);
}

TEST_F(ScreenTest, SetRectAttrKeepsTheCharacters) {
  screen.PutString("hello", 0, 0, 0x07);
  screen.SetRectAttr({1, 0, 3, 1}, 0x70);
  EXPECT_EQ(Cell(0, 0), 0x0768);
  EXPECT_EQ(Cell(1, 0), 0x7065);
  EXPECT_EQ(Cell(3, 0), 0x706C);
  EXPECT_EQ(Cell(4, 0), 0x076F);
}

TEST_F(ScreenTest, FrameWidthOrHeightOneDrawsNothing) {
  const auto before = Snapshot();
  screen.DrawFrame({5, 5, 1, 6}, kDoubleFrame, 0x07);
  screen.DrawFrame({5, 5, 6, 1}, kDoubleFrame, 0x07);
  screen.DrawFrame({79, 5, 6, 6}, kDoubleFrame, 0x07);  // clipped to width 1
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, FrameOfWidthTwoHasOnlyCorners) {
  screen.DrawFrame({5, 5, 2, 3}, kDoubleFrame, 0x07);
  EXPECT_EQ(Cell(5, 5), 0x07C9);
  EXPECT_EQ(Cell(6, 5), 0x07BB);
  EXPECT_EQ(Cell(5, 6), 0x07BA);
  EXPECT_EQ(Cell(6, 6), 0x07BA);
  EXPECT_EQ(Cell(5, 7), 0x07C8);
  EXPECT_EQ(Cell(6, 7), 0x07BC);
  EXPECT_EQ(Cell(7, 5), kBlank);
  EXPECT_EQ(Cell(7, 7), kBlank);
}

TEST_F(ScreenTest, FrameLeavesTheInteriorAlone) {
  screen.FillRect({0, 0, 10, 5}, '.', 0x0F);
  screen.DrawFrame({0, 0, 10, 5}, kDoubleFrame, 0x07);
  EXPECT_EQ(Cell(0, 0), 0x07C9);
  for (int c = 1; c < 9; ++c) {
    EXPECT_EQ(Cell(c, 0), 0x07CD);
    EXPECT_EQ(Cell(c, 4), 0x07CD);
  }
  EXPECT_EQ(Cell(9, 0), 0x07BB);
  EXPECT_EQ(Cell(0, 4), 0x07C8);
  EXPECT_EQ(Cell(9, 4), 0x07BC);
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(Cell(0, r), 0x07BA);
    EXPECT_EQ(Cell(9, r), 0x07BA);
    for (int c = 1; c < 9; ++c) EXPECT_EQ(Cell(c, r), 0x0F2E);
  }
}

TEST_F(ScreenTest, ScrollMovesTheRectangleAndZeroLinesBlanksIt) {
  for (int r = 0; r < 4; ++r) screen.PutCell(static_cast<uint8_t>('a' + r), 10, static_cast<uint8_t>(r), 0x07);
  screen.ScrollUp({10, 0, 1, 4}, 1, 0x17);
  EXPECT_EQ(Cell(10, 0), 0x0762);
  EXPECT_EQ(Cell(10, 2), 0x0764);
  EXPECT_EQ(Cell(10, 3), 0x1720);
  screen.ScrollDown({10, 0, 1, 4}, 2, 0x27);
  EXPECT_EQ(Cell(10, 0), 0x2720);
  EXPECT_EQ(Cell(10, 1), 0x2720);
  EXPECT_EQ(Cell(10, 2), 0x0762);
  screen.ScrollUp({10, 0, 1, 4}, 0, 0x30);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Cell(10, r), 0x3020);
  EXPECT_EQ(Cell(10, 4), kBlank);
}

TEST_F(ScreenTest, CursorIsClipped) {
  screen.SetCursor(100, 40);
  EXPECT_EQ(machine.video.CursorColumn(), 79);
  EXPECT_EQ(machine.video.CursorRow(), 24);
}

TEST(ScreenBeforeInit, DrawsNothing) {
  pc::Machine machine;
  TextScreen screen(machine);
  screen.ToolkitInit();
  screen.PutCell('X', 0, 0, 0x70);
  screen.PutString("abc", 0, 1, 0x70);
  screen.FillRect({0, 2, 10, 2}, '#', 0x70);
  EXPECT_EQ(machine.video.Cell(0, 0), 0x0720);
  EXPECT_EQ(machine.video.Cell(0, 1), 0x0720);
  EXPECT_EQ(machine.video.Cell(0, 2), 0x0720);
}

TEST(ScreenAfterDone, DrawsNothing) {
  pc::Machine machine;
  TextScreen screen(machine);
  screen.ToolkitInit();
  screen.InitVideo(kDisplayColour, false);
  screen.DoneVideo();
  const uint16_t cells[2] = {0x7041, 0x7042};
  screen.PutCell('X', 0, 0, 0x70);
  screen.PutCells('X', 0, 1, 3, 0x70);
  screen.WriteCells(cells, 0, 2, 2);
  screen.FillRect({0, 3, 10, 2}, '#', 0x70);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(machine.video.Cell(0, r), 0x0720) << r;
}

// Cells go straight into video memory without the retrace wait and word by
// word behind it: the same drawing gives the same screen either way.
TEST(ScreenRetraceWait, DrawsWhatTheStraightWritesDraw) {
  struct Shown {
    explicit Shown(bool retraceWait) : screen(machine) {
      screen.ToolkitInit();
      screen.InitVideo(kDisplayColour, retraceWait);
    }
    void Draw() {
      const uint16_t cells[6] = {0x1F41, 0x2F42, 0x3F43, 0x4F44, 0x5F45, 0x6F46};
      screen.PutCell('a', 0, 0, 0x0F);
      screen.PutCell('b', 79, 24, 0x70);
      screen.PutCell('c', 80, 0, 0x70);
      screen.PutCells('d', 5, 1, 20, 0x1E);
      screen.PutCells('e', 76, 2, 9, 0x2E);
      screen.WriteCells(cells, 0, 3, 6);
      screen.WriteCells(cells, 77, 4, 6);
      screen.PutString("fghij", 78, 5, 0x0C);
      screen.FillRect({60, 20, 30, 10}, 0xB0, 0x4A);
      screen.FillRect({2, 6, 40, 3}, 0xFA, 0x07);
      screen.SetRectAttr({0, 0, 80, 2}, 0x31);
    }
    pc::Machine machine;
    TextScreen screen;
  };
  Shown straight(false);
  Shown waiting(true);
  straight.Draw();
  waiting.Draw();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      ASSERT_EQ(straight.machine.video.Cell(c, r), waiting.machine.video.Cell(c, r)) << c << "," << r;
  EXPECT_EQ(straight.machine.video.Cell(79, 24), 0x4AB0);
  EXPECT_EQ(straight.machine.video.Cell(79, 2), 0x2E65);
}

}  // namespace
}  // namespace korvan
