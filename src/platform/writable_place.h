// Checking at start that a file the program will write later can be
// written: a capture, a printer file, a page file. Nothing is created or
// truncated; a setting that would fail at the end is refused at once.
#pragma once

#include <string>

namespace pc {

// True when `path` is an existing file (or device) we may write, or a new
// name in an existing folder we may write in. Otherwise false, with
// "SETTING: ..." in `error` saying what is wrong.
bool CheckWritablePlace(const std::string& setting, const std::string& path, std::string& error);

}  // namespace pc
