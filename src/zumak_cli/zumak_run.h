// One zumak run: the virtual PC, the interpreter with its library, the
// Minitel line when asked for, the script to its end, the page saved.
#pragma once

#include "zumak_cli/zumak_options.h"

namespace zumak {

// Exit statuses.
constexpr int kScriptEnded = 0;
constexpr int kScriptFailed = 1;
constexpr int kNoScriptFile = 2;
constexpr int kNotUnderstood = 2;  // a usage fault, or a setting not understood
constexpr int kNoLine = 3;
constexpr int kOutputFailed = 4;  // standard output could not be written

int RunZumak(const ZumakOptions& options);

}  // namespace zumak
