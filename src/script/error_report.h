// The interpreter's numbered errors, their French texts and the one way to
// report them: a "*** Erreur Ligne" line sent to the output hook.
#pragma once

#include <cstdint>

#include "common/short_string.h"

namespace script {

struct ScriptEngine;

constexpr uint8_t kErrNone = 0;
constexpr uint8_t kErrUnknownInstruction = 1;
constexpr uint8_t kErrSyntax = 2;
constexpr uint8_t kErrBadVariableName = 3;
constexpr uint8_t kErrVariableInUse = 4;
constexpr uint8_t kErrNoMemory = 5;
constexpr uint8_t kErrUnknownVariable = 6;
constexpr uint8_t kErrWrongType = 7;
constexpr uint8_t kErrTooManyParameters = 8;
constexpr uint8_t kErrOpenParenExpected = 9;
constexpr uint8_t kErrCloseParenExpected = 10;
constexpr uint8_t kErrCommaExpected = 11;
constexpr uint8_t kErrDivisionByZero = 12;
constexpr uint8_t kErrBadLabelName = 13;
constexpr uint8_t kErrLabelInUse = 14;
constexpr uint8_t kErrUnknownLabel = 15;
constexpr uint8_t kErrThenOrGotoExpected = 16;
constexpr uint8_t kErrUndetermined = 17;
constexpr uint8_t kErrExternalBreak = 18;
constexpr uint8_t kErrInternal = 19;

// The text of an error code; 17 and every code above 19 share the last text.
ShortString ErrorText(uint8_t code);

// Sets the error flag, then sends the report line, built from the current
// line number, the column and text of the last token, to OutputLine.
// Callers report once, at the innermost place that detects a failure, and
// return false; their callers return at once without reporting again.
void ReportError(ScriptEngine& engine, uint8_t code);
// As ReportError, the report ending with a text of the caller's instead of
// one of the table: for a failure the table has no words for (a Minitel
// command where no line is open).
void ReportErrorText(ScriptEngine& engine, const ShortString& text);

}  // namespace script
