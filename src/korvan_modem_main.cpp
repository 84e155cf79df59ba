// korvan-modem [--speed 1200|4800|9600] [--service NAME|ADDRESS] DEVICE:
// KORVAN's modem alone, without a screen, for a box wired to a Minitel. The
// Minitel is found and set up as KORVAN does it, then dials the service;
// SIGTERM, SIGINT or SIGHUP hang up, put the Minitel back and exit 0.
// Exit status: 2 bad usage or settings, 3 the device cannot be opened, is
// busy or went away.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "korvan_version.h"
#include "line/minitel_line.h"
#include "line/minitel_probe.h"
#include "modem/modem_factory.h"
#include "platform/com_ports.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_events.h"
#include "platform/machine.h"
#include "platform/platform_settings.h"
#include "platform/termios_line.h"
#include "platform/uart8250.h"
#include "services/service_choice.h"

namespace {

constexpr int kUsage = 2;
constexpr int kNoDevice = 3;
// Long enough for the Minitel's speed to be put back after a signal.
constexpr int kEndingGraceSeconds = 4;

struct ModemOptions {
  uint32_t speed = 1200;
  std::string service;
  std::string device;
};

void PrintHelp(FILE* out) {
  std::fputs(
      "Usage: korvan-modem [--speed 1200|4800|9600] --service NAME|ADDRESS DEVICE\n"
      "KORVAN's modem alone, for a Minitel on DEVICE (/dev/ttyUSB0): the Minitel is\n"
      "found and set up, then reaches the service; Connexion/Fin (Maj + Connexion/Fin\n"
      "on a Minitel 12) hangs up and dials again (with cnxfin=service in the services\n"
      "file it goes to the service; twice within 2 s hangs up). SIGTERM, SIGINT or\n"
      "SIGHUP hang up, put the Minitel back (local echo on, its first speed) and end.\n"
      "\n"
      "  --speed 1200|4800|9600  the line's speed the Minitel is switched to (1200)\n"
      "  --service NAME|ADDRESS  a service of the services file, or demo,\n"
      "                          tcp:HOST:PORT, ws://HOST:PORT/PATH or\n"
      "                          wss://HOST:PORT/PATH\n"
      "  --help                  this text\n"
      "  --version               the version\n"
      "\n"
      "The services file: $KORVAN_SERVICES, else $XDG_CONFIG_HOME/korvan/services,\n"
      "else /etc/korvan/services. Exit status: 0 ended by a signal, 2 bad usage or\n"
      "settings, 3 the device cannot be opened, is busy or went away.\n",
      out);
}

enum class Parsed : uint8_t { Run, Help, Version, Bad };

Parsed ParseOptions(int argc, char** argv, ModemOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") return Parsed::Help;
    if (a == "--version") return Parsed::Version;
    if (a == "--speed" || a == "--service") {
      if (i + 1 >= argc) return error = a + " wants a value", Parsed::Bad;
      const std::string v = argv[++i];
      if (a == "--service") {
        o.service = v;
      } else if (v == "1200" || v == "4800" || v == "9600") {
        o.speed = static_cast<uint32_t>(std::stoul(v));
      } else {
        return error = "--speed: '" + v + "' is not 1200, 4800 or 9600", Parsed::Bad;
      }
    } else if (!a.empty() && a[0] == '-') {
      return error = "unknown option '" + a + "'", Parsed::Bad;
    } else if (o.device.empty()) {
      o.device = a;
    } else {
      return error = "one device only ('" + a + "')", Parsed::Bad;
    }
  }
  if (o.device.empty()) return error = "the Minitel's device is missing", Parsed::Bad;
  if (o.service.empty()) return error = "--service is needed (the directory page is not available yet)", Parsed::Bad;
  return Parsed::Run;
}

