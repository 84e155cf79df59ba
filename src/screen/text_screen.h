// The text screen toolkit: cells written straight into text-mode video memory,
// clipped rectangles, frames, BIOS scrolling, cursor and mode, and the stack of
// saved screen regions that lets a box be drawn over anything and removed.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "screen/screen_types.h"

namespace pc {
class Machine;
}

namespace korvan {

constexpr uint8_t kDisplayMonochrome = 1;
constexpr uint8_t kDisplayColour = 2;

// One saved rectangle; record and cells come from the DOS heap.
struct SavedRegion {
  ScreenRect rect;               // as clipped when saved
  uint16_t* cells = nullptr;     // width x height words, top row first
  SavedRegion* next = nullptr;   // the newer record
  SavedRegion* previous = nullptr;
  // Saves that failed for lack of memory while this record was the newest:
  // the restores paired with them pop nothing, so every restore undoes its
  // own save.
  uint32_t failedSaves = 0;
};

struct VideoState {
  uint8_t startMode = 0;     // the BIOS mode found by InitVideo, put back by DoneVideo
  uint8_t displayKind = 0;   // 1 monochrome, 2 colour; 0 before InitVideo
  bool retraceWait = false;  // wait for the horizontal retrace before each access
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint16_t segment = 0xB800;  // video memory: B000:0 or B800:0
  uint16_t offset = 0;
  SavedRegion* first = nullptr;  // oldest
  SavedRegion* last = nullptr;   // newest
  // Failed saves made while the stack was empty (see SavedRegion::failedSaves).
  uint32_t failedSavesBelow = 0;
  bool ready = false;  // InitVideo ran: drawing is allowed
};

class TextScreen {
 public:
  explicit TextScreen(pc::Machine& machine) : machine_(machine) {}
  ~TextScreen();  // gives the saved regions' memory back
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  // Empties the saved-region list; run once at program start.
  void ToolkitInit();
  // Display kind 0 finds out from the equipment word, 1 monochrome, any other
  // colour. Sets mode 7 or 3; returns the kind chosen.
  uint8_t InitVideo(uint8_t displayKind, bool retraceWait);
  // Discards every saved region without drawing it, then sets the start mode.
  void DoneVideo();

  static void ClipPoint(uint8_t& column, uint8_t& row);
  static void ClipRect(ScreenRect& rect);

  // Inline: the page is painted cell by cell as it arrives. Straight into
  // video memory when no retrace wait is needed.
  void PutCell(uint8_t character, uint8_t column, uint8_t row, uint8_t attribute) {
    if (direct_ != nullptr && column < state_.columns && row < state_.rows) {
      uint8_t* cell = direct_ + 2 * (row * state_.columns + column);
      cell[0] = character;
      cell[1] = attribute;
      return;
    }
    PutCellWaiting(character, column, row, attribute);
  }
  // `count` copies of one cell from the given cell along its row; those past
  // the right edge are left out.
  void PutCells(uint8_t character, uint8_t column, uint8_t row, uint8_t count, uint8_t attribute);
  void PutString(const ShortString& text, uint8_t column, uint8_t row, uint8_t attribute);
  // count cells from the given cell into memory, and back; cut at the right edge.
  void ReadCells(uint16_t* destination, uint8_t column, uint8_t row, uint8_t count);
  void WriteCells(const uint16_t* source, uint8_t column, uint8_t row, uint8_t count);

  void FillRect(ScreenRect rect, uint8_t character, uint8_t attribute);
  void ClearRect(ScreenRect rect, uint8_t attribute);
  void DrawFrame(ScreenRect rect, const FrameStyle& style, uint8_t attribute);
  void SetRectAttr(ScreenRect rect, uint8_t attribute);
  // BIOS scrolling of the clipped rectangle; 0 lines blanks it.
  void ScrollUp(ScreenRect rect, uint8_t lines, uint8_t attribute);
  void ScrollDown(ScreenRect rect, uint8_t lines, uint8_t attribute);

  void SetCursor(uint8_t column, uint8_t row);
  uint8_t GetVideoMode();
  void SetVideoMode(uint8_t mode);

  // Pushes a copy of the clipped rectangle. When memory runs out nothing is
  // saved, and the paired RestoreRegion or DiscardRegion then does nothing.
  void SaveRegion(ScreenRect rect);
  // Pops the newest saved rectangle back onto the screen; nothing when none.
  void RestoreRegion();
  // Pops the newest saved rectangle without drawing it.
  void DiscardRegion();
  // Saved regions on the stack (failed saves not counted).
  int SavedCount() const;

  const VideoState& state() const { return state_; }
  pc::Machine& machine() { return machine_; }

 private:
  void WaitRetrace();
  void PutCellWaiting(uint8_t character, uint8_t column, uint8_t row, uint8_t attribute);
  // Where video memory starts while cells may be written straight into it
  // (ready, no retrace wait, the whole screen inside its segment); else none.
  void UpdateDirect();
  uint16_t ReadWord(unsigned index);
  void WriteWord(unsigned index, uint16_t cell);
  // Pops the newest save; true when a region was popped (false for a save
  // that had failed, or none at all).
  bool PopRegion(SavedRegion*& region);
  void FreeRegion(SavedRegion* region);
  void DiscardAll();

  pc::Machine& machine_;
  VideoState state_;
  uint8_t* direct_ = nullptr;
};

}  // namespace korvan
