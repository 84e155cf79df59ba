// Ctrl-C, a lost standard output and a lost line between two script lines.
#include "zumak_cli/zumak_front.h"

#include "platform/machine.h"
#include "script/engine.h"
#include "script/error_report.h"

namespace zumak {

bool ZumakFront::KeyStep(korvan::SessionCore& core, bool& quit) {
  if (!core.scriptRunning) {
    quit = true;
    return true;
  }
  // Signals reach the program at safe points; a loop of page checks makes none.
  machine_.SafePoint();
  if (machine_.dos.StdoutError() != 0) {
    // Nobody reads what the script prints any more (a closed pipe, a full
    // disk): stop, as the signal would have; the end says why.
    korvan::StopScript(core, *this);
    return true;
  }
  if (machine_.notices.IsLineLost()) {
    // Said on standard error as it happened: the script goes no further.
    lineLost = true;
    korvan::StopScript(core, *this);
    return true;
  }
  if (!breakRequested_) return false;
  // A Minitel command that saw it has reported it already.
  if (!core.engine.errorFlag) script::ReportError(core.engine, script::kErrExternalBreak);
  korvan::StopScript(core, *this);
  return true;
}

void ZumakFront::ScriptStopped(korvan::SessionCore& core) { failed = failed || core.engine.errorFlag; }

}  // namespace zumak
