// NOT, AND, OR, XOR in BOOL or LONG mode (decided by the first argument), and
// SHL, SHR over the 32-bit pattern.
#include "script/arguments.h"
#include "script/engine.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"
#include "script/values.h"

namespace script {

namespace {

// A BOOL argument is negated; any other is read as a LONG and every bit flipped, so NOT(5) gives
// -6.
void Not(ScriptEngine& engine, ScriptVariable& result) {
  if (!NextOpenParen(engine) || !NextAny(engine, result)) return;
  if (result.type == ScriptValueType::BOOL) {
    const bool x = BoolOf(result);
    // The value is saved before the ")" is read; without the ")" the result is left as the
    // argument was read.
    if (NextCloseParen(engine)) SetBool(result, !x);
    return;
  }
  int32_t x = 0;
  if (!LongValue(engine, result, x) || !NextCloseParen(engine)) return;
  SetLong(result, ~x);
}

// Selects the operation BitwiseOrLogical folds over the argument list.
enum class Combine { And, Or, Xor };

// Every argument is read, even once the outcome is decided.
void BitwiseOrLogical(ScriptEngine& engine, ScriptVariable& result, Combine op) {
  // The first argument's type sets the mode for the whole call, and a comma must follow it, so at
  // least two arguments are needed.
  if (!NextOpenParen(engine) || !NextAny(engine, result)) return;
  if (result.type == ScriptValueType::BOOL) {
    bool accumulator = BoolOf(result);
    if (!NextComma(engine)) return;
    for (;;) {
      bool b = false;
      // There is no short cut: AND(FALSE, x) still reads x, so the reader ends after the closing
      // ")".
      if (!NextBool(engine, b)) return;
      switch (op) {
        case Combine::And: accumulator = accumulator && b; break;
        case Combine::Or: accumulator = accumulator || b; break;
        case Combine::Xor: accumulator = accumulator != b; break;
      }
      const ListGoesOn next = NextCommaOrClose(engine);
      if (next == ListGoesOn::Failed) return;
      if (next == ListGoesOn::Close) break;
    }
    SetBool(result, accumulator);
    return;
  }
  int32_t first = 0;
  if (!LongValue(engine, result, first) || !NextComma(engine)) return;
  // The LONG values are folded as unsigned bit patterns, so XOR(12, 10) gives 6 and AND(-1, 255)
  // gives 255.
  uint32_t accumulator = static_cast<uint32_t>(first);
  for (;;) {
    int32_t value = 0;
    if (!NextLong(engine, value)) return;
    const uint32_t b = static_cast<uint32_t>(value);
    switch (op) {
      case Combine::And: accumulator &= b; break;
      case Combine::Or: accumulator |= b; break;
      case Combine::Xor: accumulator ^= b; break;
    }
    const ListGoesOn next = NextCommaOrClose(engine);
    if (next == ListGoesOn::Failed) return;
    if (next == ListGoesOn::Close) break;
  }
  SetLong(result, static_cast<int32_t>(accumulator));
}

void And(ScriptEngine& engine, ScriptVariable& result) { BitwiseOrLogical(engine, result, Combine::And); }
void Or(ScriptEngine& engine, ScriptVariable& result) { BitwiseOrLogical(engine, result, Combine::Or); }
void Xor(ScriptEngine& engine, ScriptVariable& result) { BitwiseOrLogical(engine, result, Combine::Xor); }

// The five low bits of n count, zeros come in on either side.
void Shift(ScriptEngine& engine, ScriptVariable& result, bool left) {
  int32_t a = 0, n = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, a) || !NextComma(engine) || !NextLong(engine, n) ||
      !NextCloseParen(engine))
    return;
  const uint32_t bits = static_cast<uint32_t>(a);
  // Only the low five bits count: SHL(1, 33) shifts by 1 and gives 2, and a count of -1 shifts by
  // 31.
  const unsigned count = static_cast<unsigned>(n) & 31u;
  // The shift is on the unsigned pattern, so SHR(-1, 28) gives 15, not -1.
  SetLong(result, static_cast<int32_t>(left ? bits << count : bits >> count));
}

void Shl(ScriptEngine& engine, ScriptVariable& result) { Shift(engine, result, true); }
void Shr(ScriptEngine& engine, ScriptVariable& result) { Shift(engine, result, false); }

const FunctionEntry kLogicFunctions[] = {
    {"NOT", Not}, {"AND", And}, {"OR", Or}, {"XOR", Xor}, {"SHL", Shl}, {"SHR", Shr},
};

}  // namespace

// False when the interpreter knows none of a name in the table.
bool RegisterLogicFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kLogicFunctions); }

}  // namespace script
