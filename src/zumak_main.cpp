// zumak FILE: runs one ZUMAK script without the full screen, for cron jobs
// and shell scripts. PRINT lines and error reports go to standard output.
// Exit status: 0 the script ended, 1 it stopped on an error, 2 the file
// could not be opened.
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "script/engine.h"
#include "script/run_loop.h"

#ifdef ZUMAK_HAS_LIBRARY  // set by the build when the function library exists
#include "script/library/library.h"
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zumak FILE\n");
    return 2;
  }
  // Standard output follows the host's encoding, which the locale names.
  std::setlocale(LC_CTYPE, "");
  const std::string name = argv[1];
  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  pc::Machine machine(std::move(config));
  script::ScriptEngine engine(machine);
#ifdef ZUMAK_HAS_LIBRARY
  script::RegisterLibrary(engine);
#endif
  if (name.size() > ShortString::kCapacity || !script::ScriptOpen(engine, ShortString(name))) {
    const unsigned code = name.size() > ShortString::kCapacity ? 3u : engine.openError;
    std::fprintf(stderr, "zumak: %s: Fichier introuvable (erreur DOS %u)\n", name.c_str(), code);
    machine.Shutdown();
    return 2;
  }
  while (script::ScriptStep(engine)) {
  }
  const bool failed = engine.errorFlag;
  script::ScriptClose(engine);
  machine.Shutdown();
  return failed ? 1 : 0;
}
