// A fresh headless machine with the toolkit set up on the colour display.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace korvan {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : screen(machine) {
    screen.ToolkitInit();
    screen.InitVideo(kDisplayColour, false);
  }
  uint16_t Cell(int column, int row) const { return machine.video.Cell(column, row); }
  std::vector<uint16_t> Snapshot() const {
    const uint16_t* c = machine.video.Cells();
    return std::vector<uint16_t>(c, c + 80 * 25);
  }
  // Puts a distinct cell everywhere so that a restore shows what it put back.
  void FillPattern() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        screen.PutCell(static_cast<uint8_t>('A' + (r * 80 + c) % 26), static_cast<uint8_t>(c),
                       static_cast<uint8_t>(r), static_cast<uint8_t>(r % 8 + 1));
  }

  pc::Machine machine;
  TextScreen screen;
};

}  // namespace korvan
