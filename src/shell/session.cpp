// Setting the session up, and the main loop's turn.
#include "shell/session.h"

#include <cstdio>
#include <string_view>

#include "minitel/minitel_commands.h"
#include "platform/machine.h"
#include "script/run_loop.h"
#include "shell/command_keys.h"
#include "shell/cursor_shape.h"
#include "shell/key_table.h"
#include "shell/panel.h"
#include "shell/poll_line.h"
#include "shell/session_marks.h"
#include "shell/startup.h"
#include "videotex/decoder.h"

namespace korvan {
namespace {

constexpr ScreenRect kWholeScreen{0, 0, 80, 25};
constexpr uint8_t kPageColumn = 40;  // the page beside the panel

void SetUpTerminal(Shell& shell) {
  VideotexTerminal& t = shell.terminal;
  const Settings& s = shell.settings;
  InitTerminal(t, shell.buffers.page, shell.buffers.drcs);
  AttachRenderer(t, shell.renderer);
  t.originColumn = kPageColumn;
  t.originRow = 0;
  t.insertCharsEnabled = s.emulateRtic;
  t.insertionQuirk = s.emulateInsertBug;
  t.underlineQuirk = s.emulateUnderlineBug;
  t.insertMode = false;
  t.pageMode = true;
}

void SetUpLink(Shell& shell) {
  shell.link.autoRollPage = shell.settings.autoRollPage;
  shell.link.afterByte = [](void* context) {
    Shell& s = *static_cast<Shell*>(context);
    UpdateModeIndicator(s.panel, s.terminal);
  };
  shell.link.afterByteContext = &shell;
}

void InstallInterpreterHooks(Shell& shell) {
  InstallMinitelCommands(shell.engine, shell.commands);
  shell.engine.OutputLine = [&shell](const ShortString& text) { PanelPrint(shell.panel, text); };
}

// The three steps of a turn; each says whether it found something to do.

bool LineStep(Shell& shell) {
  if (shell.paused || shell.scriptRunning) return false;
  // A received 0 byte reads like none from PollLine: the ring says which.
  const bool waiting = shell.line.receiveRing.count != 0;
  PollLine(shell.link);
  return waiting;
}

bool KeyStep(Shell& shell, bool& quit) {
  uint8_t code = 0;
  bool extended = false;
  if (!ReadCommandKey(shell.keys, code, extended)) return false;
  quit = ActOnKey(shell, code, extended);
  return true;
}

bool ScriptStepTurn(Shell& shell) {
  if (!shell.scriptRunning || shell.paused) return false;
  if (script::ScriptStep(shell.engine)) {
    ShowScriptLine(shell);
  } else {
    script::ScriptClose(shell.engine);
    MarkScriptStopped(shell);
  }
  return true;
}

}  // namespace

void StartSession(Shell& shell) {
  HideCursor(shell.machine);
  shell.screen.FillRect(kWholeScreen, ' ', kColors.normal);
  DrawPanel(shell.screen);
  SetUpTerminal(shell);
  ShowPageMode(shell.panel);
  FeedString(shell.terminal,
             ShortString(std::string_view(reinterpret_cast<const char*>(kOpeningSequence), sizeof kOpeningSequence)));
  shell.paused = false;
  char number[8];
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(shell.settings.printerNumber));
  shell.printerText = ShortString(std::string_view(number, 1));
  shell.saveFileName = ShortString();
  MarkScriptStopped(shell);
  SetUpLink(shell);
  InstallInterpreterHooks(shell);
  MainLoop(shell);
}

void MainLoop(Shell& shell) {
  for (;;) {
    bool busy = LineStep(shell);
    bool quit = false;
    busy = KeyStep(shell, quit) || busy;
    if (quit) return;
    busy = ScriptStepTurn(shell) || busy;
    // Nothing came and nothing runs: sleep until the line, the keyboard or
    // the clock has something.
    if (!busy) shell.machine.WaitForInterrupt();
  }
}

}  // namespace korvan
