// What the decoder's files share: the handlers of each state and the cursor
// and writing operations they use.
#pragma once

#include <cstdint>

#include "videotex/page_model.h"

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
// The short paths for normal-size characters and repetitions; a test turns
// them off to check they give what the general paths give.
extern bool gDecoderShortPaths;
void PutChar(VideotexTerminal& t, uint8_t character, bool g2);
void RepeatLast(VideotexTerminal& t, uint8_t count);
void ClearToEndOfRow(VideotexTerminal& t);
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
