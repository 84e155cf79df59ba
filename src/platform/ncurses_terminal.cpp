// ncursesw back-end: taking the terminal over and giving it back (also from a
// fatal signal), repainting changed cells only, and decoding keys.
#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"
#include "platform/keyboard.h"
#include "platform/keyboard_input.h"
#include "platform/terminal_rescue.h"

namespace pc {
namespace {

constexpr int kNeedColumns = 80;
constexpr int kNeedRows = 25;
// The usual default terminal (xterm, tmux) is 80x24: the screen is shown
// without its top row, which then travels in the terminal's title.
constexpr int kLeastRows = 24;

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void OnFatalSignal(int signal) {
  RescueTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// CGA colour number to curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Perceived brightness of the 16 PC colours, for grey levels.
constexpr int kLuminance[16] = {0, 2, 5, 6, 3, 4, 5, 9, 4, 7, 11, 12, 8, 10, 14, 15};

class NcursesTerminal : public HostTerminal {
 public:
  ~NcursesTerminal() override {
    Release();
    if (screen_) delscreen(screen_);
  }

  bool TakeOver(std::string& error) override {
    if (taken_) return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      error = "korvan: the full screen needs a terminal; standard input and output are not one.";
      return false;
    }
    if (!screen_ && !TerminalTypeUsable(error)) return false;
    if (!FitsOrResize(error)) return false;
    if (!screen_) {
      std::setlocale(LC_ALL, "");
      tcgetattr(STDIN_FILENO, &savedModes_);
      screen_ = newterm(nullptr, stdout, stdin);
      if (!screen_) {
        error = UnusableTermMessage();
        return false;
      }
      set_term(screen_);
      raw();
      noecho();
      nonl();
      // The keypad's transmit mode, so that the keys send what terminfo says;
      // the keys themselves are read by KeyboardInput, never by curses.
      keypad(stdscr, TRUE);
      meta(stdscr, TRUE);
      // Keys waiting must not hold the screen back (they may wait long
      // while the BIOS buffer is full).
      typeahead(-1);
      input_ = std::make_unique<KeyboardInput>(STDIN_FILENO, KeySequencesFromTerminfo(nullptr));
      SetUpColours();
      PrepareEmergencyRestore();
    } else {
      reset_prog_mode();
      refresh();
    }
    utf8_ = HostUsesUtf8();
    ArmTerminalRescue(savedModes_, leaveSequence_);
    for (int s : kFatalSignals) signal(s, OnFatalSignal);
    taken_ = true;
    inputLost_ = false;
    shown_.assign(kNeedColumns * kNeedRows, 0xFFFFFFFF);
    shownCursor_ = -2;
    clearok(curscr, TRUE);
    return true;
  }

  bool IsTakenOver() const override { return taken_; }

  void Present(const ScreenPicture& p) override {
    if (!taken_) return;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    if (rows < kLeastRows || cols < kNeedColumns) {
      ShowTooSmall(rows, cols);
      return;
    }
    // At 24 rows the screen's row 0 goes to the title, the others move up one.
    const int top = rows < kNeedRows ? 1 : 0;
    if (tooSmallShown_ || top != top_) {
      tooSmallShown_ = false;
      top_ = top;
      erase();
      shown_.assign(shown_.size(), 0xFFFFFFFF);
      title_.clear();
    }
    if (top_) ShowTopRowAsTitle(p);
    const uint32_t mono = p.monochrome ? 0x10000 : 0;
    bool changed = false;
    for (int i = top_ * kNeedColumns; i < kNeedColumns * kNeedRows; ++i) {
      const uint32_t cell = p.cells[i] | mono;
      if (shown_[i] == cell) continue;
      shown_[i] = cell;
      changed = true;
      DrawCell(i / kNeedColumns - top_, i % kNeedColumns, static_cast<uint8_t>(p.cells[i]),
               static_cast<uint8_t>(p.cells[i] >> 8), p.monochrome);
    }
    // The machine presents before every sleep: nothing to send when nothing moved.
    const int cursor = p.cursorVisible && p.cursorRow >= top_ && p.cursorRow < kNeedRows &&
                               p.cursorColumn < kNeedColumns
                           ? p.cursorRow * kNeedColumns + p.cursorColumn
                           : -1;
    if (!changed && cursor == shownCursor_) {
      FlushTitle();
      return;
    }
    shownCursor_ = cursor;
    if (cursor >= 0) {
      curs_set(1);
      move(p.cursorRow - top_, p.cursorColumn);
    } else {
      curs_set(0);
    }
    refresh();
    FlushTitle();
  }

  void FlushTitle() {
    if (!titlePending_) return;
    titlePending_ = false;
    // The terminal's own title is pushed on its title stack first (xterm,
    // tmux), to be put back at the end.
    if (!titlePushed_) WriteToTerminal("\033[22;2t");
    titlePushed_ = true;
    WriteToTerminal("\033]2;" + (utf8_ ? Cp437ToUtf8(title_) : Cp437ToHost(title_)) + "\007");
  }

  void Release() override {
    if (!taken_) return;
    taken_ = false;
    DisarmTerminalRescue();
    for (int s : kFatalSignals) signal(s, SIG_DFL);
    curs_set(1);
    endwin();
    fflush(stdout);
    if (titlePushed_) {
      // No stale KORVAN title behind, then the terminal's own one back where
      // the terminal keeps a title stack.
      WriteToTerminal("\033]2;\007\033[23;2t");
      titlePushed_ = false;
    }
    title_.clear();
    PutSizeBack();
  }

  bool InputLost() const override { return inputLost_; }

  int InputFd() const override { return STDIN_FILENO; }

  void PumpInput(Keyboard& keyboard) override {
    if (!taken_ || !input_) return;
    if (!input_->Pump(keyboard, MonotonicNs())) inputLost_ = true;
  }

  void RefillKeyboard(Keyboard& keyboard) override {
    if (input_) input_->Refill(keyboard);
  }

  bool WantsInput() const override { return !input_ || input_->WantsInput(); }

  int64_t PendingInputDeadlineNs() const override {
    if (!input_ || input_->Deadline() == kNever) return -1;
    const int64_t left = input_->Deadline() - MonotonicNs();
    return left > 0 ? left : 0;
  }

  void Bell() override { beep(); }

  void Resized() override {
    if (!taken_) return;
    endwin();
    refresh();
    shown_.assign(shown_.size(), 0xFFFFFFFF);
  }

 private:
  // The screen needs 80x25 while xterm and tmux open at 80x24: ask the
  // terminal to grow (xterm's window operation) to at least what it has, and
  // remember to put the size back. 24 rows will do if it does not obey.
  bool FitsOrResize(std::string& error) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return true;  // size unknown: try
    if (ws.ws_col >= kNeedColumns && ws.ws_row >= kNeedRows) return true;
    const int wantRows = std::max<int>(ws.ws_row, kNeedRows);
    const int wantCols = std::max<int>(ws.ws_col, kNeedColumns);
    WriteToTerminal("\033[8;" + std::to_string(wantRows) + ";" + std::to_string(wantCols) + "t");
    const winsize before = ws;
    for (int i = 0; i < 30; ++i) {
      usleep(10 * 1000);
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) break;
      if (ws.ws_col >= kNeedColumns && ws.ws_row >= kNeedRows) break;
    }
    if (ws.ws_row != before.ws_row || ws.ws_col != before.ws_col) {
      resizedFrom_ = before;
      resized_ = true;
    }
    if (ws.ws_col >= kNeedColumns && ws.ws_row >= kLeastRows) return true;
    error = "korvan: the terminal is " + std::to_string(ws.ws_col) + "x" + std::to_string(ws.ws_row) +
            "; KORVAN needs at least 80 columns and 24 rows. Enlarge the window (in tmux: "
            "resize-window -x 80 -y 25) and start it again.";
    PutSizeBack();
    return false;
  }

