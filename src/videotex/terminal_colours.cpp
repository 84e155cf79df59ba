// The colour choice and what it is made from.
#include "videotex/terminal_colours.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/terminfo_colours.h"

namespace korvan {

namespace {

ColourDepth Depth(const TerminalTraits& traits) {
  if (traits.noColor || traits.term == "dumb") return ColourDepth::kNone;
  if (traits.terminfoColours >= 0) {
    // The terminal's own entry is believed over its name.
    if (traits.terminfoColours < 8) return ColourDepth::kNone;
    if (traits.terminfoColours >= 256 || traits.colorTerm) return ColourDepth::kGrey256;
    return ColourDepth::kEight;
  }
  if (traits.colorTerm || traits.term.find("256color") != std::string::npos) return ColourDepth::kGrey256;
  return ColourDepth::kEight;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

ColourOptions ChooseColours(const TerminalTraits& traits, bool grey, bool ascii) {
  ColourOptions options;
  options.depth = Depth(traits);
  options.greyLevels = grey;
  options.utf8 = traits.utf8 && !ascii;
  return options;
}

TerminalTraits ReadTerminalTraits() {
  TerminalTraits traits;
  traits.noColor = Set("NO_COLOR");
  const char* term = std::getenv("TERM");
  traits.term = term ? term : "";
  traits.colorTerm = Set("COLORTERM");
  traits.terminfoColours = pc::TerminfoColours(term);
  traits.utf8 = pc::HostUsesUtf8();
  return traits;
}

}  // namespace korvan
