// The entry point: the Linux conventions (--help, --version), the platform
// settings, the virtual PC, then KORVAN from its start to its end.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "korvan_version.h"
#include "modem/modem_factory.h"
#include "platform/com_ports.h"
#include "platform/dos_names.h"
#include "platform/lpt_ports.h"
#include "platform/machine.h"
#include "platform/ncurses_terminal.h"
#include "platform/platform_settings.h"
#include "services/service_choice.h"
#include "settings/config_file.h"
#include "settings/messages.h"
#include "shell/startup.h"
#include "sim/sim_com_line.h"

namespace {

int PrintLinuxHelp() {
  pc::Machine machine;  // headless: only standard output is used
  korvan::PrintHelp(machine);
  std::string places;
  for (const std::string& directory : korvan::LinuxConfigDirectories(machine)) places += "  " + directory + "/\n";
  std::printf(
      "KORVAN.CFG is read from the current directory, else beside the program,\n"
      "else along PATH, else from:\n%s\n",
      places.c_str());
  std::fputs(pc::PlatformSettingsHelp(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Standard output shows the program's CP437 texts in the host's encoding.
  std::setlocale(LC_CTYPE, "");
  std::vector<ShortString> parameters;
  for (int i = 1; i < argc; ++i) {
    // The exact word -h as a Linux user types it; /H stays an unknown option.
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return PrintLinuxHelp();
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("korvan %s\n", kKorvanVersion);
      return 0;
    }
    // The words are the host's text: brought to CP437, as the program's own
    // (a /ZMK= name in UTF-8 then reaches the same file).
    parameters.emplace_back(std::string_view(pc::HostNameToDos(argv[i])));  // longer than 255: cut
  }

  pc::PlatformSettings platform;
  std::string error;
  services::ServiceChoice service;
  if (!pc::ReadPlatformSettings(platform, error) ||
      (platform.serviceGiven && !services::ChooseServiceSetting(platform.service, service, error))) {
    std::fprintf(stderr, "korvan: %s\n", error.c_str());
    return 2;
  }

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.monochrome = platform.monochrome;
  config.watchSignals = true;
  config.terminal = pc::MakeNcursesTerminal();
  pc::Machine machine(std::move(config));
  if (platform.memoryBudget != 0) machine.dos.heap.SetBudget(platform.memoryBudget);
  // COM1 to COM4 as the platform settings wire them, listed in the BIOS data
  // area; a device's Minitel with KORVAN as its modem when a service is named.
  const std::unique_ptr<pc::ComPorts> ports =
      pc::WireComPorts(machine, platform, sim::MakeSimulatedMinitel, modem::MakeModemLine);
  // LPT1 to LPT3: a file, a print command or nothing on each.
  const std::unique_ptr<pc::LptPorts> printers = pc::WireLptPorts(machine, platform);
  machine.EndProgramOnFatalError();

  korvan::Shell shell(machine);
  shell.settings.pageTextUtf8 = platform.pageTextUtf8;
  shell.settings.lineBitRate = static_cast<uint16_t>(platform.lineSpeed);
  const int exitCode = korvan::RunKorvan(shell, parameters);
  machine.Terminate(exitCode);
}
