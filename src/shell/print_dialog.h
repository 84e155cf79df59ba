// F5: the page printed on a parallel printer.
#pragma once

namespace korvan {

struct Shell;

// Modal; the caller pauses the loop around it.
void PrintDialog(Shell& shell);

}  // namespace korvan
