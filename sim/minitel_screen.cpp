// The terminal taken over for the Minitel's screen and keyboard.
#include "sim/minitel_screen.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437_ascii.h"
#include "platform/machine.h"
#include "platform/terminal_rescue.h"
#include "sim/pty_server.h"

namespace sim {
namespace {

// Alternate screen, cursor hidden; and back: attributes off, cursor shown,
// main screen.
constexpr const char* kEnter = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr const char* kLeave = "\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void OnFatalSignal(int signal) {
  pc::RescueTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

constexpr int kConnectionMarkColumn = 38;

// The same line in shorter and shorter forms, the first that fits is used.
constexpr const char* kHelpForms[] = {
    ("F1 Envoi  F2 Retour  F3 R\u00e9p\u00e9tition  F4 Guide  F5 Annulation  F6 Sommaire  "
     "F7 Correction  F8 Suite  F9 Connexion/Fin  Shift-F9 Maj+Connexion/Fin"),
    "F1 Envoi F2 Retour F3 R\u00e9p\u00e9t F4 Guide F5 Annul F6 Sommaire F7 Correc F8 Suite F9 Cnx/Fin S-F9 Maj+Cnx",
    "F1 Env F2 Ret F3 R\u00e9p F4 Gui F5 Ann F6 Som F7 Cor F8 Sui F9 Cnx",
    "F1-9:Env Ret R\u00e9p Gui Ann Som Cor Sui Cnx",
};

int Width(const std::string& utf8) {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string HelpLine(int columns, const std::string& ptyPath) {
  std::string line;
  for (const char* form : kHelpForms) {
    line = form;
    if (Width(line) <= columns) break;
  }
  if (Width(line) > columns) line.clear();
  for (const std::string& extra : {"  " + ptyPath, std::string("  Ctrl-C quitte")})
    if (Width(line) + Width(extra) <= columns) line += extra;
  return line;
}

std::vector<std::string> TooSmallLines(int columns, int rows) {
  const std::string text = "The terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
                           ": the Minitel's screen needs 40x26. Make it larger, or Ctrl-C to quit.";
  std::vector<std::string> lines;
  if (columns <= 0) return lines;
  const size_t width = static_cast<size_t>(columns);
  std::string line;
  size_t at = 0;
  while (at < text.size() && static_cast<int>(lines.size()) < rows) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // A word wider than the terminal is cut across lines.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (static_cast<int>(lines.size()) > rows) lines.resize(static_cast<size_t>(rows < 0 ? 0 : rows));
  return lines;
}

MinitelScreen::MinitelScreen(pc::Machine& machine, PtyServer& server, const korvan::ColourOptions& options)
    : machine_(machine), server_(server), options_(options), repaint_(options) {}

MinitelScreen::~MinitelScreen() { Stop(); }

bool MinitelScreen::Start(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "--screen needs a terminal on standard input and output";
    return false;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < kScreenColumns || size.ws_row < kScreenRows) {
    error = "the terminal is " + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) +
            ": the Minitel's screen needs 40x26 (40x25 without the line naming the keys)";
    return false;
  }
  columns_ = size.ws_col;
  rows_ = size.ws_row;
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  // Raw, no echo, no signals from keys (Ctrl-C is read as a key and ends the
  // program in order); reads return at once with what is there.
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // The keys as this terminal's terminfo entry names them, in the keypad's
  // transmit mode that entry describes.
  pc::KeySequences keys = pc::KeySequencesFromTerminfo(nullptr);
  keypadTransmit_ = keys.keypadTransmit;
  keypadLocal_ = keys.keypadLocal;
  keyboard_ = MinitelKeyboard(std::move(keys));
  pc::ArmTerminalRescue(saved_, keypadLocal_ + kLeave + "\r\n");
  for (int s : kFatalSignals) ::signal(s, OnFatalSignal);
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    pc::DisarmTerminalRescue();
    error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  taken_ = true;
  Write(kEnter + keypadTransmit_);
  repaint_.Invalidate();
  server_.minitel().shown = [this](uint8_t value) { OnShown(value); };
  server_.minitel().connectionChanged = [this] { ScheduleRepaint(); };
  machine_.resized = [this] { OnResized(); };
  machine_.host.Watch(STDIN_FILENO, [this] { OnReadable(); });
  Repaint();
  return true;
}

void MinitelScreen::Stop() {
  machine_.clock.Cancel(repaintEvent_);
  repaintEvent_ = 0;
  machine_.clock.Cancel(keyEvent_);
  keyEvent_ = 0;
  if (!taken_) return;
  taken_ = false;
  server_.minitel().shown = nullptr;
  server_.minitel().connectionChanged = nullptr;
  machine_.resized = nullptr;
  machine_.host.Unwatch(STDIN_FILENO);
  Write(keypadLocal_ + kLeave);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  pc::DisarmTerminalRescue();
  for (int s : kFatalSignals) ::signal(s, SIG_DFL);
}

void MinitelScreen::OnShown(uint8_t value) {
  page_.Show(value, server_.minitel().ScrollMode());
  ScheduleRepaint();
}

void MinitelScreen::ScheduleRepaint() {
  // One frame for the bytes of a pass, not one per byte.
  if (repaintEvent_ == 0)
    repaintEvent_ = machine_.clock.ScheduleAfter(0, [this] {
      repaintEvent_ = 0;
      Repaint();
    });
}

void MinitelScreen::OnResized() {
  if (!taken_) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  columns_ = size.ws_col;
  rows_ = size.ws_row;
  // Whatever the terminal kept of the old picture is not trusted.
  repaint_.Invalidate();
  if (Fits()) {
    Repaint();
    return;
  }
  std::string out = "\x1b[0m\x1b[2J";
  int row = 1;
  for (const std::string& line : TooSmallLines(columns_, rows_))
    out += "\x1b[" + std::to_string(row++) + ";1H" + line;
  Write(out);
}

void MinitelScreen::Repaint() {
  if (!taken_ || !Fits()) return;  // the page comes back whole once it fits
  std::string out = repaint_.Frame(page_.terminal(), 1);
  // The Minitel's connection mark at the end of its status row, over the
  // page's cell there: C while connected, F (fin) otherwise.
  out += std::string("\x1b[1;") + std::to_string(kConnectionMarkColumn + 1) + "H\x1b[0;7m" +
         (server_.minitel().Connected() ? "C" : "F") + "\x1b[0m";
  if (rows_ > kScreenRows) {
    const std::string help = HelpLine(columns_, server_.SlavePath());
    out += "\x1b[" + std::to_string(kScreenRows + 1) + ";1H\x1b[0;7m" + (options_.utf8 ? help : pc::Utf8ToAscii(help)) +
           "\x1b[0m\x1b[K";
  }
  Write(out);
}

void MinitelScreen::OnReadable() {
  char buffer[256];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    machine_.Terminate(0);  // the terminal has gone
  }
  std::string keys;
  const bool going = keyboard_.Feed(std::string_view(buffer, static_cast<size_t>(n)), machine_.clock.Now(), keys);
  Pressed(keys, going);
  // A sequence begun is decided once its wait is over, if nothing came meanwhile.
  machine_.clock.Cancel(keyEvent_);
  keyEvent_ = 0;
  if (keyboard_.Deadline() != pc::kNever)
    keyEvent_ = machine_.clock.ScheduleAt(keyboard_.Deadline(), [this] {
      keyEvent_ = 0;
      std::string late;
      const bool on = keyboard_.Expire(machine_.clock.Now(), late);
      Pressed(late, on);
    });
}

void MinitelScreen::Pressed(const std::string& keys, bool going) {
  if (!keys.empty()) server_.PressKeys(keys);
  if (!going) machine_.Terminate(0);
}

void MinitelScreen::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that has gone takes nothing more
    done += static_cast<size_t>(n);
  }
}

}  // namespace sim
