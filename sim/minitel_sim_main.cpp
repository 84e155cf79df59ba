// minitel-sim: the simulated local Minitel on a pseudo-terminal. Prints the
// slave's path, then serves it until SIGTERM or SIGINT.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "sim/pty_server.h"
#include "sim/service_factory.h"

namespace {
int Usage(FILE* out) {
  std::fputs(
      "usage: minitel-sim [OPTION]...\n"
      "Serves a simulated local Minitel on a pseudo-terminal and prints its path.\n"
      "Point KORVAN at it with KORVAN_COM1=<path>. The Minitel starts offline and\n"
      "connects to its service once the program on the pty has set it up.\n"
      "\n"
      "  -s, --speed 300|1200|4800|9600  the socket's speed at power-on (1200)\n"
      "  -m, --model 1b|2                the model (1b: up to 4800 bit/s)\n"
      "  -S, --service SPEC              what the modem reaches: demo (default),\n"
      "                                  tcp:HOST:PORT, ws://HOST:PORT/PATH or\n"
      "                                  wss://HOST:PORT/PATH\n"
      "  -c, --capture FILE              append every byte sent to the program to FILE\n"
      "                                  (a videotex capture korvan-vdt reads back)\n"
      "  -v, --verbose                   log each byte on standard error\n"
      "  -h, --help                      this help\n",
      out);
  return out == stdout ? 0 : 2;
}
}  // namespace

int main(int argc, char** argv) {
  uint32_t speed = 1200;
  sim::MinitelModel model = sim::MinitelModel::Minitel1B;
  bool verbose = false;
  std::string serviceSpec = "demo";
  std::string capturePath;
  static const option kOptions[] = {
      {"speed", required_argument, nullptr, 's'},   {"model", required_argument, nullptr, 'm'},
      {"service", required_argument, nullptr, 'S'}, {"capture", required_argument, nullptr, 'c'},
      {"verbose", no_argument, nullptr, 'v'},       {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0}};
  for (;;) {
    const int o = getopt_long(argc, argv, "s:m:S:c:vh", kOptions, nullptr);
    if (o == -1) break;
    const std::string v = optarg ? optarg : "";
    switch (o) {
      case 's':
        if (v != "300" && v != "1200" && v != "4800" && v != "9600") return Usage(stderr);
        speed = static_cast<uint32_t>(std::stoul(v));
        break;
      case 'm':
        if (v == "1b" || v == "1B")
          model = sim::MinitelModel::Minitel1B;
        else if (v == "2")
          model = sim::MinitelModel::Minitel2;
        else
          return Usage(stderr);
        break;
      case 'S': serviceSpec = v; break;
      case 'c': capturePath = v; break;
      case 'v': verbose = true; break;
      case 'h': return Usage(stdout);
      default: return Usage(stderr);
    }
  }
  if (optind < argc) return Usage(stderr);
  if (speed == 9600 && model == sim::MinitelModel::Minitel1B) {
    std::fputs("minitel-sim: a Minitel 1B has no 9600 bit/s (use --model 2)\n", stderr);
    return 2;
  }

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.watchSignals = true;
  pc::Machine machine(std::move(config));
  std::string error;
  std::unique_ptr<sim::Service> service = sim::MakeService(serviceSpec, machine, error);
  if (!service) {
    std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
    return 2;
  }
  FILE* capture = nullptr;
  if (!capturePath.empty()) {
    capture = std::fopen(capturePath.c_str(), "ab");
    if (!capture)
      std::fprintf(stderr, "minitel-sim: cannot write the capture %s: %s\n", capturePath.c_str(), std::strerror(errno));
  }
  sim::PtyServer server(machine, model, speed, std::move(service));
  server.verbose = verbose;
  server.modem().sessionFailed = [](const std::string& reason) {
    std::fprintf(stderr, "minitel-sim: %s\n", reason.c_str());
  };
  if (capture)
    server.heard = [capture](uint8_t value) {
      std::fputc(value, capture);
      std::fflush(capture);
    };
  if (!server.Start(error)) {
    std::fprintf(stderr, "minitel-sim: %s\n", error.c_str());
    return 1;
  }
  machine.AddShutdownAction([&server, capture] {
    server.Stop();
    if (capture) std::fclose(capture);
  });
  std::printf("%s\n", server.SlavePath().c_str());
  std::fflush(stdout);
  for (;;) machine.WaitForInterrupt();
}
