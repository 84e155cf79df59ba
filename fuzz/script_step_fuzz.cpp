// ScriptStep over arbitrary script bytes: every input must end in a normal
// end or an error report, within a bounded number of steps' worth of work,
// with every heap block given back by ScriptClose.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine.h"
#include "script/arguments.h"
#include "script/engine.h"
#include "script/function_call.h"
#include "script/lexer.h"
#include "script/run_loop.h"
#include "script/value_types.h"

namespace {

using namespace script;

// Two stand-in library functions so nested calls and every reader are reached.
void Add(ScriptEngine& e, ScriptVariable& r) {
  ShortString t;
  double sum = 0;
  double x = 0;
  if (!NextOpenParen(e)) return;
  do {
    NextToken(e, t);
    if (!ReadRealArg(e, t, x)) return;
    sum += x;
    NextToken(e, t);
  } while (IsComma(t));
  if (!ExpectCloseParen(e, t)) return;
  if (!SetReal(r, sum)) SetReal(r, 0);
}

void Concat(ScriptEngine& e, ScriptVariable& r) {
  ShortString t;
  ShortString s;
  if (!NextOpenParen(e)) return;
  r.text->Clear();
  do {
    NextToken(e, t);
    if (!ReadStrArg(e, t, s)) return;
    r.text->Append(s);
    NextToken(e, t);
  } while (IsComma(t));
  if (!ExpectCloseParen(e, t)) return;
  r.type = ScriptValueType::STR;
}

void Equal(ScriptEngine& e, ScriptVariable& r) {
  ShortString t;
  ResultCell a;
  ResultCell b;
  if (!NextOpenParen(e)) return;
  NextToken(e, t);
  if (!ReadAnyArg(e, t, a.cell) || !NextComma(e)) return;
  NextToken(e, t);
  if (!ReadAnyArg(e, t, b.cell) || !NextCloseParen(e)) return;
  SetBool(r, a.cell.type == b.cell.type && (a.cell.type == ScriptValueType::STR ? a.buffer == b.buffer
                                                                                 : RawValue32(a.cell) == RawValue32(b.cell)));
}

const FunctionEntry kFunctions[] = {{"ADD", Add}, {"CONCAT", Concat}, {"EQUAL", Equal}};

struct World {
  pc::Machine machine;
  ScriptEngine engine{machine};
  std::string path;
  World() {
    RegisterFunctions(engine, kFunctions);
    engine.OutputLine = [](const ShortString& line) {
      if (line.Length() > ShortString::kCapacity) std::abort();
    };
    engine.RunProgram = [](const ShortString&, const ShortString&, uint16_t& exitCode) -> uint16_t {
      exitCode = 0;
      return 2;  // never start host programs from fuzzed input
    };
    engine.ExtensionLookup = [](const ShortString& name) -> uint16_t { return name == "SEND" ? 1 : 0; };
    ScriptEngine* e = &engine;
    engine.ExtensionCall = [e](uint16_t, ScriptVariable& result) {
      ShortString t;
      bool b = false;
      if (NextOpenParen(*e)) {
        NextToken(*e, t);
        if (ReadBoolArg(*e, t, b) && NextCloseParen(*e)) SetBool(result, b);
      }
      return true;
    };
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir ? dir : "/tmp") + "/script_step_fuzz_" + std::to_string(getpid()) + ".zmk";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  FILE* f = std::fopen(world.path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  pc::DosHeap& heap = world.machine.dos.heap;
  const uint32_t before = heap.Used();
  // A small budget, so that running out of memory is met too.
  heap.SetBudget(before + 16 * 1024);
  if (!ScriptOpen(world.engine, ShortString(world.path))) std::abort();
  // Loops written in the script are legitimate; the bound only stops them.
  for (int steps = 0; steps < 5000 && ScriptStep(world.engine); ++steps) {
  }
  ScriptClose(world.engine);
  if (heap.Used() != before) std::abort();  // every block went back
  heap.SetBudget(pc::DosHeap::kDefaultBudget);
  return 0;
}
