// Repainting the coloured page: everything once, then only the changed runs.
#include "videotex/page_repaint.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_fixture.h"
#include "videotex_bytes.h"

namespace korvan {
namespace {

ColourOptions PageOnly() {
  ColourOptions o;
  o.statusRow = false;
  return o;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PageRepaint, FirstFrameWholeThenOnlyChangedRuns) {
  test::Terminal term;
  PageRepaint repaint(PageOnly());
  const std::string first = repaint.Frame(term.t);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(Count(first, "H"), 24u);  // every row positioned once
  EXPECT_NE(first.find("\x1b[24;1H"), std::string::npos);

  EXPECT_EQ(repaint.Frame(term.t), "");  // nothing changed

  // Two runs on row 4, coloured from scratch; row numbers follow `top`.
  term.Feed(US "DE" "XY" US "DJ" ESC "A" "Z");
  EXPECT_EQ(repaint.Frame(term.t, 3),
            "\x1b[6;5H\x1b[0;37;40mXY\x1b[0m" "\x1b[6;10H\x1b[0;31;40mZ\x1b[0m");

  // A changed attribute alone is a change; erasing the row repaints what it held.
  term.Feed(US "DJ" ESC "]" "Z");
  EXPECT_EQ(repaint.Frame(term.t), "\x1b[4;10H\x1b[0;37;40;7mZ\x1b[0m");
  term.Feed(US "DA" CSI "2K");
  EXPECT_EQ(repaint.Frame(term.t),
            "\x1b[4;5H\x1b[0;37;40m  \x1b[0m" "\x1b[4;10H\x1b[0;37;40m \x1b[0m");
}

TEST(PageRepaint, StatusRowRedefinedCharactersAndInvalidate) {
  test::Terminal term;
  ColourOptions o = PageOnly();
  o.statusRow = true;
  PageRepaint repaint(o);
  repaint.Frame(term.t);
  term.Feed(US "@A" "S" LF);
  EXPECT_EQ(repaint.Frame(term.t), "\x1b[1;1H\x1b[0;37;40mS\x1b[0m");

  // Loading a downloaded character repaints the page, without clearing it.
  term.Feed(US "#   BI" US "#!" "0" "\x7f" US "BA");
  const std::string redrawn = repaint.Frame(term.t);
  EXPECT_EQ(Count(redrawn, "H"), 25u);
  EXPECT_EQ(redrawn.find("\x1b[2J"), std::string::npos);

  repaint.Invalidate();
  EXPECT_EQ(repaint.Frame(term.t).rfind("\x1b[0m\x1b[2J", 0), 0u);
}

}  // namespace
}  // namespace korvan
