// GETDATE, STRDATE, STRTIME, DAYNUMBER and WEEKDAYNUMBER on the packed DOS
// date-time, with the date and time of the virtual PC.
#include "platform/machine.h"
#include "script/arguments.h"
#include "script/engine.h"
#include "script/function_call.h"
#include "script/library/arg_reading.h"
#include "script/library/date_text.h"
#include "script/library/library.h"

namespace script {

namespace {

// The date is read again when the time reads 00:00, so that a day changing
// between the two readings cannot pair the new time with the old date.
void GetDate(ScriptEngine& engine, ScriptVariable& result) {
  pc::DosDate date = engine.machine.dos.GetDate();
  const pc::DosTime time = engine.machine.dos.GetTime();
  if (time.hour == 0 && time.minute == 0) date = engine.machine.dos.GetDate();
  SetLong(result, PackDateTime(date.year, date.month, date.day, time.hour, time.minute, time.second));
}

// (LONG dt, WORD format)
bool ReadDateTimeAndFormat(ScriptEngine& engine, PackedDateTime& t, uint16_t& format) {
  int32_t packed = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, packed) || !NextComma(engine) || !NextWord(engine, format) ||
      !NextCloseParen(engine))
    return false;
  t = UnpackDateTime(packed);
  return true;
}

void StrDate(ScriptEngine& engine, ScriptVariable& result) {
  PackedDateTime t{};
  uint16_t format = 0;
  if (!ReadDateTimeAndFormat(engine, t, format)) return;
  ShortString s;
  FormatDate(s, t.day, t.month, t.year, format);
  SetStr(result, s.view());
}

void StrTime(ScriptEngine& engine, ScriptVariable& result) {
  PackedDateTime t{};
  uint16_t format = 0;
  if (!ReadDateTimeAndFormat(engine, t, format)) return;
  ShortString s;
  FormatTime(s, t.hour, t.minute, t.second, 0, format);
  SetStr(result, s.view());
}

bool ReadDate(ScriptEngine& engine, PackedDateTime& t) {
  int32_t packed = 0;
  if (!NextOpenParen(engine) || !NextLong(engine, packed) || !NextCloseParen(engine)) return false;
  t = UnpackDateTime(packed);
  return true;
}

void DayNumberFunction(ScriptEngine& engine, ScriptVariable& result) {
  PackedDateTime t{};
  if (ReadDate(engine, t)) SetLong(result, DayNumber(t.day, t.month, t.year));
}

void WeekDayNumber(ScriptEngine& engine, ScriptVariable& result) {
  PackedDateTime t{};
  if (ReadDate(engine, t)) SetWord(result, WeekDay(t.day, t.month, t.year));
}

const FunctionEntry kDateFunctions[] = {
    {"GETDATE", GetDate},           {"STRDATE", StrDate},           {"STRTIME", StrTime},
    {"DAYNUMBER", DayNumberFunction}, {"WEEKDAYNUMBER", WeekDayNumber},
};

}  // namespace

bool RegisterDateFunctions(ScriptEngine& engine) { return RegisterFunctions(engine, kDateFunctions); }

}  // namespace script
