// The host terminal through ncursesw: the 80x25 text screen shown with CP437
// glyphs as Unicode and PC attributes as colours (grey levels under NO_COLOR),
// keys decoded through terminfo into BIOS key words.
#pragma once

#include <memory>

#include "platform/host_terminal.h"

namespace pc {

std::unique_ptr<HostTerminal> MakeNcursesTerminal();

}  // namespace pc
