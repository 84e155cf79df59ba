// The command table and the dispatcher.
#include "minitel/minitel_commands.h"

#include <array>
#include <iterator>
#include <string_view>

#include "minitel/command_handlers.h"
#include "script/error_report.h"

namespace korvan {

namespace {

// Indexes 1..27 in this order.
constexpr MinitelCommandEntry kCommands[] = {
    {"SEND", Send},
    {"WAITOUTEMPTY", WaitOutEmpty},
    {"SETTIMEOUT", SetTimeout},
    {"WAITFLOW", WaitFlow},
    {"WAITFLOWSTR", WaitFlowStr},
    {"ONLINE", Online},
    {"WAITSILENCE", WaitSilenceCommand},
    {"WAITXDATAS", WaitXDatas},
    {"RECEIVESTR", ReceiveStr},
    {"GETSTRXY", GetStrXY},
    {"GETC18", GetC18},
    {"COMCLEAR", ComClear},
    {"CHECKSTRXY", CheckStrXY},
    {"CHECKXY", CheckXY},
    {"WAITXY", WaitXY},
    {"ENVOI", Envoi},
    {"RETOUR", Retour},
    {"REPETITION", Repetition},
    {"GUIDE", Guide},
    {"ANNULATION", Annulation},
    {"SOMMAIRE", Sommaire},
    {"CORRECTION", Correction},
    {"SUITE", Suite},
    {"CNXFIN", ConnexionFin},
    {"EXCLUDEMODE", ExcludeModeCommand},
    {"EXCLUDELINE", ExcludeLine},
    {"EXCLUDEALL", ExcludeAll},
};
static_assert(std::size(kCommands) == kMinitelCommandCount);

constexpr bool AllNamesAtMost(size_t length) {
  for (const MinitelCommandEntry& c : kCommands)
    if (std::string_view(c.name).empty() || std::string_view(c.name).size() > length) return false;
  return true;
}

}  // namespace

uint16_t MinitelCommandLookup(const ShortString& name) {
  // Asked for every name that is no built-in word, variables included, so
  // the names are chained by length and last letter, in table order: a name
  // is compared only with the few commands that could equal it.
  static constexpr size_t kLongest = 16;
  static_assert(AllNamesAtMost(kLongest));
  struct Index {
    uint8_t head[kLongest + 1][256] = {};              // 1 + the first command's position, 0 none
    uint8_t next[std::size(kCommands)] = {};           // 1 + the next command's position, 0 none
    std::string_view names[std::size(kCommands)] = {};
  };
  static const Index index = [] {
    Index built;
    for (size_t i = std::size(kCommands); i-- > 0;) {
      const std::string_view w = kCommands[i].name;
      built.names[i] = w;
      uint8_t& first = built.head[w.size()][static_cast<uint8_t>(w.back())];
      built.next[i] = first;
      first = static_cast<uint8_t>(i + 1);
    }
    return built;
  }();
  const std::string_view wanted = name.view();
  if (wanted.empty() || wanted.size() > kLongest) return 0;
  for (int i = index.head[wanted.size()][static_cast<uint8_t>(wanted.back())]; i != 0; i = index.next[i - 1])
    if (index.names[i - 1] == wanted) return static_cast<uint16_t>(i);
  return 0;
}

bool MinitelCommandCall(MinitelCommands& commands, script::ScriptEngine& engine, uint16_t index,
                        script::ScriptVariable& result) {
  script::SetWord(result, 0);
  if (index < 1 || index > std::size(kCommands)) {
    script::ReportError(engine, script::kErrInternal);
    return true;
  }
  kCommands[index - 1].handler(commands, engine, result);
  // One report per failure: a command nested in this one's arguments, or a
  // failing argument, has already said what stopped the line.
  if (commands.hooks.breakRequested && !engine.errorFlag) script::ReportError(engine, script::kErrExternalBreak);
  return true;
}

void ResetMinitelSettings(MinitelCommands& commands) {
  commands.commandTimeout = kDefaultCommandTimeout;
  commands.excludeMode = true;
}

void InstallMinitelCommands(script::ScriptEngine& engine, MinitelCommands& commands) {
  engine.ExtensionLookup = [](const ShortString& name) { return MinitelCommandLookup(name); };
  engine.ExtensionCall = [&commands, &engine](uint16_t index, script::ScriptVariable& result) {
    return MinitelCommandCall(commands, engine, index, result);
  };
}

void InstallMinitelCommandsWithoutLine(script::ScriptEngine& engine) {
  engine.ExtensionLookup = [](const ShortString& name) { return MinitelCommandLookup(name); };
  engine.ExtensionCall = [&engine](uint16_t, script::ScriptVariable&) {
    script::ReportErrorText(engine, kNoLineText);
    return true;
  };
}

}  // namespace korvan
