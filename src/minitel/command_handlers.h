// The handlers of the Minitel commands, one family per file; the command
// table (minitel_commands.cpp) gives each its name and index.
#pragma once

#include <cstdint>

#include "minitel/minitel_commands.h"
#include "script/engine.h"
#include "script/value_types.h"

namespace korvan {

using MinitelHandler = void (*)(MinitelCommands& commands, script::ScriptEngine& engine,
                                script::ScriptVariable& result);

struct MinitelCommandEntry {
  const char* name;
  MinitelHandler handler;
};

// After the last fixed argument: an optional time-out, then ")". The time-out
// is commandTimeout when not given. False once an error was reported.
bool ReadOptionalTimeout(MinitelCommands& commands, script::ScriptEngine& engine, uint16_t& timeoutMs);

// send_commands.cpp: what goes out on the line.
void Send(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void WaitOutEmpty(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ComClear(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);

// key_commands.cpp: the Minitel's function keys, SEP and a letter.
void Envoi(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Retour(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Repetition(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Guide(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Annulation(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Sommaire(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Correction(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Suite(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ConnexionFin(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);

// stream_commands.cpp: waits on the received stream.
void WaitFlow(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void WaitFlowStr(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void Online(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void WaitSilenceCommand(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void WaitXDatas(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ReceiveStr(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);

// page_commands.cpp: reading the page, waiting for it, excluding rows.
void GetStrXY(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void CheckStrXY(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void CheckXY(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void WaitXY(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ExcludeModeCommand(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ExcludeLine(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void ExcludeAll(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);

// setting_commands.cpp: the time-out setting and the tick counter.
void SetTimeout(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);
void GetC18(MinitelCommands&, script::ScriptEngine&, script::ScriptVariable&);

}  // namespace korvan
