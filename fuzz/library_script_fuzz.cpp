// Scripts over the whole function library: every input ends normally or in an
// error report, ScriptClose gives back every script file (memory and DOS
// handle), and no function touches memory outside its texts and values.
// Inputs with '/' or '\' are skipped: file names stay in the run's directory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "script/engine.h"
#include "script/library/library.h"
#include "script/run_loop.h"

namespace {

struct World {
  pc::Machine machine;
  script::ScriptEngine engine{machine};
  std::string dir;
  std::string path;
  World() {
    if (!script::RegisterLibrary(engine)) std::abort();
    engine.OutputLine = [](const ShortString&) {};
    engine.RunProgram = [](const ShortString&, const ShortString&, uint16_t& exitCode) -> uint16_t {
      exitCode = 0;
      return 2;  // never start host programs from fuzzed input
    };
    char pattern[] = "/tmp/library_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    dir = pattern;
    path = dir + "/input.zmk";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (data[i] == '/' || data[i] == '\\') return 0;
  static World world;
  FILE* f = std::fopen(world.path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  pc::DosHeap& heap = world.machine.dos.heap;
  const uint32_t before = heap.Used();
  heap.SetBudget(before + 16 * 1024);
  if (!script::ScriptOpen(world.engine, ShortString(world.path))) std::abort();
  for (int steps = 0; steps < 2000 && script::ScriptStep(world.engine); ++steps) {
  }
  script::ScriptClose(world.engine);
  if (world.engine.openFiles != nullptr || heap.Used() != before) std::abort();
  // Every DOS handle went back too: the next open gets the first one after
  // the standard three.
  uint16_t handle = 0;
  if (world.machine.dos.Open(ShortString(world.path), pc::FileAccess::Read, handle) != 0 || handle != 3) std::abort();
  world.machine.dos.Close(handle);
  heap.SetBudget(pc::DosHeap::kDefaultBudget);
  // Whatever the script wrote goes, so runs stay independent.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(world.dir, ignored))
    if (entry.path() != world.path) std::filesystem::remove_all(entry.path(), ignored);
  return 0;
}
