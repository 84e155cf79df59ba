// A DOS command tail split into a child's arguments as a DOS C run-time does:
// blanks (space, tab) separate, double quotes group (and are dropped), a
// backslash before a quote makes it a plain quote (2n backslashes then a quote
// give n backslashes and a grouping quote; 2n+1 give n and a plain quote),
// other backslashes are plain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

std::vector<std::string> SplitCommandTail(std::string_view tail);

}  // namespace pc
