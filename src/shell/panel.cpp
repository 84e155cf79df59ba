// Drawing the status panel, its log and its page/roll indicator.
#include "shell/panel.h"

#include "screen/text_screen.h"
#include "videotex/decoder.h"

namespace korvan {
namespace {

constexpr uint8_t kHorizontal = 0xC4;
constexpr uint8_t kVertical = 0xB3;
constexpr uint8_t kLeftJunction = 0xC7;
constexpr uint8_t kRightJunction = 0xB6;
constexpr ScreenRect kFrame{0, 1, 40, 24};
constexpr uint8_t kInside = 38;  // the frame's interior, columns 1 to 38

// Row 14 to 21 of the panel, each exactly the frame's interior wide. The
// right-hand column of the menu starts after the vertical bar at column 19.
constexpr const char* kMenuRows[] = {
    "Automate: (L.----)\xB3" "Emulation:         ",
    "",  // the line under it, drawn apart
    "F1 Executer       \xB3" "F5 Imprimer        ",
    "F2 Arr\x88ter/Quitter\xB3" "F6 Sauver          ",
    "F3 Informations   \xB3" "F7 Ajouter         ",
    "                  \xB3                   ",
    "                  \xB3                   ",
    "                  \xB3" "F0 Pause/Reprise   ",
};
constexpr uint8_t kMenuTop = 14;

struct KeyName {
  const char* text;
  uint8_t column;
  uint8_t row;
};
constexpr KeyName kKeyNames[] = {
    {"F1", 1, 16}, {"F2", 1, 17}, {"F3", 1, 18}, {"F5", 20, 16}, {"F6", 20, 17}, {"F7", 20, 18}, {"F0", 20, 21},
};

void HorizontalLine(TextScreen& screen, uint8_t row) {
  screen.FillRect(ScreenRect{1, row, kInside, 1}, kHorizontal, kColors.normal);
}

// Starts a new log line, scrolling the area when the last row is passed.
void NewLogLine(Panel& p) {
  p.logColumn = 0;
  if (++p.logRow < panel::kLogArea.height) return;
  p.logRow = panel::kLogArea.height - 1;
  p.screen.ScrollUp(panel::kLogArea, 1, kColors.bright);
}

}  // namespace

void DrawPanel(TextScreen& screen) {
  screen.PutString("K O R V A N", 1, 0, kColors.normal);
  screen.DrawFrame(kFrame, kDoubleFrame, kColors.normal);
  screen.PutString("Suivi des op\x82rations:", 1, 2, kColors.normal);
  HorizontalLine(screen, 3);
  screen.PutCell(kLeftJunction, 0, 13, kColors.normal);
  HorizontalLine(screen, 13);
  screen.PutCell(kRightJunction, kFrame.width - 1, 13, kColors.normal);
  for (uint8_t i = 0; i < sizeof kMenuRows / sizeof kMenuRows[0]; ++i)
    screen.PutString(kMenuRows[i], 1, static_cast<uint8_t>(kMenuTop + i), kColors.normal);
  // The line between the counter and the menu, crossed by the menu's bar.
  HorizontalLine(screen, kMenuTop + 1);
  screen.PutCell(kVertical, 19, kMenuTop + 1, kColors.normal);
  for (const KeyName& k : kKeyNames) screen.PutString(k.text, k.column, k.row, kColors.highlight);
  HorizontalLine(screen, 22);
}

void PanelPrint(Panel& p, const ShortString& text) {
  const ScreenRect& area = panel::kLogArea;
  for (const char c : text.view()) {
    p.screen.PutCell(static_cast<uint8_t>(c), static_cast<uint8_t>(area.column + p.logColumn), static_cast<uint8_t>(area.row + p.logRow),
                     kColors.bright);
    if (++p.logColumn == area.width) NewLogLine(p);
  }
  // The end of the text starts a line of its own, so a text that filled its
  // last row exactly is followed by an empty one.
  NewLogLine(p);
}

void ShowPageMode(Panel& p) {
  p.screen.PutString("( page  )", panel::kModeIndicator.column, panel::kModeIndicator.row, kColors.normal);
  p.shownPageMode = 1;
}

void ShowRollMode(Panel& p) {
  p.screen.PutString("(rouleau)", panel::kModeIndicator.column, panel::kModeIndicator.row, kColors.normal);
  p.shownPageMode = 0;
}

void UpdateModeIndicator(Panel& p, const VideotexTerminal& terminal) {
  if ((terminal.pageMode ? 1 : 0) == p.shownPageMode) return;
  if (terminal.pageMode)
    ShowPageMode(p);
  else
    ShowRollMode(p);
}

void FeedString(VideotexTerminal& terminal, const ShortString& text) {
  for (const char c : text.view()) FeedByte(terminal, static_cast<uint8_t>(c));
}

}  // namespace korvan
