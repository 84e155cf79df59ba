// The optional time-out that closes the argument list of every waiting command.
#include "minitel/command_handlers.h"
#include "script/arguments.h"
#include "script/library/arg_reading.h"

namespace korvan {

bool ReadOptionalTimeout(MinitelCommands& commands, script::ScriptEngine& engine, uint16_t& timeoutMs) {
  timeoutMs = commands.commandTimeout;
  switch (script::NextCommaOrClose(engine)) {
    case script::ListGoesOn::Close:
      return true;
    case script::ListGoesOn::Comma:
      return script::NextWord(engine, timeoutMs) && script::NextCloseParen(engine);
    case script::ListGoesOn::Failed:
      break;
  }
  return false;
}

}  // namespace korvan
