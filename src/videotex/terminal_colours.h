// Which colours and characters the page renderer may use on a terminal: one
// choice for every program that shows pages in colour (korvan-vdt --colour,
// minitel-sim --screen), from the environment and the program's own options.
#pragma once

#include <string>

#include "videotex/page_colours.h"

namespace korvan {

// What is known of the terminal written to.
struct TerminalTraits {
  bool noColor = false;      // NO_COLOR set and not empty
  std::string term;          // TERM, empty when unset
  bool colorTerm = false;    // COLORTERM set and not empty (a direct-colour terminal)
  int terminfoColours = -1;  // TERM's terminfo "colors"; 0 when it has none, -1 no entry
  bool utf8 = true;          // the locale's character set is UTF-8
};

// NO_COLOR and terminals without colours (dumb, or fewer than 8 by terminfo)
// get none; 256 colours (terminfo, a -256color name without an entry, or
// COLORTERM) allow the grey ramp; else the 8 ANSI colours, also when nothing
// is known. `grey` asks for the grey levels of a monochrome Minitel, `ascii`
// for ASCII only (so does a locale without UTF-8).
ColourOptions ChooseColours(const TerminalTraits& traits, bool grey, bool ascii);

// The traits of this process's terminal: environment, terminfo and locale
// (setlocale must have run).
TerminalTraits ReadTerminalTraits();

}  // namespace korvan
