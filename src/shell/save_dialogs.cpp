// Saving and appending the page (being written).
#include "shell/save_dialogs.h"

namespace korvan {

void SaveDialog(Shell&) {}
void AppendDialog(Shell&) {}

}  // namespace korvan
