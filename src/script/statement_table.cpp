// The table of the interpreter's own statements; the file statements are
// registered by the library in the same way.
#include "script/function_call.h"
#include "script/statements.h"
#include "script/statements_internal.h"
#include "script/variables.h"

namespace script {

namespace {

template <ScriptValueType type>
void Declare(ScriptEngine& engine) {
  DeclareStatement(engine, type);
}

constexpr StatementEntry kCoreStatements[] = {
    {"PRINT", PrintStatement},
    {"IF", IfStatement},
    {"DEFBOOL", Declare<ScriptValueType::BOOL>},
    {"DEFCHAR", Declare<ScriptValueType::CHAR>},
    {"DEFBYTE", Declare<ScriptValueType::BYTE>},
    {"DEFSHORT", Declare<ScriptValueType::SHORT>},
    {"DEFWORD", Declare<ScriptValueType::WORD>},
    {"DEFINT", Declare<ScriptValueType::INT>},
    {"DEFLONG", Declare<ScriptValueType::LONG>},
    {"DEFREAL", Declare<ScriptValueType::REAL>},
    {"DEFSTR", Declare<ScriptValueType::STR>},
    {"FREEVAR", FreeVarStatement},
    {"LABEL", LabelStatement},
    {"GOTO", GotoStatement},
    {"INC", IncStatement},
    {"DEC", DecStatement},
    {"EXEC", ExecStatement},
    {"DELAY", DelayStatement},
    {"SOUND", SoundStatement},
    {"NOSOUND", NoSoundStatement},
    {"BEEP", BeepStatement},
    {"RANDOMIZE", RandomizeStatement},
    {"HALT", HaltStatement},
    {"END", HaltStatement},
};

}  // namespace

void RegisterCoreStatements(ScriptEngine& engine) { RegisterStatements(engine, kCoreStatements); }

}  // namespace script
