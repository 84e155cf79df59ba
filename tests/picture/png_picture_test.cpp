// The PNG pictures: their size at each scale, the palette in colour and in
// grey levels, dots as squares of pixels, and a composed page against its
// stored picture.
#include "picture/png_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "picture/dot_palette.h"
#include "picture_fixture.h"
#include "png_reading.h"

namespace korvan::test {
namespace {

using services::CharSize;
using services::Colour;
using services::PageBuilder;

std::unique_ptr<PageDots> BlankDots() {
  auto dots = std::make_unique<PageDots>();
  for (auto& line : dots->colour)
    for (uint8_t& dot : line) dot = 0;
  return dots;
}

TEST(PngPicture, SizeAtEachScale) {
  const auto dots = BlankDots();
  for (int scale = 1; scale <= kMaxPictureScale; ++scale) {
    std::string png;
    ASSERT_TRUE(EncodePng(*dots, PictureOptions{scale, false}, png)) << scale;
    const ReadPicture read = ReadPng(png);
    ASSERT_TRUE(read.ok) << scale;
    EXPECT_EQ(read.width, 320 * scale);
    EXPECT_EQ(read.height, 250 * scale);
  }
  for (int scale : {0, -1, kMaxPictureScale + 1}) {
    std::string png = "old";
    EXPECT_FALSE(EncodePng(*dots, PictureOptions{scale, false}, png)) << scale;
    EXPECT_TRUE(png.empty());
  }
}

TEST(PngPicture, EightColoursOrTheirGreyLevels) {
  auto dots = BlankDots();
  for (uint8_t code = 0; code < 8; ++code) dots->colour[0][code] = code;
  std::string png;
  ASSERT_TRUE(EncodePng(*dots, PictureOptions{1, false}, png));
  ReadPicture read = ReadPng(png);
  ASSERT_TRUE(read.ok);
  const uint8_t colours[8][3] = {{0, 0, 0},   {0, 0, 255},   {255, 0, 0},   {255, 0, 255},
                                 {0, 255, 0}, {0, 255, 255}, {255, 255, 0}, {255, 255, 255}};
  for (int code = 0; code < 8; ++code)
    EXPECT_EQ(std::memcmp(read.Pixel(code, 0), colours[code], 3), 0) << code;

  ASSERT_TRUE(EncodePng(*dots, PictureOptions{1, true}, png));
  read = ReadPng(png);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.Pixel(0, 0)[0], 0);
  EXPECT_EQ(read.Pixel(7, 0)[0], 255);
  for (int code = 0; code < 8; ++code) {
    const uint8_t* p = read.Pixel(code, 0);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << code;
    if (code > 0) {
      EXPECT_GT(p[0], read.Pixel(code - 1, 0)[0]) << "each code a step lighter";
      // A monochrome tube shows every colour but black at 40% or more.
      EXPECT_GE(p[0], 102) << code;
    }
  }
}

TEST(PngPicture, EachDotIsASquareOfPixels) {
  auto dots = BlankDots();
  dots->colour[2][3] = 2;
  std::string png;
  ASSERT_TRUE(EncodePng(*dots, PictureOptions{3, false}, png));
  const ReadPicture read = ReadPng(png);
  ASSERT_TRUE(read.ok);
  for (int y = 5; y <= 9; ++y)
    for (int x = 8; x <= 12; ++x) {
      const bool inside = x >= 9 && x <= 11 && y >= 6 && y <= 8;
      EXPECT_EQ(read.Pixel(x, y)[0], inside ? 255 : 0) << x << "," << y;
    }
}

// A page with a bit of everything: double size, colours, inverse,
// underline, mosaics plain and separated, accents, a downloaded character.
PageBuilder ReferencePage() {
  static const uint8_t kKey[1][10] = {{0x00, 0x38, 0x44, 0x44, 0x38, 0x10, 0x10, 0x1C, 0x10, 0x1C}};
  PageBuilder p;
  p.DefineG0Shapes(0x21, kKey, 1).Clear();
  p.At(0, 0).Text("STATUT");
  p.At(3, 2).Size(CharSize::DoubleSize).Ink(Colour::Yellow).Text("KORVAN");
  p.At(5, 2).Ink(Colour::Cyan).Text("Caf\x82 cr\x8Ame \x9C" "3").Inverse(true).Text(" INV ");
  Lining(p.At(6, 2), true).Text(" souligne");
  p.At(8, 0).Mosaic().Paper(Colour::Blue).Ink(Colour::Red).Sextants(0x3F).Sextants(0x15).Sextants(0x2A);
  Lining(p, true).Sextants(0x3F).Sextants(0x09);
  p.At(9, 0).UseDownloadedG0(true).Ink(Colour::Green).Text("!").UseDownloadedG0(false);
  return p;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where two pictures first differ, as the cell and the dot in it.
std::string FirstDifference(const ReadPicture& a, const ReadPicture& b) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::memcmp(a.Pixel(x, y), b.Pixel(x, y), 3) != 0)
        return "cell " + std::to_string(x / 8) + "," + std::to_string(y / 10) + " dot " + std::to_string(x % 8) +
               "," + std::to_string(y % 10);
  return "";
}

TEST(PngPicture, ComposedPageMatchesItsStoredPicture) {
  DrawnPage drawn{ReferencePage()};
  std::string png;
  ASSERT_TRUE(EncodePng(*drawn.dots, PictureOptions{}, png));
  const std::string stored = std::string(KORVAN_SOURCE_DIR) + "/tests/picture/data/reference_page.png";
  if (std::getenv("KORVAN_WRITE_REFERENCE") != nullptr) std::ofstream(stored, std::ios::binary) << png;
  // Palette colour type (3) at four bits a pixel: 8 colours take no more.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 4);
  EXPECT_EQ(png[25], 3);
  const ReadPicture expected = ReadPng(Slurp(stored));
  const ReadPicture actual = ReadPng(png);
  ASSERT_TRUE(expected.ok) << stored << " (KORVAN_WRITE_REFERENCE=1 writes it)";
  ASSERT_TRUE(actual.ok);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  const std::string difference = FirstDifference(actual, expected);
  if (!difference.empty()) {
    std::ofstream(testing::TempDir() + "reference_page.actual.png", std::ios::binary) << png;
    ADD_FAILURE() << "differs from " << stored << " first at " << difference << "; drawn now: "
                  << testing::TempDir() << "reference_page.actual.png";
  }
}

}  // namespace
}  // namespace korvan::test
