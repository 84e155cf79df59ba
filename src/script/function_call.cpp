// CallFunction over the engine's handler table, and the registration of
// handlers by name.
#include "script/function_call.h"

#include <cstring>

#include "script/error_report.h"
#include "script/reserved_words.h"

namespace script {

bool RegisterFunctions(ScriptEngine& engine, std::span<const FunctionEntry> entries) {
  bool all = true;
  for (const FunctionEntry& e : entries) {
    const uint8_t index = e.name ? LookupBuiltinFunction(e.name) : 0;
    if (index == 0) {
      all = false;
      continue;
    }
    engine.functions[index] = e.handler;
  }
  return all;
}

bool RegisterStatements(ScriptEngine& engine, std::span<const StatementEntry> entries) {
  bool all = true;
  for (const StatementEntry& e : entries) {
    const uint8_t number = e.keyword ? LookupStatement(e.keyword) : 0;
    if (number == 0) {
      all = false;
      continue;
    }
    engine.statements[number] = e.handler;
  }
  return all;
}

bool CallFunction(ScriptEngine& engine, uint16_t index, ScriptVariable& result) {
  result.type = ScriptValueType::WORD;
  std::memset(result.value, 0, sizeof result.value);
  if (!result.text) {
    ReportError(engine, kErrInternal);
    return false;
  }
  // Each level holds copies of its tokens on the stack; a 255-byte line
  // cannot nest this deep, so only damaged input ever meets the limit.
  if (engine.callDepth >= kMaxCallDepth) {
    ReportError(engine, kErrNoMemory);
    return false;
  }
  ++engine.callDepth;
  if (index == fn::kExtension) {
    const bool handled = engine.ExtensionCall && engine.ExtensionCall(engine.pendingExtensionIndex, result);
    if (!handled && !engine.errorFlag) ReportError(engine, kErrInternal);
  } else if (index >= kFirstFunctionIndex && index <= kLastFunctionIndex && engine.functions[index]) {
    engine.functions[index](engine, result);
  } else {
    ReportError(engine, kErrInternal);
  }
  --engine.callDepth;
  return !engine.errorFlag;
}

}  // namespace script
