// The command table and the dispatcher.
#include "minitel/minitel_commands.h"

namespace korvan {

// Being written: until then no name is a Minitel command.
uint16_t MinitelCommandLookup(const ShortString&) { return 0; }

bool MinitelCommandCall(MinitelCommands&, script::ScriptEngine&, uint16_t, script::ScriptVariable&) {
  return true;
}

void ResetMinitelSettings(MinitelCommands& commands) {
  commands.commandTimeout = 10000;
  commands.excludeMode = true;
}

void InstallMinitelCommands(script::ScriptEngine& engine, MinitelCommands& commands) {
  engine.ExtensionLookup = [](const ShortString& name) { return MinitelCommandLookup(name); };
  engine.ExtensionCall = [&commands, &engine](uint16_t index, script::ScriptVariable& result) {
    return MinitelCommandCall(commands, engine, index, result);
  };
}

}  // namespace korvan
