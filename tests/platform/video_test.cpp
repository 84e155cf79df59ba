// BIOS video services over video memory, the equipment word and the retrace bit.
#include "platform/video.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace pc {
namespace {

void Fill(Machine& m, char base) {
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      m.video.Cells()[row * 80 + col] = static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(base + row));
}

TEST(Video, EquipmentWordAndModeFollowTheDisplaySetting) {
  Machine colour;
  EXPECT_EQ(colour.EquipmentWord() & 0x30, 0x20);
  EXPECT_EQ(colour.GetVideoMode(), kModeColour80);
  EXPECT_EQ(colour.video.Segment(), kColourSegment);
  MachineConfig config;
  config.monochrome = true;
  Machine mono(std::move(config));
  EXPECT_EQ(mono.EquipmentWord() & 0x30, 0x30);
  EXPECT_EQ(mono.GetVideoMode(), kModeMono80);
  EXPECT_EQ(mono.video.Segment(), kMonoSegment);
}

TEST(Video, SetModeClearsTheScreen) {
  Machine m;
  Fill(m, 'A');
  m.SetVideoMode(kModeColour80);
  EXPECT_EQ(m.video.Cell(0, 0), 0x0720);
  EXPECT_EQ(m.video.Cell(79, 24), 0x0720);
}

TEST(Video, ScrollUpMovesTheWindowAndBlanksWithTheFillAttribute) {
  Machine m;
  Fill(m, 'A');
  m.ScrollUp(2, 0x4F, 1, 10, 5, 19);  // rows 1-5, columns 10-19
  EXPECT_EQ(m.video.Cell(10, 1) & 0xFF, 'D');
  EXPECT_EQ(m.video.Cell(10, 3) & 0xFF, 'F');
  EXPECT_EQ(m.video.Cell(10, 4), 0x4F20);
  EXPECT_EQ(m.video.Cell(19, 5), 0x4F20);
  EXPECT_EQ(m.video.Cell(9, 1) & 0xFF, 'B');   // outside the window
  EXPECT_EQ(m.video.Cell(10, 6) & 0xFF, 'G');
}

TEST(Video, ScrollDownAndZeroLinesBlankTheWholeWindow) {
  Machine m;
  Fill(m, 'A');
  m.ScrollDown(1, 0x07, 0, 0, 2, 79);
  EXPECT_EQ(m.video.Cell(0, 0), 0x0720);
  EXPECT_EQ(m.video.Cell(0, 1) & 0xFF, 'A');
  EXPECT_EQ(m.video.Cell(0, 2) & 0xFF, 'B');
  EXPECT_EQ(m.video.Cell(0, 3) & 0xFF, 'D');
  m.ScrollUp(0, 0x70, 10, 0, 12, 79);
  for (int row = 10; row <= 12; ++row) EXPECT_EQ(m.video.Cell(40, row), 0x7020);
  EXPECT_EQ(m.video.Cell(40, 13) & 0xFF, 'N');
}

TEST(Video, CursorShapeHidesWithBit5AndPositionIsKeptInTheBiosDataArea) {
  Machine m;
  m.SetCursorShape(0x20, 0x00);
  EXPECT_FALSE(m.video.CursorVisible());
  m.SetCursorShape(6, 7);
  EXPECT_TRUE(m.video.CursorVisible());
  m.SetCursorPosition(24, 79);
  EXPECT_EQ(m.memory.ReadWord(bda::kSegment, bda::kCursorPos), 0x184F);
}

TEST(Video, RetraceBitToggles) {
  Machine m;
  const uint8_t a = m.In(kCgaStatusPort) & 1;
  const uint8_t b = m.In(kCgaStatusPort) & 1;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace pc
