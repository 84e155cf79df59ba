// A script written on Linux ends its lines with LF alone, which ZUMAK reads
// as part of the line: the runners tell the user why such a script fails.
#pragma once

namespace script {

struct ScriptEngine;

// True when the first line of the script just opened (its first block, before
// any step) holds an LF that follows no CR.
bool ScriptFirstLineHasLoneLf(const ScriptEngine& engine);

// The note the runners show once for such a script (CP437).
inline constexpr const char* kLoneLfNote =
    "Note: ZUMAK lines end with CR LF; this script has LF alone. Convert it with "
    "unix2dos or sed -i 's/$/\\r/' FILE.";

}  // namespace script
