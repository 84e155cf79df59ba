// The display side of the decoder benchmark: the page painted on a headless
// virtual PC's screen, as in a session.
#pragma once

#include "platform/machine.h"
#include "screen/text_screen.h"
#include "videotex/page_model.h"
#include "videotex/render.h"

namespace korvan::bench {

struct ScreenForBench {
  explicit ScreenForBench(VideotexTerminal& t) : screen(machine), renderer(screen) {
    screen.ToolkitInit();
    screen.InitVideo(kDisplayColour, false);
    t.originColumn = 40;
    AttachRenderer(t, renderer);
  }
  pc::Machine machine;
  TextScreen screen;
  PageRenderer renderer;
};

}  // namespace korvan::bench
