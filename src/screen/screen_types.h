// The toolkit's small value types: a screen rectangle, the attributes every
// screen of the program uses, and the frame characters of its boxes.
#pragma once

#include <cstdint>

namespace korvan {

// Column, row, width and height on the 80 x 25 text screen, counted from 0.
struct ScreenRect {
  uint8_t column = 0;
  uint8_t row = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The same attributes on the monochrome and the colour display.
struct ColorScheme {
  uint8_t normal = 0x07;     // plain text, box interiors, frames, the cleared screen
  uint8_t bright = 0x0F;     // emphasised text, text cells of the page
  uint8_t highlight = 0x70;  // key names, labels, input fields, active indicators
  uint8_t drcsCell = 0x70;   // cells of downloaded characters on the page
};
inline constexpr ColorScheme kColors{};

// Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
struct FrameStyle {
  uint8_t topLeft;
  uint8_t top;
  uint8_t topRight;
  uint8_t left;
  uint8_t right;
  uint8_t bottomLeft;
  uint8_t bottom;
  uint8_t bottomRight;
};
// The double-line frame of every box of the program.
inline constexpr FrameStyle kDoubleFrame{0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};

}  // namespace korvan
