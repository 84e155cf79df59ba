// The page drawn dot by dot: letters in their boxes, mosaic blocks and their
// gaps, double size over four cells, downloaded shapes, attributes, colours.
#include <gtest/gtest.h>

#include <functional>

#include "picture_fixture.h"
#include "videotex/charsets.h"

namespace korvan::test {
namespace {

using services::CharSize;
using services::Colour;
using services::PageBuilder;

// A part of a shape `wide` x `high` cells large: the one landing `partColumn`
// cells right of the character's own and `partRow` rows above it, counted
// from the top of the shape. Twice as high, the shape starts one dot down.
GlyphDots ScaledPart(const GlyphDots& shape, int wide, int high, int partColumn, int partRow) {
  GlyphDots part{};
  for (int y = 0; y < 10; ++y) {
    const int boxRow = partRow * 10 + y - (high - 1);
    if (boxRow < 0) continue;
    for (int x = 0; x < 8; ++x)
      if (shape[boxRow / high] & (0x80 >> ((partColumn * 8 + x) / wide))) part[y] |= static_cast<uint8_t>(0x80 >> x);
  }
  return part;
}

TEST(PageDots, EmptyPageIsBlackStatusRowIncluded) {
  DrawnPage drawn{PageBuilder()};
  for (const auto& line : drawn.dots->colour)
    for (uint8_t dot : line) ASSERT_EQ(dot, 0);
}

TEST(PageDots, LetterSitsInItsOwnBox) {
  PageBuilder p;
  p.At(3, 5).Ink(Colour::Yellow).Text("A");
  DrawnPage drawn{p};
  EXPECT_EQ(drawn.Cell(5, 3), Painted(Glyph('A'), '6', '0'));
  for (auto [c, r] : {std::pair{4, 3}, {6, 3}, {5, 2}, {5, 4}}) EXPECT_EQ(drawn.Cell(c, r), Plain('0')) << c << "," << r;
}

TEST(PageDots, StatusRowIsDrawnOnTop) {
  PageBuilder p;
  p.At(0, 0).Text("S");
  DrawnPage drawn{p};
  EXPECT_EQ(drawn.Cell(0, 0), Painted(Glyph('S'), '7', '0'));
}

struct MosaicCase {
  const char* name;
  uint8_t sextants;
  bool separated;
  CellPicture expected;  // white blocks on blue
};

TEST(PageDots, MosaicBlocksAndSeparatedGaps) {
  const MosaicCase cases[] = {
      {"top left", 0x01, false,
       {"77771111", "77771111", "77771111", "11111111", "11111111", "11111111", "11111111", "11111111",
        "11111111", "11111111"}},
      {"middle band, four rows", 0x0C, false,
       {"11111111", "11111111", "11111111", "77777777", "77777777", "77777777", "77777777", "11111111",
        "11111111", "11111111"}},
      {"bottom right", 0x20, false,
       {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11117777",
        "11117777", "11117777"}},
      {"full, separated", 0x3F, true,
       {"17771777", "17771777", "11111111", "17771777", "17771777", "17771777", "11111111", "17771777",
        "17771777", "11111111"}},
      {"right column, separated", 0x2A, true,
       {"11111777", "11111777", "11111111", "11111777", "11111777", "11111777", "11111111", "11111777",
        "11111777", "11111111"}},
  };
  for (const MosaicCase& c : cases) {
    PageBuilder p;
    p.At(2, 0).Mosaic().Paper(Colour::Blue);
    Lining(p, c.separated).Sextants(c.sextants);
    DrawnPage drawn{p};
    EXPECT_EQ(drawn.Cell(0, 2), c.expected) << c.name;
  }
}

TEST(PageDots, DoubleSizeCoversFourCellsFromTheBottomLeftOne) {
  PageBuilder p;
  p.At(5, 10).Size(CharSize::DoubleSize).Text("A");
  DrawnPage drawn{p};
  const GlyphDots& a = Glyph('A');
  EXPECT_EQ(drawn.Cell(10, 4), Painted(ScaledPart(a, 2, 2, 0, 0), '7', '0'));
  EXPECT_EQ(drawn.Cell(11, 4), Painted(ScaledPart(a, 2, 2, 1, 0), '7', '0'));
  EXPECT_EQ(drawn.Cell(10, 5), Painted(ScaledPart(a, 2, 2, 0, 1), '7', '0'));
  EXPECT_EQ(drawn.Cell(11, 5), Painted(ScaledPart(a, 2, 2, 1, 1), '7', '0'));
  EXPECT_EQ(drawn.Cell(12, 5), Plain('0'));
  EXPECT_EQ(drawn.Cell(10, 3), Plain('0'));
}

TEST(PageDots, SizedCharactersWithoutRoomShowTheirOwnCellsPart) {
  PageBuilder p;
  // Double height on row 1 has no cell above and is drawn at normal size;
  // double width in column 39 has none to the right.
  p.At(1, 0).Size(CharSize::DoubleHeight).Text("H").At(5, 39).Size(CharSize::DoubleWidth).Text("W");
  DrawnPage drawn{p};
  EXPECT_EQ(drawn.Cell(0, 1), Painted(Glyph('H'), '7', '0'));
  EXPECT_EQ(drawn.Cell(0, 0), Plain('0'));
  EXPECT_EQ(drawn.Cell(39, 5), Painted(ScaledPart(Glyph('W'), 2, 1, 0, 0), '7', '0'));
}

TEST(PageDots, OverwrittenCompanionShowsWhatReplacedIt) {
  PageBuilder p;
  p.At(5, 10).Size(CharSize::DoubleWidth).Text("A").At(5, 11).Size(CharSize::Normal).Text("B");
  DrawnPage drawn{p};
  EXPECT_EQ(drawn.Cell(10, 5), Painted(ScaledPart(Glyph('A'), 2, 1, 0, 0), '7', '0'));
  EXPECT_EQ(drawn.Cell(11, 5), Painted(Glyph('B'), '7', '0'));
}

TEST(PageDots, DownloadedCharacterShowsItsLoadedDots) {
  static const uint8_t kShapes[2][10] = {
      {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18, 0x18, 0x00, 0x81},  // an arrow, two corner dots
      {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF},  // a frame
  };
  PageBuilder p;
  p.DefineG0Shapes(0x21, &kShapes[0], 1).DefineG0Shapes(0x60, &kShapes[1], 1);
  // 0x60 is stored as the line-drawing character, yet draws the shape loaded for 0x60.
  // 0x7F, past the 94 shapes, stays the full block.
  p.At(4, 2).UseDownloadedG0(true).Ink(Colour::Green).Text("!`").Raw("\x7f");
  DrawnPage drawn{p};
  GlyphDots arrow{}, frame{};
  for (int i = 0; i < 10; ++i) arrow[i] = kShapes[0][i], frame[i] = kShapes[1][i];
  EXPECT_EQ(drawn.Cell(2, 4), Painted(arrow, '4', '0'));
  EXPECT_EQ(drawn.Cell(3, 4), Painted(frame, '4', '0'));
  GlyphDots full;
  full.fill(0xFF);
  EXPECT_EQ(drawn.Cell(4, 4), Painted(full, '4', '0'));
}

struct AttributeCase {
  const char* name;
  std::function<void(PageBuilder&)> compose;  // writes " A" at row 2, column 0
  CellPicture expected;                       // cell (1, 2), the A
};

TEST(PageDots, AttributesInTheirSteadyState) {
  GlyphDots underlined = Glyph('A');
  underlined[9] = 0xFF;
  const AttributeCase cases[] = {
      {"inverse", [](PageBuilder& p) { p.Inverse(true).Text(" A"); }, Painted(Glyph('A'), '0', '7')},
      {"flashing, lit", [](PageBuilder& p) { p.Flash(true).Text(" A"); }, Painted(Glyph('A'), '7', '0')},
      {"masked, hidden", [](PageBuilder& p) { Masking(p, true).Text(" A"); }, Plain('0')},
      {"underlined after the space", [](PageBuilder& p) { Lining(p, true).Text(" A"); },
       Painted(underlined, '7', '0')},
      {"red on blue from the space on", [](PageBuilder& p) { p.Ink(Colour::Red).Paper(Colour::Blue).Text(" A"); },
       Painted(Glyph('A'), '2', '1')},
  };
  for (const AttributeCase& c : cases) {
    PageBuilder p;
    p.At(2, 0);
    c.compose(p);
    DrawnPage drawn{p};
    EXPECT_EQ(drawn.Cell(1, 2), c.expected) << c.name;
  }
}

TEST(PageDots, EveryCharacterTheDecoderStoresHasAShape) {
  // G0 (with SUB's 0x7F), G2 after SS2, and the letters with each accent.
  for (int c = 0x20; c <= 0x7F; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    EXPECT_TRUE(HasGlyph(MapCharForSet(code, kDefaultAttributes))) << std::hex << c;
    EXPECT_TRUE(HasGlyph(G2Char(code))) << "G2 " << std::hex << c;
    for (uint8_t accent : {0x41, 0x42, 0x43, 0x48, 0x4B})
      EXPECT_TRUE(HasGlyph(ComposeAccent(accent, code))) << std::hex << int{accent} << " " << c;
  }
  EXPECT_FALSE(HasGlyph(0xB1));  // never stored: the hollow box
}

}  // namespace
}  // namespace korvan::test
