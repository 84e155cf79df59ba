// How many colours a terminal type has, from its terminfo entry.
#pragma once

namespace pc {

// The "colors" capability of TERM's entry: 0 when the entry names none, -1
// when there is no entry (or no TERM) to ask.
int TerminfoColours(const char* term);

}  // namespace pc
