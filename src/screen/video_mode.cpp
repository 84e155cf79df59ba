// Taking the display at start and giving it back at the end: the display
// kind, the video mode, the cursor.
#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {

TextScreen::~TextScreen() { DiscardAll(); }

void TextScreen::ToolkitInit() {
  DiscardAll();
  state_.failedSavesBelow = 0;
}

uint8_t TextScreen::InitVideo(uint8_t displayKind, bool retraceWait) {
  state_.startMode = GetVideoMode();
  uint8_t kind;
  if (displayKind == 0) {
    // Equipment word bits 4-5 both set: an 80-column monochrome adapter.
    kind = (machine_.EquipmentWord() & 0x30) == 0x30 ? kDisplayMonochrome : kDisplayColour;
  } else {
    kind = displayKind == kDisplayMonochrome ? kDisplayMonochrome : kDisplayColour;
  }
  if (kind == kDisplayMonochrome) {
    SetVideoMode(pc::kModeMono80);
    state_.retraceWait = false;  // no snow on the monochrome adapter
    state_.segment = pc::kMonoSegment;
  } else {
    SetVideoMode(pc::kModeColour80);
    state_.retraceWait = retraceWait;
    state_.segment = pc::kColourSegment;
  }
  state_.offset = 0;
  state_.displayKind = kind;
  DiscardAll();
  state_.failedSavesBelow = 0;
  state_.columns = 80;
  state_.rows = 25;
  state_.ready = true;
  UpdateDirect();
  return kind;
}

void TextScreen::DoneVideo() {
  DiscardAll();
  state_.failedSavesBelow = 0;
  if (state_.ready) SetVideoMode(state_.startMode);
  state_.ready = false;
  UpdateDirect();
}

void TextScreen::SetCursor(uint8_t column, uint8_t row) {
  ClipPoint(column, row);
  machine_.SetCursorPosition(row, column);
}

uint8_t TextScreen::GetVideoMode() { return machine_.GetVideoMode(); }

void TextScreen::SetVideoMode(uint8_t mode) { machine_.SetVideoMode(mode); }

}  // namespace korvan
