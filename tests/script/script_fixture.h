// A fresh headless machine and interpreter per test, scripts written to
// temporary files, and the output lines collected.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "script/engine.h"
#include "script/run_loop.h"
#include "script/variables.h"

namespace script_test {

// Joins lines with CR LF, as DOS editors write them.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s.append(l);
    s.append("\r\n");
  }
  return s;
}

inline std::string TempScriptPath() {
  static int counter = 0;
  return testing::TempDir() + "zumak_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".zmk";
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ScriptRun {
 public:
  ScriptRun() {
    engine.OutputLine = [this](const ShortString& text) { output.push_back(text.str()); };
  }
  ~ScriptRun() {
    script::ScriptClose(engine);
    std::remove(path.c_str());
  }

  bool Open(std::string_view bytes) {
    path = TempScriptPath();
    WriteFile(path, bytes);
    return script::ScriptOpen(engine, ShortString(path));
  }

  // Runs to the end (at most maxSteps lines); returns the number of steps.
  int Run(std::string_view bytes, int maxSteps = 100000) {
    if (!Open(bytes)) return -1;
    return Continue(maxSteps);
  }
  int Continue(int maxSteps = 100000) {
    int steps = 0;
    while (steps < maxSteps && script::ScriptStep(engine)) ++steps;
    return steps;
  }

  std::string Joined() const {
    std::string s;
    for (const std::string& l : output) s += l + "\n";
    return s;
  }

  const script::ScriptVariable* Var(const char* name) { return script::LookupVariable(engine, ShortString(name)); }

  pc::Machine machine;
  script::ScriptEngine engine{machine};
  std::vector<std::string> output;
  std::string path;
};

}  // namespace script_test
