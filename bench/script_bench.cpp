// Interpreter speed on long scripts: a loop of assignments closed by IF ...
// GOTO back to a label, and a GOTO far ahead that searches the file. Each
// script runs as zumak runs it: the whole library, the host's clock, and the
// session's turn with zumak's front between any two lines. Reported as lines
// per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "line/session_core.h"
#include "platform/machine.h"
#include "script/engine.h"
#include "script/library/library.h"
#include "script/run_loop.h"
#include "zumak_cli/zumak_front.h"

namespace {

using namespace script;

// zumak's front, counting the lines the session ran.
class CountingFront : public zumak::ZumakFront {
 public:
  using ZumakFront::ZumakFront;
  void ScriptAdvanced(korvan::SessionCore&) override { ++lines; }
  int64_t lines = 0;
};

std::string WriteScript(const std::string& text) {
  const std::string path = "/tmp/script_bench_" + std::to_string(getpid()) + ".zmk";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The script as a Linux editor saves it when asked (argument 1): LF line
// ends and a UTF-8 comment first, so that it is read converted. The lines
// keep their places modulo 64 (a blank for each CR, a comment of 64 bytes),
// so that both texts meet the line cache alike.
std::string AsSaved(const std::string& script, int64_t linuxText) {
  if (!linuxText) return script;
  std::string lf = "; r\xC3\xA9sultats";
  lf.resize(63, '.');
  lf += '\n';
  for (char c : script) lf += c == '\r' ? ' ' : c;
  return lf;
}

// Runs the script to its end; returns the number of lines executed.
int64_t RunScript(const std::string& path) {
  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  pc::Machine machine(std::move(config));
  ScriptEngine engine(machine);
  RegisterLibrary(engine);
  engine.OutputLine = [](const ShortString&) {};
  if (!ScriptOpen(engine, ShortString(path))) return 0;
  bool breakRequested = false;
  korvan::SessionCore core{nullptr, engine};
  core.scriptRunning = true;
  CountingFront front(machine, breakRequested);
  korvan::RunSession(core, front);
  return front.failed ? 0 : front.lines;
}

void BM_AssignmentLoop(benchmark::State& state) {
  std::string script = "DEFLONG I N\r\nDEFREAL R\r\nDEFSTR S\r\nDEFBOOL F\r\nN = " +
                       std::to_string(state.range(0)) + "\r\nLABEL BOUCLE ; the loop\r\n";
  script += "INC(I)\r\nR = 3.14159\r\nS = 'texte'#32'de test'\r\nR = I\r\nF = LESS(I, N)\r\nIF F THEN BOUCLE\r\n";
  const std::string path = WriteScript(AsSaved(script, state.range(1)));
  int64_t lines = 0;
  for (auto _ : state) lines += RunScript(path);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
// Second argument: 0 DOS text, 1 UTF-8 with LF.
BENCHMARK(BM_AssignmentLoop)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// The tightest loop there is, where the turn's own cost shows most.
void BM_CountingLoop(benchmark::State& state) {
  const std::string script = "DEFLONG I N\r\nN = " + std::to_string(state.range(0)) +
                             "\r\nLABEL BOUCLE\r\nINC(I)\r\nIF LESS(I, N) GOTO BOUCLE\r\n";
  const std::string path = WriteScript(script);
  int64_t lines = 0;
  for (auto _ : state) lines += RunScript(path);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(BM_CountingLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GotoFarAhead(benchmark::State& state) {
  std::string script = "GOTO FIN\r\n";
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 100 == 0) script += "LABEL L" + std::to_string(i) + "\r\n";
    else script += "PRINT('ligne de remplissage " + std::to_string(i) + "')\r\n";
  }
  script += "LABEL FIN\r\n";
  const std::string path = WriteScript(AsSaved(script, state.range(1)));
  int64_t scanned = 0;
  for (auto _ : state) {
    RunScript(path);
    scanned += state.range(0) + 2;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(scanned), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(BM_GotoFarAhead)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
