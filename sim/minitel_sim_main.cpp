// minitel-sim: the simulated local Minitel on a pseudo-terminal. Prints the
// slave's path, then serves it until SIGTERM or SIGINT; with --screen it also
// shows the Minitel's screen and takes its keyboard in this terminal.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/usage_fault.h"
#include "korvan_version.h"
#include "platform/machine.h"
#include "services/service_factory.h"
#include "sim/minitel_screen.h"
#include "sim/pty_server.h"
#include "sim/sim_options.h"
#include "videotex/terminal_colours.h"

int main(int argc, char** argv) {
  sim::SimOptions options;
  std::string error;
  switch (sim::ParseSimOptions(argc, argv, options, error)) {
    case sim::SimCommand::Run: break;
    case sim::SimCommand::Help: sim::PrintSimHelp(stdout); return 0;
    case sim::SimCommand::Version: std::printf("minitel-sim %s\n", kKorvanVersion); return 0;
    case sim::SimCommand::Usage:
    case sim::SimCommand::Refused: return SayUsageFault("minitel-sim", error);
  }
  std::setlocale(LC_CTYPE, "");

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.watchSignals = true;
  pc::Machine machine(std::move(config));
  std::unique_ptr<services::Service> service;
  if (!options.noModem) service = services::MakeService(options.serviceName, machine, error);
  if (!service && !options.noModem) {
    std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
    return 2;
  }
  FILE* capture = nullptr;
  if (!options.capturePath.empty()) {
    capture = std::fopen(options.capturePath.c_str(), "ab");
    if (!capture)
      std::fprintf(stderr, "minitel-sim: cannot write the capture %s: %s\n", options.capturePath.c_str(), std::strerror(errno));
  }
  sim::PtyServer server(machine, options.model, options.speed, std::move(service));
  server.verbose = options.verbose;
  if (server.modem())
    server.modem()->sessionFailed = [](const std::string& reason) {
      std::fprintf(stderr, "minitel-sim: %s\n", reason.c_str());
    };
  if (capture)
    server.heard = [capture](uint8_t value) {
      std::fputc(value, capture);
      std::fflush(capture);
    };
  // A Minitel on the screen dials by itself once the pty has been quiet for
  // two seconds, so a program started on it meanwhile prepares it first.
  const sim::Modem::FirstCall firstCall = options.startOffline ? sim::Modem::FirstCall::ByUser
                                          : options.screen     ? sim::Modem::FirstCall::AfterLineOpened
                                                       : sim::Modem::FirstCall::AfterFirstRequest;
  if (!server.Start(error, firstCall)) {
    std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
    return 1;
  }
  const korvan::ColourOptions colours =
      options.screen ? korvan::ChooseColours(korvan::ReadTerminalTraits(), options.grey, options.ascii) : korvan::ColourOptions{};
  sim::MinitelScreen minitelScreen(machine, server, colours);
  machine.AddShutdownAction([&server, &minitelScreen, capture] {
    minitelScreen.Stop();
    server.Stop();
    if (capture) std::fclose(capture);
  });
  machine.EndProgramOnFatalError();
  std::printf("%s\n", server.SlavePath().c_str());
  std::fflush(stdout);
  if (options.screen) {
    if (!minitelScreen.Start(error)) {
      std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
      machine.Terminate(2);
    }
    if (!options.startOffline && server.modem()) server.modem()->LineOpened();
  }
  for (;;) machine.WaitForInterrupt();
}
