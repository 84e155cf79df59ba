// Fuzz target: arbitrary sequences of toolkit operations with arbitrary
// positions and sizes, on a small DOS heap so that saves fail too. Nothing
// may touch memory outside the screen, and every saved region's memory is
// given back at the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "screen/text_screen.h"

using namespace korvan;

namespace {
void Check(bool ok, int line) {
  if (!ok) {
    std::fprintf(stderr, "toolkit invariant broken at line %d\n", line);
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::Machine* machine = new pc::Machine;
  // The word right after each video memory must never change.
  const uint16_t guardOffset = 80 * 25 * 2;
  machine->memory.WriteWord(0xB800, guardOffset, 0xA55A);
  machine->memory.WriteWord(0xB000, guardOffset, 0xA55A);
  machine->dos.heap.SetBudget(4096);
  TextScreen screen(*machine);
  screen.ToolkitInit();
  size_t i = 0;
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  screen.InitVideo(next() % 3, next() & 1);
  while (i < size) {
    const uint8_t op = next() % 12;
    const ScreenRect r{next(), next(), next(), next()};
    const uint8_t a = next(), b = next();
    uint16_t cells[256];
    switch (op) {
      case 0: screen.PutCell(a, r.column, r.row, b); break;
      case 1: screen.PutString(ShortString(std::string(r.width, static_cast<char>(a))), r.column, r.row, b); break;
      case 2: screen.ReadCells(cells, r.column, r.row, r.width); break;
      case 3: std::memset(cells, a, sizeof cells); screen.WriteCells(cells, r.column, r.row, r.width); break;
      case 4: screen.FillRect(r, a, b); break;
      case 5: screen.DrawFrame(r, kDoubleFrame, b); break;
      case 6: screen.SetRectAttr(r, b); break;
      case 7: screen.ScrollUp(r, a, b); break;
      case 8: screen.ScrollDown(r, a, b); break;
      case 9: screen.SaveRegion(r); break;
      case 10: (a & 1) ? screen.RestoreRegion() : screen.DiscardRegion(); break;
      case 11: screen.SetCursor(r.column, r.row); break;
    }
    Check(machine->memory.ReadWord(0xB800, guardOffset) == 0xA55A, __LINE__);
    Check(machine->memory.ReadWord(0xB000, guardOffset) == 0xA55A, __LINE__);
    Check(machine->video.CursorColumn() < 80 && machine->video.CursorRow() < 25, __LINE__);
  }
  screen.DoneVideo();
  Check(machine->dos.heap.Used() == 0, __LINE__);
  return 0;
}
