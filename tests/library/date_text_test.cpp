// Day numbers, week days and the date and time texts of every format bit.
#include "script/library/date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kTuesday5January1993 = 438651055;  // 09:05:30

std::string Date(int32_t packed, uint16_t format) {
  const PackedDateTime t = UnpackDateTime(packed);
  ShortString s;
  FormatDate(s, t.day, t.month, t.year, format);
  return s.str();
}

std::string Time(int32_t packed, uint16_t format) {
  const PackedDateTime t = UnpackDateTime(packed);
  ShortString s;
  FormatTime(s, t.hour, t.minute, t.second, 0, format);
  return s.str();
}

TEST(DateText, PacksTheDosLayout) {
  EXPECT_EQ(PackDateTime(1993, 1, 5, 9, 5, 30), kTuesday5January1993);
  EXPECT_EQ(PackDateTime(1993, 1, 5, 9, 5, 31), kTuesday5January1993);
  const PackedDateTime t = UnpackDateTime(kTuesday5January1993);
  EXPECT_EQ(t.year, 1993);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.hour, 9);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 30);
  EXPECT_EQ(UnpackDateTime(-1).year, 2107);
}

TEST(DateText, DayNumbersAndWeekDays) {
  EXPECT_EQ(DayNumber(17, 10, 1582), 0);
  EXPECT_EQ(DayNumber(1, 1, 1980), 145077);
  EXPECT_EQ(WeekDay(1, 1, 1980), 2);
  EXPECT_EQ(DayNumber(5, 1, 1993), 149830);
  EXPECT_EQ(WeekDay(5, 1, 1993), 2);
  EXPECT_EQ(DayNumber(1, 1, 2000), 152382);
  EXPECT_EQ(WeekDay(1, 1, 2000), 6);
  EXPECT_EQ(DayNumber(1, 3, 2000) - DayNumber(28, 2, 2000), 2);  // 2000 is a leap year
  EXPECT_EQ(DayNumber(1, 3, 2100) - DayNumber(28, 2, 2100), 1);
  // Every day from 1980 to 2107 follows the one before.
  int32_t previous = DayNumber(31, 12, 1979);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (uint16_t y = 1980; y <= 2107; ++y)
    for (uint16_t m = 1; m <= 12; ++m) {
      const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
      const int days = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
      for (uint16_t d = 1; d <= days; ++d) {
        const int32_t n = DayNumber(d, m, y);
        ASSERT_EQ(n, previous + 1) << d << "/" << m << "/" << y;
        ASSERT_LT(WeekDay(d, m, y), 7);
        previous = n;
      }
    }
}

TEST(DateText, DateFormats) {
  const int32_t jan2000 = PackDateTime(2000, 1, 1, 0, 0, 0);
  const int32_t dec2007 = PackDateTime(2007, 12, 25, 0, 0, 0);
  struct Case {
    int32_t packed;
    uint16_t format;
    std::string expected;
  };
  const Case cases[] = {
      {kTuesday5January1993, 0, " 5/O1/93"},
      {kTuesday5January1993, 0x4000, " 5/01/93"},
      {kTuesday5January1993, 0x4080, "05/01/93"},
      {kTuesday5January1993, 0x4275, "Mardi 5 janvier 1993"},
      {kTuesday5January1993, 0x7DA6, "MAR 05-JAN-1993"},
      {kTuesday5January1993, 8, " 5/O1"},
      {kTuesday5January1993, 0x400C, " 5/01/93"},
      {kTuesday5January1993, 0x4003, " 5\t01\t93"},
      {kTuesday5January1993, 0x4010, " 5/1/93"},
      {kTuesday5January1993, 0x4020, " 5/jan/93"},
      {kTuesday5January1993, 0x4420, " 5/jan/93"},
      {kTuesday5January1993, 0x4820, " 5/Jan/93"},
      {kTuesday5January1993, 0x4C30, " 5/JANVIER/93"},
      {kTuesday5January1993, 0x4100, "Mar  5/01/93"},
      {kTuesday5January1993, 0x4300, " 5/01/93"},
      {kTuesday5January1993, 0x5200, "mardi  5/01/93"},
      {kTuesday5January1993, 0x6200, "Mardi  5/01/93"},
      {kTuesday5January1993, 0x7200, "MARDI  5/01/93"},
      {kTuesday5January1993, 0xC0C0, "5/01/93"},
      {jan2000, 0, " 1/O1/OO"},
      {jan2000, 0x4000, " 1/01/00"},
      {jan2000, 0x4004, " 1/01/2000"},
      {jan2000, 0x4200, "Samedi  1/01/00"},
      {dec2007, 0x0139, "Mar 25 decembre"},
      {PackDateTime(2010, 10, 10, 0, 0, 0), 0x0004, "1O/1O/2O1O"},
  };
  for (const auto& c : cases) EXPECT_EQ(Date(c.packed, c.format), c.expected) << std::hex << c.format;
}

TEST(DateText, MonthOutOfRangeWritesItsNumber) {
  ShortString s("x");
  FormatDate(s, 1, 13, 1990, 0x4030);
  EXPECT_EQ(s.str(), "x 1/13/90");
  s.Clear();
  FormatDate(s, 1, 0, 1990, 0x4020);
  EXPECT_EQ(s.str(), " 1/0/90");
}

TEST(DateText, TimeFormats) {
  const int32_t lastSecond = PackDateTime(1990, 1, 1, 23, 59, 59);
  struct Case {
    int32_t packed;
    uint16_t format;
    std::string expected;
  };
  const Case cases[] = {
      {kTuesday5January1993, 0, "O9:O5"},
      {kTuesday5January1993, 0x20, "09:05"},
      {kTuesday5January1993, 0x28, "09:05:30"},
      {kTuesday5January1993, 0x2C, "09:05:30:00"},
      {kTuesday5January1993, 0x30, " 9:05"},
      {kTuesday5January1993, 0x24, "09:05"},
      {kTuesday5January1993, 0x29, "09 05 30"},
      {kTuesday5January1993, 0x2E, "09-05-30-00"},
      {kTuesday5January1993, 0x0F, "O9\tO5\t3O\tOO"},
      {kTuesday5January1993, 0xFFE8, "09:05:30"},
      {kTuesday5January1993, 0xFFF8, " 9:05:30"},
      {lastSecond, 0x28, "23:59:58"},
  };
  for (const auto& c : cases) EXPECT_EQ(Time(c.packed, c.format), c.expected) << std::hex << c.format;
}

TEST(DateText, AppendsAfterExistingTextAndOnlyChangesItsOwnZeros) {
  ShortString s("10 ");
  FormatTime(s, 10, 0, 0, 0, 0);
  EXPECT_EQ(s.str(), "10 1O:OO");
}

}  // namespace