  void PutSizeBack() {
    if (!resized_) return;
    resized_ = false;
    WriteToTerminal("\033[8;" + std::to_string(resizedFrom_.ws_row) + ";" + std::to_string(resizedFrom_.ws_col) +
                    "t");
  }

  static void WriteToTerminal(const std::string& bytes) {
    // A terminal that hung up just refuses: nothing more to do then.
    (void)!write(STDOUT_FILENO, bytes.data(), bytes.size());
  }

  static std::string UnusableTermMessage() {
    const char* term = getenv("TERM");
    return std::string("korvan: cannot use the terminal type '") + (term ? term : "") +
           "'; the full screen needs a terminal with cursor addressing (TERM=xterm-256color, screen, "
           "linux...).";
  }

  // A type terminfo does not know, or one without cursor addressing (dumb),
  // cannot show the screen: refused before anything is sent to it.
  static bool TerminalTypeUsable(std::string& error) {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
      error = UnusableTermMessage();
      return false;
    }
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool usable = cup && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!usable) error = UnusableTermMessage();
    return usable;
  }

  // Row 0 (the title, the page indicator, the Minitel's status row) as the
  // terminal's title when the terminal has only 24 rows.
  void ShowTopRowAsTitle(const ScreenPicture& p) {
    std::string cp437;
    for (int c = 0; c < kNeedColumns; ++c) {
      uint8_t ch = static_cast<uint8_t>(p.cells[c]);
      if (ch < 32 || ch == 127) ch = ' ';
      cp437 += static_cast<char>(ch);
    }
    // The row as it reads, its spaces kept ("( page  )"): only the blanks
    // at both ends say nothing in a title bar.
    const size_t first = cp437.find_first_not_of(' ');
    std::string title = first == std::string::npos
                            ? std::string("KORVAN")
                            : cp437.substr(first, cp437.find_last_not_of(' ') + 1 - first);
    if (title == title_) return;
    title_ = title;
    titlePending_ = true;
  }

  void SetUpColours() {
    colour_ = has_colors() && !(getenv("NO_COLOR") && *getenv("NO_COLOR"));
    if (!colour_) return;
    start_color();
    sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 257;
    const int fgCount = sixteen_ ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < fgCount; ++fg) {
        const short f = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
        init_pair(static_cast<short>(1 + fg + bg * fgCount), f, kCursesColour[bg]);
      }
  }

  void PrepareEmergencyRestore() {
    std::string seq;
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
      const char* str = tigetstr(const_cast<char*>(cap));
      if (str && str != reinterpret_cast<char*>(-1)) seq += str;
    }
    seq += "\r\n";
    leaveSequence_ = seq;
  }

  void DrawCell(int row, int col, uint8_t ch, uint8_t attr, bool mono) {
    attr_t a = A_NORMAL;
    short pair = 0;
    bool hidden = false;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    if (mono) {
      // The monochrome adapter: underline, bright, reverse, invisible.
      if ((attr & 0x77) == 0x70) a |= A_REVERSE;
      else if ((attr & 0x77) == 0) hidden = true;
      else if ((attr & 0x07) == 0x01) a |= A_UNDERLINE;
      if (attr & 0x08) a |= A_BOLD;
    } else if (colour_) {
      const int fgCount = sixteen_ ? 16 : 8;
      pair = static_cast<short>(1 + (sixteen_ ? fg : (fg & 7)) + bg * fgCount);
      if (!sixteen_ && (fg & 8)) a |= A_BOLD;
    } else {
      // Grey levels: the brighter of the two colours carries the text.
      const int lf = kLuminance[fg], lb = kLuminance[bg];
      if (lb > lf) a |= A_REVERSE;
      const int text = lb > lf ? lb : lf;
      if (text >= 11) a |= A_BOLD;
      else if (text <= 5) a |= A_DIM;
      if (fg == bg) hidden = true;
    }
    const uint8_t shown = hidden ? ' ' : ch;
    wchar_t wc[2] = {0, 0};
    if (utf8_) {
      wc[0] = shown == 0 ? L' ' : static_cast<wchar_t>(kCp437Glyphs[shown]);
    } else {
      wc[0] = static_cast<unsigned char>(kCp437Ascii[shown]);  // a locale without UTF-8
    }
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(row, col, &cc);
  }

  // Drawn again whenever the size changes: a second shrink shows its own.
  void ShowTooSmall(int rows, int cols) {
    if (!tooSmallShown_ || tooSmallRows_ != rows || tooSmallCols_ != cols) {
      tooSmallShown_ = true;
      tooSmallRows_ = rows;
      tooSmallCols_ = cols;
      erase();
      curs_set(0);
      mvprintw(0, 0, "KORVAN needs 80x24; this terminal is %dx%d. Enlarge it.", cols, rows);
      refresh();
    }
  }

  SCREEN* screen_ = nullptr;
  termios savedModes_{};
  std::string leaveSequence_;
  bool inputLost_ = false;
  bool resized_ = false;
  winsize resizedFrom_{};
  int top_ = 0;  // 1 when the terminal has 24 rows: screen row 0 is the title
  std::string title_;
  bool titlePending_ = false;
  bool titlePushed_ = false;  // the terminal's own title is on its stack
  bool taken_ = false;
  bool colour_ = false;
  bool sixteen_ = false;
  bool utf8_ = true;
  bool tooSmallShown_ = false;
  int tooSmallRows_ = 0, tooSmallCols_ = 0;  // the size the message names
  std::unique_ptr<KeyboardInput> input_;
  std::vector<uint32_t> shown_;
  int shownCursor_ = -2;  // screen offset of the cursor shown, -1 hidden, -2 not yet
};

}  // namespace

std::unique_ptr<HostTerminal> MakeNcursesTerminal() { return std::make_unique<NcursesTerminal>(); }

}  // namespace pc
