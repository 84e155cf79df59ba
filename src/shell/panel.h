// The status panel on the left half of the screen: its fixed drawing, the
// scrolling log where scripts print, the page/roll indicator, and the named
// regions the session recolours.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "screen/screen_types.h"
#include "videotex/page_model.h"

namespace korvan {

class TextScreen;

// The panel's regions that change after it is drawn.
namespace panel {
constexpr ScreenRect kLogArea{1, 4, 38, 9};         // PRINT output and error reports
constexpr ScreenRect kModeIndicator{30, 0, 9, 1};   // "( page  )" or "(rouleau)"
constexpr ScreenRect kLineCounter{14, 14, 4, 1};    // inside "Automate: (L.----)"
constexpr ScreenRect kScriptLabel{4, 16, 15, 1};    // "Executer", lit while a script runs
constexpr ScreenRect kPauseLabel{23, 21, 16, 1};    // "Pause/Reprise", lit while paused
}  // namespace panel

// The panel's changing state: where the next log character goes (kept across
// scripts) and what the page/roll indicator shows.
struct Panel {
  TextScreen& screen;
  uint8_t logColumn = 0;  // 0..kLogArea.width - 1
  uint8_t logRow = 0;     // 0..kLogArea.height - 1
  uint8_t shownPageMode = 1;  // 1 page, 0 roll
};

// Everything but the changing fields; the labels plain.
void DrawPanel(TextScreen& screen);
// One line of the log: wrapped at its width, the area scrolled when full.
void PanelPrint(Panel& panel, const ShortString& text);
void ShowPageMode(Panel& panel);
void ShowRollMode(Panel& panel);
// Follows the terminal's page mode; nothing is written while they agree.
void UpdateModeIndicator(Panel& panel, const VideotexTerminal& terminal);
// Every byte of the text through the decoder, its events not looked at.
void FeedString(VideotexTerminal& terminal, const ShortString& text);

}  // namespace korvan
