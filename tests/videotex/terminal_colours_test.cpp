// The colour choice shared by korvan-vdt --colour and minitel-sim --screen:
// the environment and the terminal's terminfo entry against the options.
#include "videotex/terminal_colours.h"

#include <gtest/gtest.h>

#include "platform/terminfo_colours.h"

namespace korvan {
namespace {

TEST(TerminalColours, DepthFromTheEnvironmentAndTerminfo) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    ColourDepth depth;
  };
  auto traits = [](bool noColor, const char* term, bool colorTerm, int colours) {
    TerminalTraits t;
    t.noColor = noColor;
    t.term = term;
    t.colorTerm = colorTerm;
    t.terminfoColours = colours;
    return t;
  };
  const Case cases[] = {
      {"xterm, 8 colours", traits(false, "xterm", false, 8), ColourDepth::kEight},
      {"linux console, 8 colours", traits(false, "linux", false, 8), ColourDepth::kEight},
      {"16 colours", traits(false, "rxvt", false, 16), ColourDepth::kEight},
      {"256 colours", traits(false, "xterm-256color", false, 256), ColourDepth::kGrey256},
      {"direct colour, more than 256", traits(false, "xterm-direct", false, 0x1000000), ColourDepth::kGrey256},
      {"COLORTERM raises 8 colours", traits(false, "xterm", true, 8), ColourDepth::kGrey256},
      {"NO_COLOR over 256 colours", traits(true, "xterm-256color", true, 256), ColourDepth::kNone},
      {"NO_COLOR, unknown terminal", traits(true, "", false, -1), ColourDepth::kNone},
      {"dumb", traits(false, "dumb", false, 0), ColourDepth::kNone},
      {"dumb without an entry", traits(false, "dumb", false, -1), ColourDepth::kNone},
      {"entry without colours", traits(false, "vt100", false, 0), ColourDepth::kNone},
      {"entry without colours beats COLORTERM", traits(false, "vt100", true, 0), ColourDepth::kNone},
      {"entry with fewer than 8", traits(false, "odd", false, 2), ColourDepth::kNone},
      {"no entry, -256color name", traits(false, "foo-256color", false, -1), ColourDepth::kGrey256},
      {"no entry, COLORTERM", traits(false, "foo", true, -1), ColourDepth::kGrey256},
      {"no entry", traits(false, "foo", false, -1), ColourDepth::kEight},
      {"no TERM at all", traits(false, "", false, -1), ColourDepth::kEight},
  };
  for (const Case& c : cases) {
    const ColourOptions o = ChooseColours(c.traits, false, false);
    EXPECT_EQ(o.depth, c.depth) << c.name;
    EXPECT_FALSE(o.greyLevels) << c.name;
    EXPECT_TRUE(o.utf8) << c.name;
    EXPECT_TRUE(o.statusRow) << c.name;
  }
}

TEST(TerminalColours, GreyAndAsciiAskedOrForcedByTheLocale) {
  struct Case {
    const char* name;
    bool utf8Locale;
    bool grey;
    bool ascii;
    bool greyLevels;
    bool utf8;
  };
  const Case cases[] = {
      {"nothing asked", true, false, false, false, true},
      {"--grey", true, true, false, true, true},
      {"--ascii", true, false, true, false, false},
      {"--grey --ascii", true, true, true, true, false},
      {"locale without UTF-8", false, false, false, false, false},
      {"locale without UTF-8, --grey", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    TerminalTraits t;
    t.term = "xterm-256color";
    t.terminfoColours = 256;
    t.utf8 = c.utf8Locale;
    const ColourOptions o = ChooseColours(t, c.grey, c.ascii);
    EXPECT_EQ(o.depth, ColourDepth::kGrey256) << c.name;  // the depth is the terminal's alone
    EXPECT_EQ(o.greyLevels, c.greyLevels) << c.name;
    EXPECT_EQ(o.utf8, c.utf8) << c.name;
  }
}

// The entries every ncurses installation carries.
TEST(TerminalColours, TerminfoColoursReadFromTheEntry) {
  EXPECT_EQ(pc::TerminfoColours("xterm"), 8);
  EXPECT_EQ(pc::TerminfoColours("xterm-256color"), 256);
  EXPECT_EQ(pc::TerminfoColours("vt100"), 0);
  EXPECT_EQ(pc::TerminfoColours("dumb"), 0);
  EXPECT_EQ(pc::TerminfoColours("no-such-terminal-here"), -1);
  EXPECT_EQ(pc::TerminfoColours(""), -1);
  EXPECT_EQ(pc::TerminfoColours(nullptr), -1);
  EXPECT_EQ(pc::TerminfoColours("xterm"), 8);  // nothing left loaded in between
}

}  // namespace
}  // namespace korvan
