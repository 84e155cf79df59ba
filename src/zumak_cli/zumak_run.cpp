// The run of one script, with or without the Minitel line, on the session
// core KORVAN's main loop runs too.
#include "zumak_cli/zumak_run.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "line/session_core.h"
#include "minitel/minitel_commands.h"
#include "modem/modem_factory.h"
#include "platform/com_ports.h"
#include "platform/host_events.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "platform/writable_place.h"
#include "script/engine.h"
#include "script/library/library.h"
#include "script/run_loop.h"
#include "services/service_choice.h"
#include "sim/sim_com_line.h"
#include "zumak_cli/zumak_front.h"
#include "zumak_cli/zumak_host.h"
#include "zumak_cli/zumak_line.h"

namespace zumak {

namespace {

// Time for an orderly end after Ctrl-C (the page saved, the speed put back)
// before the emergency exit; a second Ctrl-C leaves at once.
constexpr int kEndingGraceSeconds = 4;

}  // namespace

int RunZumak(const ZumakOptions& options) {
  pc::PlatformSettings platform;
  std::string error;
  if (options.line && !pc::ReadPlatformSettings(platform, error)) {
    std::fprintf(stderr, "zumak: %s\n", error.c_str());
    return kNotUnderstood;
  }
  // A setting that names no service is told before anything runs.
  services::ServiceChoice service;
  if (options.line && platform.serviceGiven && !services::ChooseServiceSetting(platform.service, service, error)) {
    std::fprintf(stderr, "zumak: %s\n", error.c_str());
    return kNotUnderstood;
  }
  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  pc::Machine machine(std::move(config));
  machine.programName = "zumak";
  // A closed standard output is an error reported at the end, not a death.
  std::signal(SIGPIPE, SIG_IGN);
  if (!ApplyMemorySetting(machine)) return kNotUnderstood;
  bool pageTextUtf8 = false;
  if (!pc::ReadPageTextSetting(pageTextUtf8, error, options.pageText.empty() ? nullptr : options.pageText.c_str())) {
    std::fprintf(stderr, "zumak: %s\n", error.c_str());
    return kNotUnderstood;
  }
  // The page is written at the end: a place that cannot take it is said now.
  if (!options.savePage.empty() && !pc::CheckWritablePlace("--save-page", options.savePage, error)) {
    std::fprintf(stderr, "zumak: %s\n", error.c_str());
    return kNotUnderstood;
  }
  script::ScriptEngine engine(machine);
  script::RegisterLibrary(engine);
  if (!OpenScriptFile(engine, options.scriptFile)) {
    machine.Shutdown();
    return kNoScriptFile;
  }

  // Ctrl-C, and a polite request to stop, reach the script as Ctrl-Break:
  // the flag stops it between two lines and cuts a DELAY short; raised as
  // int 1Bh it also ends a Minitel command's wait, or the Minitel's search.
  bool breakRequested = false;
  engine.delayCutShort = &breakRequested;
  pc::SetEndingGrace(kEndingGraceSeconds);
  machine.host.WatchSignals([&machine, &breakRequested](int signal) {
    if (signal != SIGINT && signal != SIGTERM && signal != SIGHUP) return;
    breakRequested = true;
    machine.Int(pc::kIntCtrlBreak);
  });

  std::unique_ptr<pc::ComPorts> ports;
  std::unique_ptr<ZumakLine> line;
  if (options.line) {
    // The ports come to life only now: a simulated Minitel starts talking
    // at once, and the line is opened right after.
    // What the modem says of its session, as it happens.
    machine.notices.sink = [](const std::string& text) { std::fprintf(stderr, "zumak: %s\n", text.c_str()); };
    ports = pc::WireComPorts(machine, platform, sim::MakeSimulatedMinitel, modem::MakeModemLine);
    line = std::make_unique<ZumakLine>(machine);
    line->settings.lineBitRate = static_cast<uint16_t>(platform.lineSpeed);
    if (!OpenZumakLine(*line, options.korvanWords)) {
      const bool refused = line->optionRefused;
      script::ScriptClose(engine);
      line.reset();
      machine.Shutdown();
      return refused ? kNotUnderstood : kNoLine;
    }
    InstallMinitelCommands(engine, line->commands);
    korvan::ResetMinitelSettings(line->commands);
  } else {
    korvan::InstallMinitelCommandsWithoutLine(engine);
  }

  korvan::SessionCore core{line ? &line->minitel.link : nullptr, engine};
  core.scriptRunning = true;
  ZumakFront front(machine, breakRequested);
  korvan::RunSession(core, front);
  bool failed = front.failed;
  if (line && !options.savePage.empty()) {
    std::string reason;
    if (!SavePageFile(line->minitel.terminal, options.savePage, korvan::PageTextFormOf(pageTextUtf8), reason)) {
      std::fprintf(stderr, "zumak: %s: the page cannot be written: %s\n", options.savePage.c_str(), reason.c_str());
      failed = true;
    }
  }
  line.reset();
  machine.Shutdown();
  if (!StandardOutputWasWritten(machine)) return kOutputFailed;
  if (front.lineLost) return kNoLine;
  return failed ? kScriptFailed : kScriptEnded;
}

}  // namespace zumak
