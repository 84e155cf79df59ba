// minitel-sim's options through getopt_long, and their help.
#include "sim/sim_options.h"

#include <getopt.h>

#include "common/usage_fault.h"

namespace sim {

namespace {

constexpr option kLongOptions[] = {
    {"speed", required_argument, nullptr, 's'},   {"model", required_argument, nullptr, 'm'},
    {"service", required_argument, nullptr, 'S'}, {"capture", required_argument, nullptr, 'c'},
    {"verbose", no_argument, nullptr, 'v'},       {"help", no_argument, nullptr, 'h'},
    {"screen", no_argument, nullptr, 'd'},        {"start-offline", no_argument, nullptr, 'o'},
    {"ascii", no_argument, nullptr, 'a'},         {"grey", no_argument, nullptr, 'g'},
    {"version", no_argument, nullptr, 'V'},       {"no-modem", no_argument, nullptr, 'n'},
    {nullptr, 0, nullptr, 0}};

}  // namespace

SimCommand ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
  optind = 0;  // getopt starts afresh, even after an earlier parse
  opterr = 0;  // the messages are ours, said as the other programs say them
  bool serviceGiven = false;
  for (;;) {
    const int o = getopt_long(argc, argv, "s:m:S:c:vhdoagn", kLongOptions, nullptr);
    if (o == -1) break;
    const std::string v = optarg ? optarg : "";
    switch (o) {
      case 's':
        if (v != "300" && v != "1200" && v != "4800" && v != "9600") {
          error = "--speed takes 300, 1200, 4800 or 9600";
          return SimCommand::Usage;
        }
        options.speed = static_cast<uint32_t>(std::stoul(v));
        break;
      case 'm':
        if (v == "1b" || v == "1B")
          options.model = MinitelModel::Minitel1B;
        else if (v == "2")
          options.model = MinitelModel::Minitel2;
        else {
          error = "--model takes 1b or 2";
          return SimCommand::Usage;
        }
        break;
      case 'S':
        options.serviceName = v;
        serviceGiven = true;
        break;
      case 'c': options.capturePath = v; break;
      case 'v': options.verbose = true; break;
      case 'd': options.screen = true; break;
      case 'o': options.startOffline = true; break;
      case 'a': options.ascii = true; break;
      case 'g': options.grey = true; break;
      case 'n': options.noModem = true; break;
      case 'h': return SimCommand::Help;
      case 'V': return SimCommand::Version;
      default: error = RefusedOption(argv); return SimCommand::Usage;
    }
  }
  if (optind < argc) {
    error = std::string("unexpected argument ") + argv[optind];
    return SimCommand::Usage;
  }
  if (options.speed == 9600 && options.model == MinitelModel::Minitel1B) {
    error = "a Minitel 1B has no 9600 bit/s (use --model 2)";
    return SimCommand::Refused;
  }
  if (options.noModem && (serviceGiven || options.startOffline)) {
    error = serviceGiven ? "--no-modem leaves the Minitel no service: drop --service"
                         : "--no-modem leaves the Minitel nothing to dial: drop --start-offline";
    return SimCommand::Refused;
  }
  return SimCommand::Run;
}

void PrintSimHelp(std::FILE* out) {
  std::fputs(
      "usage: minitel-sim [OPTION]...\n"
      "Serves a simulated local Minitel on a pseudo-terminal and prints its path.\n"
      "Point KORVAN at it with KORVAN_COM1=<path>. The Minitel starts offline and\n"
      "connects to its service once the program on the pty has set it up.\n"
      "\n"
      "  -s, --speed 300|1200|4800|9600  the socket's speed at power-on (1200)\n"
      "  -m, --model 1b|2                the model (1b: up to 4800 bit/s)\n"
      "  -S, --service SERVICE           what the modem reaches: demo (default),\n"
      "                                  tcp:HOST:PORT, ws://HOST:PORT/PATH or\n"
      "                                  wss://HOST:PORT/PATH\n"
      "  -c, --capture FILE              append every byte sent to the program to FILE\n"
      "                                  (a videotex capture korvan-vdt reads back)\n"
      "  -v, --verbose                   log each byte on standard error\n"
      "  -d, --screen                    show the Minitel's screen in this terminal\n"
      "                                  (40x26 at least) and type on its keyboard:\n"
      "                                  F1-F9 Envoi, Retour, R\u00e9p\u00e9tition, Guide,\n"
      "                                  Annulation, Sommaire, Correction, Suite,\n"
      "                                  Connexion/Fin; Shift-F9 Maj + Connexion/Fin;\n"
      "                                  Enter Envoi, Backspace Correction, Ctrl-C\n"
      "                                  quits. The Minitel dials\n"
      "                                  after two quiet seconds on the pty.\n"
      "  -o, --start-offline             the Minitel waits for Connexion/Fin (F9 with\n"
      "                                  --screen, or SEP 0x49 from the pty) to dial\n"
      "  -g, --grey                      with --screen: the grey levels of a\n"
      "                                  monochrome Minitel\n"
      "  -a, --ascii                     with --screen: ASCII only (also under a\n"
      "                                  non-UTF-8 locale)\n"
      "  -n, --no-modem                  a Minitel whose modem has no line, the\n"
      "                                  program on the pty being its modem: what\n"
      "                                  is typed goes out on the pty once, function\n"
      "                                  keys too (Maj + Connexion/Fin as SEP 0x49,\n"
      "                                  Connexion/Fin alone nothing), and shows by\n"
      "                                  the modem's loop-back; what the pty sends\n"
      "                                  shows; the PRO3 routing commands obeyed\n"
      "  -h, --help                      this help\n"
      "      --version                   the version\n",
      out);
}

}  // namespace sim
