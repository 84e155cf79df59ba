// The variable list, in declaration order, with records and STR buffers
// taken from the DOS heap.
#include "script/variables.h"

#include <new>

#include "platform/machine.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/lexer.h"
#include "script/reserved_words.h"

namespace script {

namespace {

void ReleaseVariable(ScriptEngine& engine, ScriptVariable* v) {
  if (v->text) engine.machine.dos.heap.Free(v->text);
  engine.machine.dos.heap.Free(v);
}

}  // namespace

ScriptVariable* LookupVariable(ScriptEngine& engine, const ShortString& name) {
  for (ScriptVariable* v = engine.variables; v; v = v->next)
    if (v->name == name.view()) return v;
  return nullptr;
}

bool DeclareVariable(ScriptEngine& engine, const ShortString& name, ScriptValueType type) {
  if (!IsValidName(engine, name)) {
    ReportError(engine, kErrBadVariableName);
    return false;
  }
  if (LookupVariable(engine, name)) {
    ReportError(engine, kErrVariableInUse);
    return false;
  }
  pc::DosHeap& heap = engine.machine.dos.heap;
  void* block = heap.Allocate(sizeof(ScriptVariable));
  if (!block) {
    ReportError(engine, kErrNoMemory);
    return false;
  }
  auto* v = new (block) ScriptVariable{};
  v->name.Assign(name.view());
  v->type = type;
  if (type == ScriptValueType::STR) {
    void* text = heap.Allocate(sizeof(ShortString));
    if (!text) {
      heap.Free(v);
      ReportError(engine, kErrNoMemory);
      return false;
    }
    v->text = new (text) ShortString();
  }
  ScriptVariable** tail = &engine.variables;
  while (*tail) tail = &(*tail)->next;
  *tail = v;
  return true;
}

bool FreeVariable(ScriptEngine& engine, const ShortString& name) {
  for (ScriptVariable** link = &engine.variables; *link; link = &(*link)->next) {
    if ((*link)->name == name.view()) {
      ScriptVariable* v = *link;
      *link = v->next;
      ReleaseVariable(engine, v);
      return true;
    }
  }
  ReportError(engine, kErrUnknownVariable);
  return false;
}

void FreeAllVariables(ScriptEngine& engine) {
  while (ScriptVariable* v = engine.variables) {
    engine.variables = v->next;
    ReleaseVariable(engine, v);
  }
}

ScriptVariable* FindVariable(ScriptEngine& engine, const ShortString& name) {
  ScriptVariable* v = LookupVariable(engine, name);
  if (!v) ReportError(engine, kErrUnknownVariable);
  return v;
}

ScriptVariable* FindVariableOfType(ScriptEngine& engine, const ShortString& name, ScriptValueType type) {
  ScriptVariable* v = FindVariable(engine, name);
  if (v && v->type != type) {
    ReportError(engine, kErrWrongType);
    return nullptr;
  }
  return v;
}

ScriptVariable* FindIntegerVariable(ScriptEngine& engine, const ShortString& name) {
  ScriptVariable* v = FindVariable(engine, name);
  if (!v) return nullptr;
  switch (v->type) {
    case ScriptValueType::BYTE:
    case ScriptValueType::SHORT:
    case ScriptValueType::WORD:
    case ScriptValueType::INT:
    case ScriptValueType::LONG:
      return v;
    default:
      ReportError(engine, kErrWrongType);
      return nullptr;
  }
}

void DeclareStatement(ScriptEngine& engine, ScriptValueType type) {
  ShortString token;
  for (;;) {
    NextToken(engine, token);
    if (token.Empty() || !DeclareVariable(engine, token, type)) return;
  }
}

void FreeVarStatement(ScriptEngine& engine) {
  ShortString token;
  for (;;) {
    NextToken(engine, token);
    if (token.Empty() || !FreeVariable(engine, token)) return;
  }
}

}  // namespace script
