// How every program of KORVAN says a usage fault: one line on standard
// error, "PROGRAM: what is wrong; see PROGRAM --help", then status 2.
#pragma once

#include <getopt.h>

#include <cstdio>
#include <string>

inline constexpr int kUsageStatus = 2;

inline int SayUsageFault(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s; see %s --help\n", program, message.c_str(), program);
  return kUsageStatus;
}

// The option getopt_long refused (opterr = 0), named as it was written.
inline std::string RefusedOption(char** argv) {
  const std::string word = optind > 0 ? argv[optind - 1] : "";
  if (word.rfind("--", 0) == 0) return "unknown or incomplete option " + word.substr(0, word.find('='));
  return std::string("unknown or incomplete option -") + static_cast<char>(optopt);
}
