// GETSTRXY, CHECKSTRXY, CHECKXY, WAITXY and the exclusion commands: the page
// as the script reads it, with excluded cells read as blanks while
// excludeMode is on.
#include "minitel/command_handlers.h"
#include "minitel/line_waits.h"
#include "minitel/page_checks.h"
#include "script/arguments.h"
#include "script/library/arg_reading.h"
#include "videotex/page_text.h"

namespace korvan {

namespace {

// (STR pattern, BYTE column, BYTE row: the start of a page check.
bool ReadPatternAt(script::ScriptEngine& engine, ShortString& pattern, uint8_t& column, uint8_t& row) {
  return script::NextOpenParen(engine) && script::NextStr(engine, pattern) && script::NextComma(engine) &&
         script::NextByte(engine, column) && script::NextComma(engine) && script::NextByte(engine, row);
}

// (STR pattern, BYTE column, BYTE row): the page text when it matches.
bool CheckPage(MinitelCommands& commands, script::ScriptEngine& engine, ShortString& text, bool& matches) {
  ShortString pattern;
  uint8_t column = 0, row = 0;
  if (!ReadPatternAt(engine, pattern, column, row) || !script::NextCloseParen(engine)) return false;
  matches = PageShows(commands.link.terminal, pattern, column, row, commands.excludeMode, text);
  return true;
}

}  // namespace

void GetStrXY(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable& result) {
  uint8_t column = 0, row = 0, count = 0;
  if (!script::NextOpenParen(engine) || !script::NextByte(engine, column) || !script::NextComma(engine) ||
      !script::NextByte(engine, row) || !script::NextComma(engine) || !script::NextByte(engine, count) ||
      !script::NextCloseParen(engine))
    return;
  script::SetStr(result, PageRowText(commands.link.terminal, column, row, count, commands.excludeMode).view());
}

void CheckStrXY(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable& result) {
  ShortString text;
  bool matches = false;
  if (!CheckPage(commands, engine, text, matches)) return;
  script::SetStr(result, matches ? text.view() : std::string_view());
}

void CheckXY(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable& result) {
  ShortString text;
  bool matches = false;
  if (CheckPage(commands, engine, text, matches)) script::SetBool(result, matches);
}

void WaitXY(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable& result) {
  ShortString pattern;
  uint8_t column = 0, row = 0;
  uint16_t timeoutMs = 0;
  if (!ReadPatternAt(engine, pattern, column, row) || !ReadOptionalTimeout(commands, engine, timeoutMs)) return;
  script::SetBool(result, WaitPageText(commands, pattern, column, row, timeoutMs));
}

void ExcludeModeCommand(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable& result) {
  bool on = false;
  if (!script::NextOpenParen(engine) || !script::NextBool(engine, on) || !script::NextCloseParen(engine)) return;
  script::SetBool(result, commands.excludeMode);
  commands.excludeMode = on;
}

void ExcludeLine(MinitelCommands& commands, script::ScriptEngine& engine, script::ScriptVariable&) {
  uint8_t row = 0;
  if (!script::NextOpenParen(engine) || !script::NextByte(engine, row) || !script::NextCloseParen(engine)) return;
  ExcludeRow(commands.link.terminal, row);
}

void ExcludeAll(MinitelCommands& commands, script::ScriptEngine&, script::ScriptVariable&) {
  ExcludeAllRows(commands.link.terminal);
}

}  // namespace korvan
