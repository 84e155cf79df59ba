// The page as coloured terminal text: sextants, colours, sizes, attributes,
// the ASCII fallback and the colourless rendering, on composed streams.
#include "videotex/page_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terminal_fixture.h"
#include "videotex_bytes.h"

namespace korvan {
namespace {

using test::Terminal;

ColourOptions Plain() {
  ColourOptions o;
  o.depth = ColourDepth::kNone;
  o.statusRow = false;
  return o;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    out += c;
    i += static_cast<size_t>(n);
  }
  return out;
}

// Page row `row` (1-24) of a plain rendering, as code points.
std::u32string Row(const Terminal& term, int row, ColourOptions o = Plain()) {
  return Decode(Lines(RenderPageColours(term.t, o)).at(static_cast<size_t>(row - 1)));
}

// A G1 code lights its six cells from these bits: top left, top right, middle
// left, middle right, bottom left, bottom right.
constexpr uint8_t kG1Bits[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x40};

// The Unicode sextants in chart order: pattern numbers (cell k counting 2^k,
// cells numbered as above) rising, without the two half blocks and the empty
// and full ones, which are block elements.
char32_t ExpectedGlyph(uint8_t code) {
  int pattern = 0;
  for (int k = 0; k < 6; ++k)
    if (code & kG1Bits[k]) pattern |= 1 << k;
  if (pattern == 0) return U' ';
  if (pattern == 63) return U'\u2588';
  const int leftColumn = 1 | 4 | 16, rightColumn = 2 | 8 | 32;
  if (pattern == leftColumn) return U'\u258C';
  if (pattern == rightColumn) return U'\u2590';
  char32_t next = 0x1FB00;
  for (int p = 1; p < pattern; ++p)
    if (p != leftColumn && p != rightColumn) ++next;
  return next;
}

TEST(PageColours, EveryMosaicShowsItsSextant) {
  // Spot checks from the Unicode charts keep the test's own table honest.
  EXPECT_EQ(ExpectedGlyph(0x21), U'\U0001FB00');  // SEXTANT-1
  EXPECT_EQ(ExpectedGlyph(0x34), U'\U0001FB13');  // SEXTANT-35
  EXPECT_EQ(ExpectedGlyph(0x36), U'\U0001FB14');  // SEXTANT-235
  EXPECT_EQ(ExpectedGlyph(0x35), U'\u258C');      // the left half block
  EXPECT_EQ(ExpectedGlyph(0x7E), U'\U0001FB3B');  // SEXTANT-23456
  std::vector<char32_t> seen;
  for (int code = 0x20; code <= 0x7F; ++code) {
    Terminal term;
    term.Feed(std::string(SO) + static_cast<char>(code));
    const std::u32string row = Row(term, 1);
    ASSERT_EQ(row.size(), 40u) << std::hex << code;
    EXPECT_EQ(row[0], ExpectedGlyph(static_cast<uint8_t>(code))) << "G1 code 0x" << std::hex << code;
    if (code >= 0x60 || code < 0x40) seen.push_back(row[0]);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "64 codes, 64 glyphs";
}

TEST(PageColours, ColoursInverseUnderlineAndBlink) {
  Terminal term;
  // Red on blue from the delimiter on, then inverse; underlined after the
  // delimiter, flashing; text that took a separated mosaic's lining bit,
  // not underlined.
  term.Feed(US "AA" ESC "A" ESC "T" " X" ESC "]" "Y"
            US "BA" ESC "Z" " U" SI ESC "H" "B"
            US "CA" SO ESC "Z" "#" SI "T");
  ColourOptions o;
  o.statusRow = false;
  const std::vector<std::string> lines = Lines(RenderPageColours(term.t, o));
  ASSERT_EQ(lines.size(), 24u);
  const std::string blank = "\x1b[0;37;40m";
  EXPECT_EQ(lines[0], "\x1b[0;31;44m X\x1b[0;31;44;7mY" + blank + std::string(37, ' ') + "\x1b[0m");
  EXPECT_EQ(lines[1], blank + " \x1b[0;37;40;4mU\x1b[0;37;40;4;5mB" + blank +
                          std::string(37, ' ') + "\x1b[0m");
  EXPECT_EQ(lines[2], blank + "\U0001FB02T" + std::string(38, ' ') + "\x1b[0m");
  EXPECT_EQ(lines[3], blank + std::string(40, ' ') + "\x1b[0m");
}

TEST(PageColours, DoubleSizeLeavesItsCompanionsBlank) {
  Terminal term;
  term.Feed(US "EK" ESC "O" "A" ESC "N" "B" US "JA" ESC "M" "C");
  for (int row = 1; row <= 24; ++row) {
    std::u32string expected(40, U' ');
    if (row == 5) expected[10] = U'A', expected[12] = U'B';
    if (row == 10) expected[0] = U'C';
    EXPECT_EQ(Row(term, row), expected) << "row " << row;
  }
}

TEST(PageColours, AsciiFallback) {
  Terminal term;
  term.Feed("Caf" SS2 "Be" " `|" SO "\x20\x21\x23\x27\x3f\x7f");
  ColourOptions o = Plain();
  o.utf8 = false;
  const std::string row = Lines(RenderPageColours(term.t, o)).at(0);
  EXPECT_EQ(row, "Cafe -| ..:##" + std::string(27, ' '));
}

TEST(PageColours, NoColourKeepsLightOnDarkWithInverse) {
  Terminal term;
  // Black on white text; white text in inverse; plain text; an empty white area.
  term.Feed(US "AA" ESC "@" ESC "W" " ab"
            US "BA" ESC "]" "cd"
            US "CA" "ef"
            US "DA" SO ESC "W" "  ");
  const std::vector<std::string> lines = Lines(RenderPageColours(term.t, Plain()));
  EXPECT_EQ(lines[0], "\x1b[0;7m ab\x1b[0m" + std::string(37, ' '));
  EXPECT_EQ(lines[1], "\x1b[0;7mcd\x1b[0m" + std::string(38, ' '));
  EXPECT_EQ(lines[2], "ef" + std::string(38, ' '));
  EXPECT_EQ(lines[3], "\x1b[0;7m  \x1b[0m" + std::string(38, ' '));
  EXPECT_EQ(RenderPageColours(term.t, Plain()).find("\x1b[0;3"), std::string::npos);
}

TEST(PageColours, GreyLevelsOfAMonochromeMinitel) {
  Terminal term;
  term.Feed(ESC "C" "y" ESC "D" "b");  // yellow (level 6), blue (level 1)
  ColourOptions o;
  o.statusRow = false;
  o.greyLevels = true;
  o.depth = ColourDepth::kGrey256;
  EXPECT_EQ(Lines(RenderPageColours(term.t, o)).at(0).substr(0, 46),
            "\x1b[0;38;5;252;48;5;232my\x1b[0;38;5;235;48;5;232mb");
  o.depth = ColourDepth::kEight;
  EXPECT_EQ(Lines(RenderPageColours(term.t, o)).at(0).substr(0, 22),
            "\x1b[0;37;40my\x1b[0;30;40mb");
}

TEST(PageColours, StatusRowAndDownloadedCharacters) {
  Terminal term;
  std::string full;
  for (int i = 0; i < 14; ++i) full += '\x7f';  // every dot lit
  term.Feed(US "#   BI" US "#!" "0" + full + US "@A" "STATUS" LF ESC "( B" "!");
  ColourOptions o = Plain();
  o.statusRow = true;
  const std::vector<std::string> lines = Lines(RenderPageColours(term.t, o));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 6), "STATUS");
  EXPECT_EQ(Decode(lines[1])[0], U'\u2588');
}

}  // namespace
}  // namespace korvan
