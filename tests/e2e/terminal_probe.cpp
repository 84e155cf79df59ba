// A small full-screen program on the virtual PC for the terminal tests: shows
// every BIOS key word it reads; 'q' ends it normally, 'c' crashes it.
// "terminal_probe --block FIFO" blocks in open() of a FIFO once the screen
// is taken, as a program stuck in a system call.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/machine.h"
#include "platform/ncurses_terminal.h"

namespace {
void Show(pc::Machine& m, int row, const std::string& text) {
  for (size_t i = 0; i < text.size() && i < 80; ++i)
    m.video.Cells()[row * 80 + static_cast<int>(i)] = static_cast<uint16_t>(0x0700 | static_cast<uint8_t>(text[i]));
}
}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  pc::MachineConfig config;
  config.clockMode = pc::ClockMode::Host;
  config.terminal = pc::MakeNcursesTerminal();
  config.watchSignals = true;
  pc::Machine m(std::move(config));
  m.SetVideoMode(pc::kModeColour80);
  m.SetCursorShape(0x20, 0);
  Show(m, 0, "PROBE READY \x82\xC9\xCD\xBB");
  if (argc == 3 && std::string(argv[1]) == "--block") {
    Show(m, 1, "BLOCKING");
    for (int i = 0; i < 20; ++i) {  // safe points show the screen
      usleep(20 * 1000);
      m.SetCursorPosition(2, 0);
    }
    (void)!open(argv[2], O_RDONLY);  // no writer ever comes
  }
  for (int row = 1;; ++row) {
    const uint16_t key = m.ReadKey();
    char text[32];
    std::snprintf(text, sizeof text, "#%d KEY %04X", row, key);
    Show(m, 1 + (row - 1) % 24, text);
    if ((key & 0xFF) == 'q') break;
    if ((key & 0xFF) == 'c') std::abort();
  }
  m.Terminate(0);
}
