// minitel-sim: the simulated local Minitel on a pseudo-terminal. Prints the
// slave's path, then serves it until SIGTERM or SIGINT.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "sim/pty_server.h"

namespace {
int Usage(FILE* out) {
  std::fputs(
      "usage: minitel-sim [--speed 300|1200|4800|9600] [--model 1b|2] [--verbose]\n"
      "Serves a simulated local Minitel (socket at 1200 bit/s 7E1 unless --speed,\n"
      "connected to a welcome page) on a pseudo-terminal and prints its path.\n"
      "Point KORVAN at it with KORVAN_COM1=<path>.\n",
      out);
  return out == stdout ? 0 : 2;
}
}  // namespace

int main(int argc, char** argv) {
  uint32_t speed = 1200;
  sim::MinitelModel model = sim::MinitelModel::Minitel1B;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return Usage(stdout);
    if (a == "--verbose" || a == "-v") {
      verbose = true;
    } else if (a == "--speed" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v != "300" && v != "1200" && v != "4800" && v != "9600") return Usage(stderr);
      speed = static_cast<uint32_t>(std::stoul(v));
    } else if (a == "--model" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v == "1b" || v == "1B")
        model = sim::MinitelModel::Minitel1B;
      else if (v == "2")
        model = sim::MinitelModel::Minitel2;
      else
        return Usage(stderr);
    } else {
      return Usage(stderr);
    }
  }
  if (speed == 9600 && model == sim::MinitelModel::Minitel1B) {
    std::fputs("minitel-sim: a Minitel 1B has no 9600 bit/s (use --model 2)\n", stderr);
    return 2;
  }

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.watchSignals = true;
  pc::Machine machine(std::move(config));
  sim::PtyServer server(machine, model, speed);
  server.verbose = verbose;
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
    return 1;
  }
  machine.AddShutdownAction([&server] { server.Stop(); });
  std::printf("%s\n", server.SlavePath().c_str());
  std::fflush(stdout);
  for (;;) machine.WaitForInterrupt();
}
