// The run of one script, with or without the Minitel line.
#include "zumak_cli/zumak_run.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "minitel/minitel_commands.h"
#include "platform/com_ports.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/library/library.h"
#include "script/run_loop.h"
#include "sim/sim_com_line.h"
#include "zumak_cli/zumak_host.h"
#include "zumak_cli/zumak_line.h"

namespace zumak {

namespace {

// Ctrl-C, and a polite request to stop, reach the script as Ctrl-Break: the
// waiting command ends with "Interruption externe" and the Minitel's speed
// is still put back.
void BreakOnSignals(pc::Machine& machine) {
  machine.host.WatchSignals([&machine](int signal) {
    if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) machine.Int(pc::kIntCtrlBreak);
  });
}

// Steps to the end. A Ctrl-Break that no command saw (the script was not
// waiting) stops the script too, with the same report.
void RunSteps(script::ScriptEngine& engine, const bool* breakRequested) {
  do {
    // Nobody reads what the script prints any more (a closed pipe, a full
    // disk): stop, as the signal would have, and say so at the end.
    if (engine.machine.dos.StdoutError() != 0) break;
    if (breakRequested && *breakRequested && !engine.errorFlag) {
      script::ReportError(engine, script::kErrExternalBreak);
      break;
    }
  } while (script::ScriptStep(engine));
}

}  // namespace

int RunZumak(const ZumakOptions& options) {
  pc::PlatformSettings platform;
  std::string error;
  if (options.line && !pc::ReadPlatformSettings(platform, error)) {
    std::fprintf(stderr, "zumak: %s\n", error.c_str());
    return kNoLine;
  }
  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  pc::Machine machine(std::move(config));
  // A closed standard output is an error reported at the end, not a death.
  std::signal(SIGPIPE, SIG_IGN);
  if (!ApplyMemorySetting(machine)) return kNoScriptFile;
  script::ScriptEngine engine(machine);
  script::RegisterLibrary(engine);
  if (!OpenScriptFile(engine, options.scriptFile)) {
    machine.Shutdown();
    return kNoScriptFile;
  }

  std::unique_ptr<pc::ComPorts> ports;
  std::unique_ptr<ZumakLine> line;
  if (options.line) {
    // The ports come to life only now: a simulated Minitel starts talking
    // at once, and the line is opened right after.
    ports = pc::WireComPorts(machine, platform, sim::MakeSimulatedMinitel);
    line = std::make_unique<ZumakLine>(machine);
    // Watched from here on, so that a Ctrl-C while the Minitel is being
    // prepared still lets its speed be put back.
    BreakOnSignals(machine);
    if (!OpenZumakLine(*line, options.korvanWords)) {
      script::ScriptClose(engine);
      line.reset();
      machine.Shutdown();
      return kNoLine;
    }
    InstallMinitelCommands(engine, line->commands);
    korvan::ResetMinitelSettings(line->commands);
  } else {
    korvan::InstallMinitelCommandsWithoutLine(engine);
  }

  RunSteps(engine, line ? &line->hooks.breakRequested : nullptr);
  bool failed = engine.errorFlag;
  script::ScriptClose(engine);
  if (line && !options.savePage.empty() && !SavePageFile(line->terminal, options.savePage)) {
    std::fprintf(stderr, "zumak: %s: the page cannot be written\n", options.savePage.c_str());
    failed = true;
  }
  line.reset();
  machine.Shutdown();
  if (!StandardOutputWasWritten(machine)) return kOutputFailed;
  return failed ? kScriptFailed : kScriptEnded;
}

}  // namespace zumak
