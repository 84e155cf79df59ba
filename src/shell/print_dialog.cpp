// Printing the page (being written).
#include "shell/print_dialog.h"

namespace korvan {

void PrintDialog(Shell&) {}

}  // namespace korvan
