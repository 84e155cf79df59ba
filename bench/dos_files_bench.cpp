// DOS file services: many files created, written and closed in one
// directory (case-blind names must cost a lookup, not a directory listing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine.h"

namespace {

void BM_CreateWriteClose20000InOneDirectory(benchmark::State& state) {
  char pattern[] = "/tmp/korvan-bench-dos-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  char previous[4096];
  if (!getcwd(previous, sizeof previous) || chdir(dir.c_str()) != 0) {
    state.SkipWithError("no scratch directory");
    return;
  }
  for (auto _ : state) {
    pc::Machine machine;
    for (int i = 0; i < 20000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "F%05d.TXT", i);
      uint16_t handle = 0, done = 0;
      if (machine.dos.Create(name, handle) != 0) {
        state.SkipWithError("create failed");
        break;
      }
      machine.dos.Write(handle, "line\r\n", 6, done);
      machine.dos.Close(handle);
    }
    state.PauseTiming();
    (void)!std::system(("rm -f " + dir + "/*").c_str());
    state.ResumeTiming();
  }
  (void)!chdir(previous);
  (void)!std::system(("rm -rf " + dir).c_str());
}
BENCHMARK(BM_CreateWriteClose20000InOneDirectory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
