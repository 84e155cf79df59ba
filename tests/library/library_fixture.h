// A fresh machine and engine with the whole library, and helpers that run one
// line or evaluate one call through the interpreter and describe the result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/short_string.h"
#include "platform/machine.h"
#include "script/engine.h"
#include "script/value_types.h"

namespace library_test {

// A row of a table: a call and its expected outcome, as Describe writes it
// ("REAL 5", "LONG -1", "BOOL TRUE", "STR 'ab'", "WORD 3") or "error N".
struct CallCase {
  std::string call;
  std::string expected;
};

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest();
  ~LibraryTest() override;

  // Runs one script line as the run loop does; false when it reported an error.
  bool Run(const std::string& line);
  // Evaluates a call standing alone on a line; the outcome as Describe gives
  // it, or "error N". A call that leaves tokens unread says so.
  std::string Eval(const std::string& call);
  void ExpectTable(const std::vector<CallCase>& cases);
  // Runs lines until one reports an error; false then.
  bool RunAll(const std::vector<std::string>& lines);
  // The value of a variable, as Describe writes it.
  std::string Var(const std::string& name);

  // Writes a file with the given bytes in the test's own directory; returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  // The error number of the last report, 0 when none.
  int LastError() const;

  pc::Machine machine;
  script::ScriptEngine engine{machine};
  std::vector<std::string> output;

 private:
  std::string dir_;
};

std::string Describe(const script::ScriptVariable& cell);

}  // namespace library_test
