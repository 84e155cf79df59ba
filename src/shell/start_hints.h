// The Linux user's side of the start-up messages: one line on standard error
// that says how to go on, next to the DOS texts on standard output.
#pragma once

namespace korvan {

struct Shell;

// After "PORT DE COMMUNICATION ABSENT" (or the IRQ message): how to name a port.
void HintHowToGoOn(Shell& shell);
// The page does not fit in the memory budget: names KORVAN_MEMORY, returns
// the exit status.
int ReportNoPageMemory(Shell& shell);

}  // namespace korvan
