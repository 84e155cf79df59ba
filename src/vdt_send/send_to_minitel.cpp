// The run of korvan-vdt --to on the host: the device wired to the virtual
// PC, the line opened and the Minitel prepared as zumak --line does it, the
// pages sent one after the other, and everything given back at the end.
#include "vdt_send/send_to_minitel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "line/hooks.h"
#include "line/minitel_line.h"
#include "line/minitel_probe.h"
#include "line/output_delivered.h"
#include "platform/console.h"
#include "platform/host_events.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "vdt_send/device_line.h"
#include "vdt_send/page_sender.h"
#include "vdt_send/page_wait.h"
#include "vdt_send/stdin_keys.h"

namespace korvan {
namespace {

constexpr const char* kProgram = "korvan-vdt";
// Time for an orderly end after Ctrl-C (the Minitel's speed put back, the
// device's settings restored) before the emergency exit.
constexpr int kEndingGraceSeconds = 4;
// Attempts at finding the Minitel: one with the normal time-outs, then one
// with the long ones, as zumak makes them.
constexpr int kDetectAttempts = 2;

// A page file opened for reading; nullptr with errno set when it cannot be
// (a directory opens but cannot be read: it is refused here).
std::FILE* OpenPage(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nullptr;
  struct stat st{};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

void CannotRead(const std::string& path, int error) {
  std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, path.c_str(), std::strerror(error));
}

// Says on standard error, when a person reads it, what is going on.
void Progress(const std::string& text) {
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
}

std::string NextPageHint(const SendToMinitelOptions& o, bool terminalKeys) {
  std::string hint = "the next page ";
  if (o.pause != pc::kNever) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4g", static_cast<double>(o.pause) / pc::kNanosPerSecond);
    hint += std::string("in ") + seconds + " s or sooner ";
  }
  return hint + (terminalKeys ? "on a key, on the Minitel or here" : "on a key on the Minitel");
}

// Why the Minitel could not be prepared, in words that say what to check.
void SayNotFound(const MinitelLine& line, const SendToMinitelOptions& o) {
  const uint8_t found = line.setup.originalSpeed;
  if (found != kSpeedNeverChanged)
    std::fprintf(stderr, "%s: the Minitel on %s answered at %u bit/s but not at %u bit/s once switched%s\n", kProgram,
                 o.device.c_str(), kSpeedTable[found].bitRate, o.bitRate,
                 o.bitRate == 9600 ? " (a Minitel 1B goes up to 4800)" : "");
  else
    std::fprintf(stderr, "%s: no Minitel answers on %s at any speed (is it on, its cable in its socket?)\n",
                 kProgram, o.device.c_str());
}

bool FindMinitel(MinitelLine& line, uint8_t speedIndex) {
  for (int attempt = 1; attempt <= kDetectAttempts; ++attempt) {
    if (DetectMinitel(line.setup, speedIndex, attempt > 1)) return true;
    if (line.hooks.breakRequested) return false;
  }
  return false;
}

// The line opened on the device and the Minitel found and set to the
// line's speed; false after saying why (nothing when Ctrl-C ended it).
bool PrepareMinitel(MinitelLine& line, const SendToMinitelOptions& o) {
  Settings settings;
  settings.portBase = kDevicePortBase;
  settings.irq = kDeviceIrq;
  if (!OpenMinitelLine(line, settings)) {
    std::fprintf(stderr, "%s: the serial line %s cannot be driven\n", kProgram, o.device.c_str());
    return false;
  }
  line.setup.breakRequested = &line.hooks.breakRequested;
  if (FindMinitel(line, SpeedIndexOf(o.bitRate))) return true;
  if (!line.hooks.breakRequested) SayNotFound(line, o);
  return false;
}

// Every file in turn, a wait between two; the exit status (0, 1 or 3).
int SendFiles(pc::Machine& machine, MinitelLine& line, const DeviceLine& device, const SendToMinitelOptions& o) {
  StdinKeys keys(machine);  // its modes given back however this ends
  if (o.files.size() > 1) keys.Start();
  const std::function<bool()> lineLost = [&device] { return device.Lost(); };
  PageWait wait;
  wait.pause = o.pause;
  wait.terminalKey = keys.active() ? &keys.pressed : nullptr;
  wait.lineLost = lineLost;
  int status = 0;
  bool shownOne = false;
  for (size_t i = 0; i < o.files.size() && !line.hooks.breakRequested; ++i) {
    if (shownOne) {
      Progress(NextPageHint(o, keys.active()));
      const WaitEnd end = WaitForNextPage(line, wait);
      if (end == WaitEnd::Interrupted) break;
      if (end == WaitEnd::LineLost) return kSendNoMinitel;  // the device's loss is named at the end
    }
    const std::string& path = o.files[i];
    std::FILE* f = OpenPage(path);
    if (f == nullptr) {
      CannotRead(path, errno);
      status = kSendFileFailed;
      continue;
    }
    Progress(std::to_string(i + 1) + "/" + std::to_string(o.files.size()) + " " + path);
    const SendOutcome sent = SendPageFile(line, f, lineLost);
    const int readError = errno;
    std::fclose(f);
    shownOne = true;
    if (sent == SendOutcome::ReadFailed) {
      CannotRead(path, readError);
      status = kSendFileFailed;
    } else if (sent == SendOutcome::LineLost) {
      // A device that went away is named at the end; one that stopped taking bytes here.
      if (!device.Lost())
        std::fprintf(stderr, "%s: %s takes no more bytes: the line is lost\n", kProgram, o.device.c_str());
      return kSendNoMinitel;
    }
  }
  return status;
}

}  // namespace

int SendToMinitel(const SendToMinitelOptions& o) {
  // Every file must be there before the line is touched: a typing error
  // should not cost a set-up of the Minitel.
  for (const std::string& path : o.files) {
    std::FILE* f = OpenPage(path);
    if (f == nullptr) {
      CannotRead(path, errno);
      return kSendFileFailed;
    }
    std::fclose(f);
  }

  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  pc::Machine machine(std::move(config));
  DeviceLine device(machine, kProgram, o.device);
  std::string error;
  if (!device.Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    machine.Shutdown();
    return kSendNoMinitel;
  }
  pc::Console console(machine);
  auto line = std::make_unique<MinitelLine>(machine, console);
  console.Init();
  SerialInit(line->serial);
  InstallHooks(machine, console, line->hooks);

  // Ctrl-C, and a polite request to stop, reach the sending as Ctrl-Break:
  // the page is cut, the Minitel's speed put back and the device given back.
  int endingSignal = 0;
  pc::SetEndingGrace(kEndingGraceSeconds);
  machine.host.WatchSignals([&machine, &endingSignal](int signal) {
    if (signal == SIGWINCH) return;
    if (endingSignal == 0) endingSignal = signal;
    machine.Int(pc::kIntCtrlBreak);
  });

  const bool prepared = PrepareMinitel(*line, o);
  int status = prepared ? SendFiles(machine, *line, device, o) : kSendNoMinitel;
  if (prepared && line->setup.originalSpeed != kSpeedNeverChanged && !device.Lost()) {
    // The last page (or what ends a cut one) must reach the Minitel whole
    // before its speed changes under it; a Ctrl-C does not skip this wait,
    // which is bounded.
    MinitelSetup ending = line->setup;
    ending.breakRequested = nullptr;
    WaitOutputDelivered(ending, SpeedIndexOf(o.bitRate));
  }
  CloseMinitelLine(*line);
  line.reset();
  device.Close();
  machine.Shutdown();
  if (endingSignal != 0) status = 128 + endingSignal;
  return status;
}

}  // namespace korvan
