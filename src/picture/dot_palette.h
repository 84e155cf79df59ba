// The colours a dot is shown in: the Minitel's eight, or the eight grey
// levels of a monochrome Minitel, by colour code in the page's stored order.
#pragma once

#include <cstdint>

namespace korvan {

struct Rgb {
  uint8_t red, green, blue;
};

// Black, blue, red, magenta, green, cyan, yellow, white: the stored order is
// that of brightness, which is what a monochrome Minitel shows of them; its
// tube shows every colour but black at 40% or more, ten points apart.
constexpr Rgb kMinitelColours[8] = {{0, 0, 0},     {0, 0, 255},   {255, 0, 0},   {255, 0, 255},
                                    {0, 255, 0},   {0, 255, 255}, {255, 255, 0}, {255, 255, 255}};

constexpr Rgb DotColour(uint8_t code, bool greyLevels) {
  code &= 7;
  if (!greyLevels) return kMinitelColours[code];
  const uint8_t level = code == 0 ? 0 : static_cast<uint8_t>((255 * (3 + code) + 5) / 10);
  return {level, level, level};
}

}  // namespace korvan
