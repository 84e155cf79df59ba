// Opening and closing zumak's Minitel line, and the page file.
#include "zumak_cli/zumak_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "settings/load_settings.h"
#include "settings/messages.h"

namespace zumak {

namespace {

// Attempts at finding the Minitel: one with the normal time-outs, then one
// with the long ones, as a user pressing "Reprise" would get in the end.
constexpr int kDetectAttempts = 2;

bool FindMinitel(ZumakLine& line) {
  if (line.settings.ignoreLocalMinitel) return true;
  for (int attempt = 1; attempt <= kDetectAttempts; ++attempt) {
    if (korvan::DetectMinitel(line.minitel.setup, korvan::WantedSpeedIndex(line.settings.lineBitRate),
                              line.settings.slowInit || attempt > 1))
      return true;
    if (line.minitel.hooks.breakRequested) return false;
  }
  return false;
}

}  // namespace

bool OpenZumakLine(ZumakLine& line, const std::vector<ShortString>& korvanWords) {
  pc::Machine& m = line.machine;
  korvan::MinitelLine& minitel = line.minitel;
  line.console.Init();
  korvan::SerialInit(minitel.serial);
  // COM1 as 'korvan /COM1' takes it, unless the configuration says otherwise.
  line.settings.portBase = m.memory.ReadWord(pc::bda::kSegment, pc::bda::kComBase);
  line.settings.irq = 4;
  if (!korvan::LoadSettings(m, line.settings, korvanWords)) {
    line.optionRefused = true;
    return false;
  }
  if (!korvan::CheckPort(m, line.settings)) {
    std::fprintf(stderr, "zumak: no serial port: the words given with --option leave none (see zumak --help)\n");
    return false;
  }
  korvan::InstallHooks(m, line.console, minitel.hooks);
  if (!korvan::AllocatePageBuffers(m, line.settings, minitel.buffers)) {
    std::fprintf(stderr, "zumak: no memory for the Minitel page\n");
    return false;
  }
  const korvan::Settings& s = line.settings;
  if (!korvan::OpenMinitelLine(minitel, s)) {
    std::fprintf(stderr, "zumak: the Minitel line (port %03Xh, IRQ %u) cannot be opened\n", s.portBase, s.irq);
    return false;
  }
  // Ctrl-C ends the search at once; the speed is still put back at the close.
  minitel.setup.breakRequested = &minitel.hooks.breakRequested;
  if (!FindMinitel(line)) {
    if (minitel.hooks.breakRequested)
      std::fprintf(stderr, "zumak: interrupted while looking for the Minitel (port %03Xh)\n", s.portBase);
    else  // KORVAN's own words for it, in the host's encoding
      std::fprintf(stderr, "zumak: %s (port %03Xh)\n",
                   pc::Cp437ToHost(korvan::NotReadyText(minitel.setup, korvan::WantedSpeedIndex(s.lineBitRate)).view())
                       .c_str(),
                   s.portBase);
    return false;
  }
  korvan::InitPage(minitel, s);
  minitel.terminal.display = false;
  korvan::FeedOpeningBytes(minitel);
  return true;
}

void CloseZumakLine(ZumakLine& line) { korvan::CloseMinitelLine(line.minitel); }

namespace {

bool WriteAll(int fd, const korvan::VideotexTerminal& terminal, korvan::PageTextForm form) {
  for (uint8_t row = korvan::kPageFileFirstRow; row <= korvan::kPageFileLastRow; ++row) {
    const ShortString line = korvan::PageFileLine(terminal, row, form);
    size_t done = 0;
    while (done < line.Length()) {
      const ssize_t n = write(fd, line.data() + done, line.Length() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      done += static_cast<size_t>(n);
    }
  }
  return true;
}

// A device or a pipe named as the page file (/dev/stdout) is written as it is.
bool IsSpecialFile(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

bool SavePageFile(const korvan::VideotexTerminal& terminal, const std::string& path, korvan::PageTextForm form,
                  std::string& reason) {
  if (IsSpecialFile(path)) {
    // A pipe nobody reads is refused at once (ENXIO) instead of waiting.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = fd >= 0 && WriteAll(fd, terminal, form);
    if (!ok) reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    return ok;
  }
  // The new page goes to a file of its own beside the target first: a kill
  // or a full disk half-way leaves the old page as it was.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, terminal, form);
  if (!ok) reason = std::strerror(errno);
  // mkstemp makes the file private: a page file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  if (ok && fchmod(fd, 0666 & ~mask) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && fsync(fd) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace zumak
