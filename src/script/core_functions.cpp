// The functions the interpreter needs before any library is registered:
// TRUE and FALSE (the only way to write a BOOL) and ERROR, which does nothing.
#include "script/function_call.h"

namespace script {

namespace {

void True(ScriptEngine&, ScriptVariable& result) { SetBool(result, true); }
void False(ScriptEngine&, ScriptVariable& result) { SetBool(result, false); }
void Error(ScriptEngine&, ScriptVariable&) {}  // reads nothing, leaves WORD 0

constexpr FunctionEntry kCoreFunctions[] = {
    {"TRUE", True},
    {"FALSE", False},
    {"ERROR", Error},
};

}  // namespace

void RegisterCoreFunctions(ScriptEngine& engine) { RegisterFunctions(engine, kCoreFunctions); }

}  // namespace script
