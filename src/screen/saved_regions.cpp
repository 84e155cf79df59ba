// The stack of saved screen regions, records and cells from the DOS heap.
#include <new>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {

void TextScreen::SaveRegion(ScreenRect rect) {
  pc::DosHeap& heap = machine_.dos.heap;
  void* block = heap.Allocate(sizeof(SavedRegion));
  uint16_t* cells = nullptr;
  ClipRect(rect);
  if (block) {
    cells = static_cast<uint16_t*>(heap.Allocate(static_cast<uint32_t>(rect.width) * rect.height * 2));
    if (!cells) {
      heap.Free(block);
      block = nullptr;
    }
  }
  if (!block) {
    // Keep saves and restores paired: the restore of this save pops nothing.
    if (state_.last)
      ++state_.last->failedSaves;
    else
      ++state_.failedSavesBelow;
    return;
  }
  auto* region = new (block) SavedRegion;
  region->rect = rect;
  region->cells = cells;
  for (int r = 0; r < rect.height; ++r)
    ReadCells(cells + r * rect.width, rect.column, static_cast<uint8_t>(rect.row + r), rect.width);
  region->previous = state_.last;
  if (state_.last)
    state_.last->next = region;
  else
    state_.first = region;
  state_.last = region;
}

bool TextScreen::PopRegion(SavedRegion*& region) {
  region = state_.last;
  if (region && region->failedSaves > 0) {
    --region->failedSaves;
    region = nullptr;
    return false;
  }
  if (!region) {
    if (state_.failedSavesBelow > 0) --state_.failedSavesBelow;
    return false;
  }
  state_.last = region->previous;
  if (state_.last)
    state_.last->next = nullptr;
  else
    state_.first = nullptr;
  return true;
}

void TextScreen::FreeRegion(SavedRegion* region) {
  machine_.dos.heap.Free(region->cells);
  region->~SavedRegion();
  machine_.dos.heap.Free(region);
}

void TextScreen::RestoreRegion() {
  SavedRegion* region;
  if (!PopRegion(region)) return;
  const ScreenRect& rect = region->rect;
  for (int r = 0; r < rect.height; ++r)
    WriteCells(region->cells + r * rect.width, rect.column, static_cast<uint8_t>(rect.row + r), rect.width);
  FreeRegion(region);
}

void TextScreen::DiscardRegion() {
  SavedRegion* region;
  if (PopRegion(region)) FreeRegion(region);
}

void TextScreen::DiscardAll() {
  while (SavedRegion* region = state_.last) {
    state_.last = region->previous;
    FreeRegion(region);
  }
  state_.first = nullptr;
}

int TextScreen::SavedCount() const {
  int n = 0;
  for (const SavedRegion* r = state_.first; r; r = r->next) ++n;
  return n;
}

}  // namespace korvan
