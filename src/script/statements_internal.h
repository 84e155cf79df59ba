// The handlers of the interpreter's own statements, shared between the files
// that hold them and the table that registers them.
#pragma once

namespace script {

struct ScriptEngine;

void PrintStatement(ScriptEngine& engine);
void IncStatement(ScriptEngine& engine);
void DecStatement(ScriptEngine& engine);
void IfStatement(ScriptEngine& engine);
void LabelStatement(ScriptEngine& engine);
void GotoStatement(ScriptEngine& engine);
void HaltStatement(ScriptEngine& engine);
void ExecStatement(ScriptEngine& engine);
void DelayStatement(ScriptEngine& engine);
void SoundStatement(ScriptEngine& engine);
void NoSoundStatement(ScriptEngine& engine);
void BeepStatement(ScriptEngine& engine);
void RandomizeStatement(ScriptEngine& engine);

}  // namespace script
