// F6 and F7: the page written to a new text file, or appended to one.
#pragma once

namespace korvan {

struct Shell;

// Modal; the caller pauses the loop around them.
void SaveDialog(Shell& shell);
void AppendDialog(Shell& shell);

}  // namespace korvan
