// ABS, ARCTAN, COS, SIN, EXP, LN, SQR, SQRT, INT, FRAC, TRUNC, ROUND, HI, LO,
// PI and RANDOM. Values a REAL cannot hold, and arguments outside a function's
// domain (SQRT of a negative, LN of 0 or less), stop the script with error 7;
// TRUNC and ROUND beyond the LONG range likewise.
#include <cmath>
#include <cstring>

#include "script/arguments.h"
#include "script/engine.h"
#include "script/error_report.h"
#include "script/function_call.h"
#include "script/lexer.h"
#include "script/library/arg_reading.h"
#include "script/library/library.h"

namespace script {

namespace {

// The REAL nearest pi, exponent byte first.
constexpr uint8_t kPiBytes[6] = {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49};

bool ReadOneReal(ScriptEngine& engine, double& x) {
  return NextOpenParen(engine) && NextReal(engine, x) && NextCloseParen(engine);
}

using RealFunction = double (*)(double);

// domainOk tells whether x belongs to the function's domain.
void OneReal(ScriptEngine& engine, ScriptVariable& result, RealFunction f, bool (*domainOk)(double) = nullptr) {
  double x = 0;
  if (!ReadOneReal(engine, x)) return;
  if (domainOk && !domainOk(x)) {
    ReportError(engine, kErrWrongType);
    return;
  }
  SetRealResult(engine, result, f(x));
}

void Abs(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::fabs(x); }); }
void ArcTan(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::atan(x); }); }
void Cos(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::cos(x); }); }
void Sin(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::sin(x); }); }
void Exp(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::exp(x); }); }
void Sqr(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return x * x; }); }
void Int(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return std::trunc(x); }); }
void Frac(ScriptEngine& e, ScriptVariable& r) { OneReal(e, r, [](double x) { return x - std::trunc(x); }); }
void Ln(ScriptEngine& e, ScriptVariable& r) {
  OneReal(e, r, [](double x) { return std::log(x); }, [](double x) { return x > 0; });
}
void Sqrt(ScriptEngine& e, ScriptVariable& r) {
  OneReal(e, r, [](double x) { return std::sqrt(x); }, [](double x) { return x >= 0; });
}

// A whole number that a LONG holds, else error 7.
void LongOfWhole(ScriptEngine& engine, ScriptVariable& result, double whole) {
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    ReportError(engine, kErrWrongType);
    return;
  }
  SetLong(result, static_cast<int32_t>(whole));
}

void Trunc(ScriptEngine& engine, ScriptVariable& result) {
  double x = 0;
  if (ReadOneReal(engine, x)) LongOfWhole(engine, result, std::trunc(x));
}

// Halves move away from zero.
void Round(ScriptEngine& engine, ScriptVariable& result) {
  double x = 0;
  if (ReadOneReal(engine, x)) LongOfWhole(engine, result, std::round(x));
}

void HiLo(ScriptEngine& engine, ScriptVariable& result, bool high) {
  uint16_t w = 0;
  if (!NextOpenParen(engine) || !NextWord(engine, w) || !NextCloseParen(engine)) return;
  SetWord(result, high ? static_cast<uint16_t>(w >> 8) : static_cast<uint16_t>(w & 0xFF));
}
void Hi(ScriptEngine& engine, ScriptVariable& result) { HiLo(engine, result, true); }
void Lo(ScriptEngine& engine, ScriptVariable& result) { HiLo(engine, result, false); }

void Pi(ScriptEngine&, ScriptVariable& result) {
  result.type = ScriptValueType::REAL;
  std::memcpy(result.value, kPiBytes, sizeof kPiBytes);
}

// One linear congruential sequence, the one RANDOMIZE seeds.
uint32_t NextRandom(ScriptEngine& engine) {
  engine.randomSeed = engine.randomSeed * 134775813u + 1u;
  return engine.randomSeed;
}

// Without a list (the end of the line follows): a REAL in [0, 1); with (n): a
// WORD in [0, n).
void Random(ScriptEngine& engine, ScriptVariable& result) {
  ShortString token;
  NextToken(engine, token);
  if (IsEndOfLine(token)) {
    SetRealResult(engine, result, NextRandom(engine) / 4294967296.0);
    return;
  }
  uint16_t n = 0;
  if (!ExpectOpenParen(engine, token) || !NextWord(engine, n) || !NextCloseParen(engine)) return;
  SetWord(result, static_cast<uint16_t>((static_cast<uint64_t>(NextRandom(engine)) * n) >> 32));
}

const FunctionEntry kMathFunctions[] = {
    {"ABS", Abs},   {"ARCTAN", ArcTan}, {"COS", Cos},     {"EXP", Exp},     {"FRAC", Frac}, {"HI", Hi},
    {"INT", Int},   {"LN", Ln},         {"LO", Lo},       {"TRUNC", Trunc}, {"ROUND", Round}, {"PI", Pi},
    {"RANDOM", Random}, {"SIN", Sin},   {"SQR", Sqr},     {"SQRT", Sqrt},
};

}  // namespace

bool RegisterMathFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kMathFunctions); }

}  // namespace script
