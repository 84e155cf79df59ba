// The page written as text into an open file: rows 1 to 24, each without its
// trailing spaces and ended by CR LF, under a busy box that Esc or A abandons.
#pragma once

#include <cstdint>

namespace korvan {

struct Shell;

// handle: a DOS file open for writing. True when all 24 lines were written;
// false when the user abandoned (the lines written so far stay).
bool WritePageToFile(Shell& shell, uint16_t handle);

}  // namespace korvan
