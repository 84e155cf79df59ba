// Dates and times as the scripts see them: the packed DOS date-time, serial day
// numbers and week days, and the French date and time texts of STRDATE/STRTIME.
#pragma once

#include <cstdint>

#include "common/short_string.h"

struct PackedDateTime {
  uint16_t year;  // 1980-2107
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;  // even: the packed form keeps seconds / 2
};

// The DOS file time layout: year-1980 in bits 25-31, month 21-24, day 16-20,
// hour 11-15, minute 5-10, second/2 in 0-4.
int32_t PackDateTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);
PackedDateTime UnpackDateTime(int32_t packed);

// Consecutive days get consecutive numbers; 1 January 1980 is 145077.
int32_t DayNumber(uint16_t day, uint16_t month, uint16_t year);
// 0 Sunday to 6 Saturday.
uint16_t WeekDay(uint16_t day, uint16_t month, uint16_t year);

// Append the date or the time, laid out by a format word, after the end of text.
void FormatDate(ShortString& text, uint16_t day, uint16_t month, uint16_t year, uint16_t format);
void FormatTime(ShortString& text, uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths,
                uint16_t format);
