// ADD, SUB, MUL, DIV over REAL lists, and MOD over LONG. Every step is rounded
// into the 6-byte REAL; a step beyond its range stops the script with error 7.
#include <cmath>

#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/real48.h"

namespace script {

namespace {

enum class Operation { Add, Sub, Mul, Div };

// (REAL a, REAL b {, REAL c}), left to right.
void Variadic(ScriptEngine& engine, ScriptVariable& result, Operation op) {
  double accumulator = 0;
  if (!NextOpenParen(engine) || !NextReal(engine, accumulator) || !NextComma(engine)) return;
  for (;;) {
    double operand = 0;
    if (!NextReal(engine, operand)) return;
    double exact = 0;
    switch (op) {
      case Operation::Add: exact = accumulator + operand; break;
      case Operation::Sub: exact = accumulator - operand; break;
      case Operation::Mul: exact = accumulator * operand; break;
      case Operation::Div:
        if (operand == 0) {
          ReportError(engine, kErrDivisionByZero);
          return;
        }
        exact = accumulator / operand;
        break;
    }
    if (!RoundToReal(exact, accumulator)) {
      ReportError(engine, kErrWrongType);
      return;
    }
    const ListGoesOn next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Failed) return;
    if (next == ListGoesOn::Close) break;
  }
  SetRealResult(engine, result, accumulator);
}

void Add(ScriptEngine& engine, ScriptVariable& result) { Variadic(engine, result, Operation::Add); }
void Sub(ScriptEngine& engine, ScriptVariable& result) { Variadic(engine, result, Operation::Sub); }
void Mul(ScriptEngine& engine, ScriptVariable& result) { Variadic(engine, result, Operation::Mul); }
void Div(ScriptEngine& engine, ScriptVariable& result) { Variadic(engine, result, Operation::Div); }

// The remainder takes the sign of a. MOD(-2147483648, -1) is 0, its true value,
// computed without the overflowing quotient.
void Mod(ScriptEngine& engine, ScriptVariable& result) {
  int32_t a = 0, b = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, a) || !NextComma(engine) || !NextLong(engine, b) ||
      !NextCloseParen(engine))
    return;
  if (b == 0) {
    ReportError(engine, kErrDivisionByZero);
    return;
  }
  SetLong(result, b == -1 ? 0 : a % b);
}

const FunctionEntry kArithmeticFunctions[] = {
    {"ADD", Add}, {"SUB", Sub}, {"MUL", Mul}, {"DIV", Div}, {"MOD", Mod},
};

}  // namespace

bool RegisterArithmeticFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kArithmeticFunctions); }

}  // namespace script
