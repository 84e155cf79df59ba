// The timer-tick and Ctrl-Break hooks, the exit hook that puts their vectors
// back at any end of the program, and the page buffers allocated with them.
#pragma once

#include <cstdint>

#include "platform/procedure.h"
#include "shell/settings.h"
#include "videotex/page_model.h"

namespace pc {
class Console;
class Machine;
}

namespace korvan {

constexpr uint16_t kPageBufferSize = sizeof(PageBuffer);  // 3000 bytes
constexpr uint16_t kDrcsBufferSize = sizeof(DrcsStore);   // 1880 bytes

// Shared with the interrupt handlers: tickCount only grows, breakRequested is
// set here and cleared by the key reader.
struct HookState {
  pc::Machine* machine = nullptr;
  uint32_t tickCount = 0;
  bool breakRequested = false;
  pc::InterruptVector savedTickVector;
  pc::InterruptVector savedBreakVector;
  pc::ExitProcedure savedExitProc;
  bool installed = false;
};

// Owned by the shell from start-up to the end; never freed before.
struct PageBuffers {
  PageBuffer* page = nullptr;
  DrcsStore* drcs = nullptr;  // none without DRCS emulation
};

// Hooks int 1Ch and int 1Bh, puts the exit hook at the head of the exit chain,
// switches the console's own Ctrl-Break check off and allocates the page
// buffers. False when the page buffer cannot be allocated; the hooks are then
// in place all the same. When the DRCS buffer cannot be allocated the program
// goes on without one, as with DRCS emulation off.
bool InstallHooks(pc::Machine& machine, pc::Console& console, HookState& hooks, const Settings& settings,
                  PageBuffers& buffers);
void FreePageBuffers(pc::Machine& machine, PageBuffers& buffers);
// Puts the previous exit-procedure head and both saved vectors back.
void ExitHook(HookState& hooks);
// tickCount read with interrupts held off.
uint32_t ReadTicks(HookState& hooks);

}  // namespace korvan