void Say(const std::string& text) { std::fprintf(stderr, "korvan-modem: %s\n", text.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  // Notices follow the host's encoding, which the locale names.
  std::setlocale(LC_CTYPE, "");
  ModemOptions options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error)) {
    case Parsed::Run: break;
    case Parsed::Help: PrintHelp(stdout); return 0;
    case Parsed::Version: std::printf("korvan-modem %s\n", kKorvanVersion); return 0;
    case Parsed::Bad: Say(error + "\nTry 'korvan-modem --help'."); return kUsage;
  }
  pc::PlatformSettings platform;
  services::ServiceChoice choice;
  if (!pc::ReadPlatformSettings(platform, error) ||
      !services::ChooseService(options.service, "--service", services::ServicesPlaces::FromEnvironment(), choice,
                               error)) {
    Say(error);
    return kUsage;
  }
  if (choice.kind == services::ServiceChoice::Kind::Directory) {
    Say("--service: the directory page is not available yet: name a service");
    return kUsage;
  }
  platform.service = options.service;
  platform.serviceGiven = true;
  platform.lineSpeed = options.speed;

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.watchSignals = true;
  pc::Machine machine(std::move(config));
  machine.notices.sink = Say;

  // The device (its lock taken as KORVAN takes it) through the modem, on
  // COM1. Its messages start with the name it is given.
  auto device = std::make_shared<pc::TermiosLine>(machine, "korvan-modem", options.device);
  if (!device->Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    machine.Shutdown();
    return kNoDevice;
  }
  machine.AddShutdownAction([device] { device->Close(); });
  bool stop = false;
  bool lost = false;
  machine.notices.onLineLost.push_back([&stop, &lost] { stop = lost = true; });
  const std::shared_ptr<pc::SerialLine> line = modem::MakeModemLine(machine, platform, device);
  pc::Uart8250 uart(machine.clock, machine.pic, 4, 1u << 8);
  machine.ports.Map(pc::kComBase[0], 8, &uart);
  uart.Connect(line.get());

  pc::SetEndingGrace(kEndingGraceSeconds);
  machine.host.WatchSignals([&machine, &stop](int signal) {
    if (signal != SIGINT && signal != SIGTERM && signal != SIGHUP) return;
    stop = true;
    machine.Int(pc::kIntCtrlBreak);
  });

  pc::Console console(machine);
  console.Init();
  {
    korvan::MinitelLine minitel(machine, console);
    korvan::Settings settings;
    settings.portBase = pc::kComBase[0];
    settings.irq = 4;
    settings.lineBitRate = static_cast<uint16_t>(options.speed);
    korvan::SerialInit(minitel.serial);
    korvan::InstallHooks(machine, console, minitel.hooks);
    if (!korvan::AllocatePageBuffers(machine, settings, minitel.buffers) ||
        !korvan::OpenMinitelLine(minitel, settings)) {
      Say(options.device + ": the line cannot be opened");
      machine.Shutdown();
      return kNoDevice;
    }
    minitel.setup.breakRequested = &minitel.hooks.breakRequested;
    // A Minitel that is off is waited for: said once, looked for until it
    // answers or a signal ends the wait.
    const uint8_t wanted = korvan::WantedSpeedIndex(options.speed);
    bool told = false;
    while (!stop && !korvan::DetectMinitel(minitel.setup, wanted, told)) {
      if (stop || minitel.hooks.breakRequested) break;
      if (!told)
        Say(options.device + ": " + pc::Cp437ToHost(korvan::NotReadyText(minitel.setup, wanted).view()) +
            "; waiting for it");
      told = true;
    }
    if (!stop) Say(options.device + ": the Minitel is ready; the modem dials " + options.service);
    // The modem does the rest; what it passes to KORVAN's side is let go.
    while (!stop) {
      uint8_t b;
      while (korvan::SerialReceive(minitel.port, b)) {
      }
      machine.WaitForInterrupt();
    }
    korvan::CloseMinitelLine(minitel);
  }
  machine.ports.Unmap(pc::kComBase[0], 8);
  uart.Connect(nullptr);
  machine.Shutdown();
  return lost ? kNoDevice : 0;
}
