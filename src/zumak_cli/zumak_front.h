// zumak's front of the session's turn: it has no keyboard, so between any
// two script lines it only looks for Ctrl-C (as Ctrl-Break), for a
// standard output that nobody reads any more and for a line whose device
// went away; the session ends with the script.
#pragma once

#include "line/session_core.h"

namespace pc {
class Machine;
}

namespace zumak {

class ZumakFront : public korvan::SessionFront {
 public:
  ZumakFront(pc::Machine& machine, const bool& breakRequested) : machine_(machine), breakRequested_(breakRequested) {}

  bool KeyStep(korvan::SessionCore& core, bool& quit) override;
  void ScriptStopped(korvan::SessionCore& core) override;

  bool failed = false;    // the script stopped on an error
  bool lineLost = false;  // stopped because the Minitel's device went away

 private:
  pc::Machine& machine_;
  const bool& breakRequested_;
};

}  // namespace zumak
