// Attribute escapes, CSI sequences and cursor positioning (US).
#include "videotex/decoder.h"
#include "videotex/decoder_internal.h"

namespace korvan {

namespace {

// Videotex colour numbers to the stored grey-level order.
constexpr uint8_t kColourMap[8] = {0, 2, 4, 6, 1, 3, 5, 7};

void SetBits(uint16_t& word, uint16_t mask, uint16_t value) {
  word = static_cast<uint16_t>((word & ~mask) | (value & mask));
}

void CsiFinal(VideotexTerminal& t, uint8_t final) {
  t.params[t.seqB < 10 ? t.seqB : 9] = static_cast<uint8_t>(t.seqA);
  const int p1 = t.params[0];
  const int p2 = t.seqB == 0 ? 0 : t.params[1];  // H without ';' has no column
  const int n = p1 == 0 ? 1 : p1;
  const int row = t.cursorRow;
  const int column = t.cursorColumn;
  switch (final) {
    case 0x41: t.cursorRow = static_cast<uint8_t>(row <= n ? 1 : row - n); break;
    case 0x42: t.cursorRow = static_cast<uint8_t>(row + n > 24 ? 24 : row + n); break;
    case 0x43: t.cursorColumn = static_cast<uint8_t>(column + n > 39 ? 39 : column + n); break;
    case 0x44: t.cursorColumn = static_cast<uint8_t>(column <= n ? 0 : column - n); break;
    case 0x48: {
      // Rows count as in US positioning (row 1 is the first page row), so
      // CSI-placed lines land where the Minitel shows them; columns count from 1.
      int c = p2 == 0 ? 0 : p2 - 1;
      int r = p1 < 1 ? 1 : p1;
      t.cursorColumn = static_cast<uint8_t>(c > 39 ? 39 : c);
      t.cursorRow = static_cast<uint8_t>(r > 24 ? 24 : r);
      break;
    }
    case 0x4A:
      if (p1 == 0) {
        ClearCells(t, t.cursorRow, t.cursorColumn, 39);
        ClearRows(t, static_cast<uint8_t>(row + 1), 24);
      } else if (p1 == 1) {
        ClearRows(t, 1, static_cast<uint8_t>(row - 1));
        ClearCells(t, t.cursorRow, 0, t.cursorColumn);
      } else if (p1 == 2) {
        ClearRows(t, 1, 24);
      }
      break;
    case 0x4B:
      if (p1 == 0) ClearCells(t, t.cursorRow, t.cursorColumn, 39);
      else if (p1 == 1) ClearCells(t, t.cursorRow, 0, t.cursorColumn);
      else if (p1 == 2) ClearCells(t, t.cursorRow, 0, 39);
      break;
    case 0x4C:
      for (int i = 0; i < n; ++i) InsertRow(t, t.cursorRow);
      t.cursorColumn = 0;
      break;
    case 0x4D:
      for (int i = 0; i < n; ++i) DeleteRow(t, t.cursorRow);
      t.cursorColumn = 0;
      break;
    case 0x50: DeleteChars(t, t.cursorColumn, t.cursorRow, static_cast<uint8_t>(n)); break;
    case 0x40:
      if (t.insertCharsEnabled) InsertChars(t, t.cursorColumn, t.cursorRow, static_cast<uint8_t>(n));
      break;
    case 0x68:
      if (p1 == 4) t.insertMode = true;
      break;
    case 0x6C:
      if (p1 == 4) t.insertMode = false;
      break;
    default: break;
  }
}

}  // namespace

uint8_t HandleEscape(VideotexTerminal& t, uint8_t byte) {
  t.state = DecoderState::Ground;
  const bool mosaic = t.attributes & attr::kMosaic;
  if (byte >= 0x20 && byte <= 0x2F) {
    t.state = DecoderState::EscIntermediate;
    t.seqB = byte;
    t.seqA = 0;
  } else if (byte >= 0x35 && byte <= 0x37) {
    t.state = DecoderState::SkipOneAfterEsc;
  } else if (byte == 0x39) {
    t.state = DecoderState::Pro1;
  } else if (byte == 0x3A) {
    t.state = DecoderState::Pro2;
    t.seqCount = 0;
  } else if (byte == 0x3B) {
    t.state = DecoderState::Pro3;
    t.seqCount = 0;
  } else if (byte >= 0x40 && byte <= 0x47) {
    SetBits(t.attributes, attr::kForeground, kColourMap[byte - 0x40]);
  } else if (byte == 0x48) {
    t.attributes &= static_cast<uint16_t>(~attr::kSteady);
  } else if (byte == 0x49) {
    t.attributes |= attr::kSteady;
  } else if (byte >= 0x4C && byte <= 0x4F) {
    if (!mosaic) SetBits(t.attributes, attr::kSize, static_cast<uint16_t>((byte - 0x4C) << 6));
  } else if (byte >= 0x50 && byte <= 0x57) {
    SetBits(t.attributes, attr::kBackground, static_cast<uint16_t>(kColourMap[byte - 0x50] << 3));
    t.pending |= attr::kBackground;
  } else if (byte == 0x58) {
    t.attributes |= attr::kMasked;
    t.pending |= attr::kMasked;
  } else if (byte == 0x59 || byte == 0x5A) {
    SetBits(t.attributes, attr::kLining, byte == 0x5A ? attr::kLining : 0);
    t.pending |= attr::kLining;
  } else if (byte == 0x5B) {
    t.state = DecoderState::Csi;
    t.seqA = 0;
    t.seqB = 0;
    t.seqCount = 0;
  } else if (byte == 0x5C || byte == 0x5D) {
    if (!mosaic) SetBits(t.attributes, attr::kInverse, byte == 0x5D ? attr::kInverse : 0);
  } else if (byte == 0x5F) {
    t.attributes &= static_cast<uint16_t>(~attr::kMasked);
    t.pending |= attr::kMasked;
  } else if (byte == 0x61) {
    return event::kEsc61;
  }
  return event::kNone;
}

uint8_t HandleCsi(VideotexTerminal& t, uint8_t byte) {
  if (byte >= 0x30 && byte <= 0x39) {
    t.seqA = t.seqA < 25 ? static_cast<uint16_t>(t.seqA * 10 + (byte - 0x30)) : 250;
  } else if (byte == 0x3B) {
    t.params[t.seqB < 10 ? t.seqB : 9] = static_cast<uint8_t>(t.seqA);
    t.seqA = 0;
    if (t.seqB < 9) ++t.seqB;
  } else if (byte >= 0x40) {
    t.state = DecoderState::Ground;
    if (t.cursorRow != 0) CsiFinal(t, byte);  // the status row ignores CSI
  }
  return event::kNone;
}

uint8_t HandlePositioning(VideotexTerminal& t, uint8_t byte) {
  if (t.seqCount == 0) {
    t.seqA = byte;
    t.seqCount = 1;
    return event::kNone;
  }
  t.seqB = byte;
  t.state = DecoderState::Ground;
  if (t.seqA == 0x23 && t.drcs != nullptr) {
    // US 0x23: DRCS loading; B keeps the first character code of data.
    t.state = byte == 0x20 ? DecoderState::DrcsHeader : DecoderState::DrcsData;
    t.seqA = 0;
    t.seqCount = 0;
    t.params[0] = 0;  // no sextet taken yet
    t.params[1] = 0;
    return event::kNone;
  }
  if (t.seqA >= 0x30 && t.seqA <= 0x32 && t.seqB >= 0x30 && t.seqB <= 0x39) {
    // A row in two decimal digits, column 1.
    t.seqA = static_cast<uint16_t>(0x40 + (t.seqA - 0x30) * 10 + (t.seqB - 0x30));
    t.seqB = 0x41;
  }
  if (t.seqA >= 0x40 && t.seqA <= 0x58 && t.seqB >= 0x41 && t.seqB <= 0x68) {
    const uint8_t row = static_cast<uint8_t>(t.seqA - 0x40);
    const uint8_t column = static_cast<uint8_t>(t.seqB - 0x41);
    const bool fromStatus = t.cursorRow == 0;
    if (row == 0 && !fromStatus) EnterStatusRow(t);
    t.cursorRow = row;
    t.cursorColumn = column;
    t.attributes = kDefaultAttributes;
    t.pending = 0;
    if (row != 0 && fromStatus) {
      t.statusSaved = false;
      PaintMark(t);
    }
  }
  return event::kNone;
}

}  // namespace korvan
