// The test card: one composed page with every mosaic contiguous and
// separated, the line-drawing characters set so that their joins show,
// lining and background zones with their delimiters, and double heights on
// row 1 and lower down, drawn to dots and held against expected dot rows.
#include <gtest/gtest.h>

#include "picture_fixture.h"

namespace korvan::test {
namespace {

using services::CharSize;
using services::Colour;
using services::PageBuilder;

PageBuilder TestCard() {
  PageBuilder p;
  // Row 1 has no row above: double height and double size draw at normal size.
  p.At(1, 0).Size(CharSize::DoubleHeight).Text("|").At(1, 2).Size(CharSize::DoubleSize).Text("|");
  // The 64 mosaics, contiguous on rows 3-4, separated on rows 6-7.
  for (int separated = 0; separated < 2; ++separated) {
    for (int half = 0; half < 2; ++half) {
      p.At(3 + 3 * separated + half, 0).Mosaic();
      Lining(p, separated == 1);
      for (int i = 0; i < 32; ++i) p.Sextants(static_cast<uint8_t>(half * 32 + i));
    }
  }
  // Line-drawing characters: a roof of diagonals, a box, bars in runs.
  p.At(10, 1).Text("/\\").At(11, 0).Text("/").At(11, 3).Text("\\");
  p.At(12, 0).Text("{~~}````").At(13, 0).Text("{__}____").At(14, 0).Text("^`|_~/\\");
  // Lining opened and closed by delimiters, then text after a separated mosaic.
  p.At(18, 0).Text("|");
  Lining(p, true).Text(" ||");
  Lining(p, false).Text(" |").Mosaic();
  Lining(p, true).Sextants(0x3F).TextMode().Text("|");
  // A yellow zone on row 19, a blue one on row 20 under a double-height bar.
  p.At(19, 0).Paper(Colour::Yellow).Text("    ");
  p.At(20, 0).Paper(Colour::Blue).Text(" ").Size(CharSize::DoubleHeight).Text("|");
  return p;
}

// Which of a mosaic's six blocks (bit 0 top left ... bit 5 bottom right)
// each dot of its cell belongs to; '.' a gap.
constexpr const char* kContiguousBlocks[10] = {
    "00001111", "00001111", "00001111", "22223333", "22223333",
    "22223333", "22223333", "44445555", "44445555", "44445555",
};
constexpr const char* kSeparatedBlocks[10] = {
    ".000.111", ".000.111", "........", ".222.333", ".222.333",
    ".222.333", "........", ".444.555", ".444.555", "........",
};

TEST(TestCard, EveryMosaicContiguousAndSeparated) {
  const DrawnPage drawn{TestCard()};
  for (int separated = 0; separated < 2; ++separated) {
    const char* const* blocks = separated ? kSeparatedBlocks : kContiguousBlocks;
    for (int sextants = 0; sextants < 64; ++sextants) {
      std::vector<std::string> expected;
      for (int y = 0; y < 10; ++y) {
        std::string line;
        for (int x = 0; x < 8; ++x) {
          const char block = blocks[y][x];
          line += block != '.' && (sextants & (1 << (block - '0'))) ? '#' : '.';
        }
        expected.push_back(line);
      }
      EXPECT_EQ(drawn.Dots(sextants % 32, 3 + 3 * separated + sextants / 32, 1, 1, 7), expected)
          << (separated ? "separated " : "contiguous ") << sextants;
    }
  }
}

TEST(TestCard, LineDrawingCharactersJoinFromCellToCell) {
  const DrawnPage drawn{TestCard()};
  const std::vector<std::string> expected = {
      // row 10: the top of the roof
      "...............##...............................................",
      "..............#..#..............................................",
      "..............#..#..............................................",
      ".............#....#.............................................",
      "............#......#............................................",
      "...........#........#...........................................",
      "..........#..........#..........................................",
      "..........#..........#..........................................",
      ".........#............#.........................................",
      "........#..............#........................................",
      // row 11: its eaves
      ".......#................#.......................................",
      "......#..................#......................................",
      "......#..................#......................................",
      ".....#....................#.....................................",
      "....#......................#....................................",
      "...#........................#...................................",
      "..#..........................#..................................",
      "..#..........................#..................................",
      ".#............................#.................................",
      "#..............................#................................",
      // row 12: the box's top, a run of middle bars
      "#.......################.......#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#################################",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      // row 13: the box's bottom, a run of bottom bars
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#..............................#................................",
      "#.......################.......#################################",
      // row 14: the arrow, the bars and the diagonals one by one
      "...................#............########.......##...............",
      "...#...............#..........................#..#..............",
      "..###..............#..........................#..#..............",
      ".#.#.#.............#.........................#....#.............",
      "...#....########...#........................#......#............",
      "...#...............#.......................#........#...........",
      "...#...............#......................#..........#..........",
      "...#...............#......................#..........#..........",
      "...#...............#.....................#............#.........",
      "...#...............#....########........#..............#........",
  };
  EXPECT_EQ(drawn.Dots(0, 10, 8, 5, 7), expected);
}

TEST(TestCard, UnderlineRunsFromAfterItsDelimiterToTheNextOneOrAMosaic) {
  const DrawnPage drawn{TestCard()};
  // A bar; the delimiter opening the lining; two underlined bars; the
  // delimiter closing it; a bar; a separated full block; a bar that took
  // the mosaic's lining bit and is not underlined.
  const std::vector<std::string> expected = {
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#...............#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#...............#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#...............#.......#...............#.....###.###...#............",
      "...#............################...........#...............#............",
  };
  EXPECT_EQ(drawn.Dots(0, 18, 9, 1, 7), expected);
}

TEST(TestCard, DoubleHeightOnRowOneIsNormalAndElsewhereKeepsTheRowAbovesPaper) {
  const DrawnPage drawn{TestCard()};
  const std::vector<std::string> rowOne(10, "...#...............#............");
  EXPECT_EQ(drawn.Dots(0, 1, 4, 1, 7), rowOne);
  EXPECT_EQ(drawn.Dots(0, 0, 4, 1, 7), std::vector<std::string>(10, std::string(32, '.')));
  // The bar's top half lies on row 19's yellow zone, one dot down its box;
  // its bottom half on its own blue.
  const CellPicture top = {"66666666", "66676666", "66676666", "66676666", "66676666",
                           "66676666", "66676666", "66676666", "66676666", "66676666"};
  EXPECT_EQ(drawn.Cell(1, 19), top);
  EXPECT_EQ(drawn.Cell(1, 20), CellPicture(10, "11171111"));
}

}  // namespace
}  // namespace korvan::test
