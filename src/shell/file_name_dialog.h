// The file-name dialog of F1, F6 and F7: a box with a title, "Nom du
// fichier:", the Enter and Escape hints, and a 34-cell field.
#pragma once

#include "common/short_string.h"
#include "shell/command_keys.h"

namespace korvan {

class TextScreen;

// Saves the area under the box and draws it; the caller closes it with
// RestoreRegion.
void OpenFileNameDialog(TextScreen& screen, const ShortString& title);
// One edit of the name in the open dialog, the cursor after its last
// character: true on Enter, false on Esc.
bool EditFileName(TextScreen& screen, KeyInput& keys, ShortString& name);

}  // namespace korvan
