// What the decoder's files share: the handlers of each state and the cursor
// and writing operations they use.
#pragma once

#include <cstdint>

#include "videotex/charsets.h"
#include "videotex/page_model.h"
#include "videotex/painter.h"

namespace korvan {

// Cursor and status row (decoder.cpp).
void CursorLeft(VideotexTerminal& t);
void CursorRight(VideotexTerminal& t);
void CursorDown(VideotexTerminal& t);
void CursorUp(VideotexTerminal& t);
void ScrollUpOnce(VideotexTerminal& t);
void ScrollDownOnce(VideotexTerminal& t);
void Home(VideotexTerminal& t);
void LeaveStatusRow(VideotexTerminal& t);
void EnterStatusRow(VideotexTerminal& t);
void PaintMark(VideotexTerminal& t);

// Writing characters (decoder_text.cpp).
// The short paths for normal-size characters, repetitions and clears to the row end;
// a test turns them off to check they give what the general paths give.
extern bool gDecoderShortPaths;
void PutChar(VideotexTerminal& t, uint8_t character, bool g2);
void RepeatLast(VideotexTerminal& t, uint8_t count);
void ClearToEndOfRow(VideotexTerminal& t);

// The rest of PutPlainChar when the cell right of the one written takes other
// serial attributes from it.
void PropagateAndPaint(VideotexTerminal& t, uint8_t column, uint8_t row, uint8_t character,
                       uint16_t attributes);

// The short path of a printable byte in ground state, inline in FeedByte: a
// character with no double size, out of insert mode, left of the last column
// (so the cursor only moves along its row). What PutChar does, without its
// tests for sizes and row ends; false when it does not apply.
inline bool PutPlainChar(VideotexTerminal& t, uint8_t character) {
  uint16_t attributes = t.attributes;
  const uint8_t column = t.cursorColumn;
  if (!gDecoderShortPaths || (attributes & attr::kSize) != 0 || t.insertMode ||
      column >= kPageColumns - 1)
    return false;
  const uint8_t row = t.cursorRow;
  PageCell* cells = t.page->cells[row];
  if ((attributes & attr::kMosaic) ? !t.g1Standard : !t.g0Standard) attributes |= attr::kDrcs;
  const uint8_t stored = MapCharForSet(character, attributes);
  uint16_t pending = t.pending;
  const uint16_t left = column == 0 ? BlankCell.attributes : uint16_t{cells[column - 1].attributes};
  ResolveSerialAttributes(row, stored, attributes, pending, left, true);
  cells[column].character = stored;
  cells[column].attributes = attributes;
  // No size before or after: the attributes to come stay as they were.
  t.cursorColumn = static_cast<uint8_t>(column + 1);
  t.lastCharacter = character;
  t.lastWasG2 = false;
  t.pending = pending;
  // The calls come last, so the path keeps nothing across them.
  if (ChangesRightNeighbour(cells[column + 1].attributes, attributes)) [[unlikely]] {
    PropagateAndPaint(t, column, row, stored, attributes);
    return true;
  }
  if (PagePainter* p = ActivePainter(t)) p->PaintPlainChar(t, column, row, stored, attributes);
  return true;
}
void AdvanceCursor(VideotexTerminal& t, uint16_t attributes);
uint8_t HandleSs2(VideotexTerminal& t, uint8_t byte);
uint8_t HandleAccent(VideotexTerminal& t, uint8_t byte);

// Escapes, CSI and positioning (decoder_sequences.cpp).
uint8_t HandleEscape(VideotexTerminal& t, uint8_t byte);
uint8_t HandleCsi(VideotexTerminal& t, uint8_t byte);
uint8_t HandlePositioning(VideotexTerminal& t, uint8_t byte);

// Protocol sequences, designations and DRCS (protocol.cpp).
void ResetModes(VideotexTerminal& t);
uint8_t HandleSep(VideotexTerminal& t, uint8_t byte);
uint8_t HandlePro1(VideotexTerminal& t, uint8_t byte);
uint8_t HandlePro2(VideotexTerminal& t, uint8_t byte);
uint8_t HandlePro3(VideotexTerminal& t, uint8_t byte);
uint8_t HandleEscIntermediate(VideotexTerminal& t, uint8_t byte);
uint8_t HandleTransparency(VideotexTerminal& t, uint8_t byte);
uint8_t HandleDrcsHeader(VideotexTerminal& t, uint8_t byte);
uint8_t HandleDrcsData(VideotexTerminal& t, uint8_t byte);

}  // namespace korvan
