// The C run-time's command-line rule, for EXEC's command tail.
#include "platform/command_tail.h"

namespace pc {

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> args;
  size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < tail.size()) {
    while (i < tail.size() && blank(tail[i])) ++i;
    if (i == tail.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < tail.size() && (quoted || !blank(tail[i]))) {
      if (tail[i] == '\\') {
        size_t count = 0;
        while (i < tail.size() && tail[i] == '\\') ++count, ++i;
        if (i < tail.size() && tail[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
          // an even count leaves the quote to group below
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (tail[i] == '"') {
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += tail[i++];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace pc
