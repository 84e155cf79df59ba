// Opening and closing zumak's Minitel line, and the page file.
#include "zumak_cli/zumak_line.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "shell/link.h"
#include "shell/load_settings.h"
#include "shell/messages.h"
#include "videotex/decoder.h"
#include "videotex/page_text.h"
#include "videotex/videotex_codes.h"

namespace zumak {

namespace {

// Attempts at finding the Minitel: one with the normal time-outs, then one
// with the long ones, as a user pressing "Reprise" would get in the end.
constexpr int kDetectAttempts = 2;

// What KORVAN feeds its terminal at the start: the cursor to row 0, that row
// erased, the page cleared.
constexpr uint8_t kStartBytes[] = {korvan::vdt::kUs, 0x40, 0x41, korvan::vdt::kCan, korvan::vdt::kFf};

void StartTerminal(ZumakLine& line) {
  korvan::VideotexTerminal& t = line.terminal;
  korvan::InitTerminal(t, line.buffers.page, line.buffers.drcs);
  t.display = false;
  t.insertCharsEnabled = line.settings.emulateRtic;
  t.insertionQuirk = line.settings.emulateInsertBug;
  t.underlineQuirk = line.settings.emulateUnderlineBug;
  t.insertMode = false;
  t.pageMode = true;
  for (uint8_t b : kStartBytes) korvan::FeedByte(t, b);
  line.link.autoRollPage = line.settings.autoRollPage;
}

bool FindMinitel(ZumakLine& line) {
  if (line.settings.ignoreLocalMinitel) return true;
  for (int attempt = 1; attempt <= kDetectAttempts; ++attempt)
    if (korvan::DetectMinitel(*line.setup, korvan::kSpeed1200, line.settings.slowInit || attempt > 1)) return true;
  return false;
}

}  // namespace

ZumakLine::ZumakLine(pc::Machine& m) : machine(m), console(m), serial(m) {}

ZumakLine::~ZumakLine() { CloseZumakLine(*this); }

bool OpenZumakLine(ZumakLine& line, const std::vector<ShortString>& korvanWords) {
  pc::Machine& m = line.machine;
  line.console.Init();
  korvan::SerialInit(line.serial);
  // COM1 as 'korvan /COM1' takes it, unless the configuration says otherwise.
  line.settings.portBase = m.memory.ReadWord(pc::bda::kSegment, pc::bda::kComBase);
  line.settings.irq = 4;
  if (!korvan::LoadSettings(m, line.settings, korvanWords)) return false;
  if (!korvan::CheckPort(m, line.settings)) return false;
  korvan::InstallHooks(m, line.console, line.hooks);
  if (!korvan::AllocatePageBuffers(m, line.settings, line.buffers)) {
    std::fprintf(stderr, "zumak: no memory for the Minitel page\n");
    return false;
  }
  const korvan::Settings& s = line.settings;
  if (!korvan::LinkOpen(line.serial, s.portBase, s.irq, korvan::kLinkDivisor1200, korvan::kLinkLineControl7E1,
                        s.rxBufferSize, s.txBufferSize, line.port)) {
    std::fprintf(stderr, "zumak: the Minitel line (port %03Xh, IRQ %u) cannot be opened\n", s.portBase, s.irq);
    return false;
  }
  line.setup = std::make_unique<korvan::MinitelSetup>(
      korvan::MinitelSetup{line.serial, line.port, line.console, [&line] { return korvan::ReadTicks(line.hooks); }});
  if (!FindMinitel(line)) {
    // KORVAN's own words for it, in the host's encoding.
    std::fprintf(stderr, "zumak: %s (port %03Xh)\n", pc::Cp437ToHost("Minitel local non pr\x88t").c_str(), s.portBase);
    return false;
  }
  StartTerminal(line);
  return true;
}

void CloseZumakLine(ZumakLine& line) {
  if (line.setup) {
    korvan::RestoreMinitelSpeed(*line.setup);
    korvan::LinkClose(line.serial, line.port);
    line.setup.reset();
  }
  korvan::ExitHook(line.hooks);
  korvan::FreePageBuffers(line.machine, line.buffers);
}

bool SavePageFile(const korvan::VideotexTerminal& terminal, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  for (uint8_t row = 1; row <= 24; ++row) {
    const ShortString text = korvan::PageLineText(terminal, row);
    ok = ok && std::fwrite(text.data(), 1, text.Length(), f) == text.Length() && std::fputs("\r\n", f) >= 0;
  }
  return std::fclose(f) == 0 && ok;
}

}  // namespace zumak
