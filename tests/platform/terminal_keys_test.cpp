// Terminal keys as the BIOS would have buffered them.
#include "platform/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(TerminalKeys, FunctionAndEditingKeys) {
  const struct {
    int key;
    uint16_t bios;
  } cases[] = {
      {KEY_F(1), 0x3B00},  {KEY_F(10), 0x4400}, {KEY_F(13), 0x5400}, {KEY_F(22), 0x5D00},
      {KEY_BTAB, 0x0F00},  {KEY_UP, 0x4800},    {KEY_DOWN, 0x5000},  {KEY_LEFT, 0x4B00},
      {KEY_RIGHT, 0x4D00}, {KEY_HOME, 0x4700},  {KEY_END, 0x4F00},   {KEY_IC, 0x5200},
      {KEY_DC, 0x5300},    {KEY_BACKSPACE, 0x0E08}, {KEY_ENTER, 0x1C0D}, {KEY_MOUSE, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BiosKeyForCursesKey(c.key), c.bios) << c.key;
}

TEST(TerminalKeys, Characters) {
  const struct {
    char32_t c;
    uint16_t bios;
  } cases[] = {
      {U'a', 0x1E61}, {U'Q', 0x1051}, {U'1', 0x0231}, {13, 0x1C0D},   {10, 0x1C0D},
      {27, 0x011B},   {9, 0x0F09},    {127, 0x0E08},  {0, 0x0300},    {25, 0x1519},  // Ctrl-Y
      {U'é', 0x0082}, {U'°', 0x00F8}, {U'€', 0},     {kCtrlC, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BiosKeyForCharacter(c.c), c.bios) << static_cast<int>(c.c);
}

TEST(TerminalKeys, EscFollowedQuicklyByADigitOrALetter) {
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'1'), 0x3B00);
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'9'), 0x4300);
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'0'), 0x4400);
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'x'), 0x2D00);  // Alt-X
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'q'), 0x1000);  // Alt-Q
  EXPECT_EQ(BiosKeyForEscFollowedBy(U'['), 0);
}

}  // namespace
}  // namespace pc
