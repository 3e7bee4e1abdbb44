/*
 * Checks the fixed-width record fields, the clock and the number parsers. The field tests look at
 * raw bytes as well as values read back, so an error shared by a Put and its Get still shows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "clock.h"
#include "fields.h"
#include "numparse.h"

using namespace fields;

TEST(Fields, TextPaddingAndFullWidth) {
  uint8_t rec[12];
  // The 0xAA filler exposes a write outside the field: bytes 0 and 6 border the five at offset 1.
  std::memset(rec, 0xAA, sizeof rec);
  PutText(rec, 1, 5, "AB");
  EXPECT_EQ(0, std::memcmp(rec + 1, "AB\0\0\0", 5));
  EXPECT_EQ(rec[0], 0xAA);
  EXPECT_EQ(rec[6], 0xAA);
  EXPECT_EQ(GetText(rec, 1, 5), "AB");
  PutText(rec, 1, 5, "ABCDEFG");  // cut, no terminator
  EXPECT_EQ(0, std::memcmp(rec + 1, "ABCDE", 5));
  EXPECT_EQ(rec[6], 0xAA);
  EXPECT_EQ(GetText(rec, 1, 5), "ABCDE");
  PutText(rec, 0, 4, "X", Pad::Blank);
  EXPECT_EQ(0, std::memcmp(rec, "X   ", 4));
}

TEST(Fields, NumbersAreLittleEndianAtTheirWidth) {
  // The fields are packed without gaps, so the double at offset 10 is not aligned to its size.
  uint8_t rec[32] = {};
  PutI16(rec, 0, -2);
  PutI32(rec, 2, 0x01020304);
  PutF32(rec, 6, 1.5f);
  PutF64(rec, 10, -0.25);
  PutTime32(rec, 18, -1);
  EXPECT_EQ(rec[0], 0xFE);
  EXPECT_EQ(rec[1], 0xFF);
  EXPECT_EQ(rec[2], 0x04);
  EXPECT_EQ(rec[5], 0x01);
  EXPECT_EQ(GetI16(rec, 0), -2);
  EXPECT_EQ(GetI32(rec, 2), 0x01020304);
  EXPECT_EQ(GetF32(rec, 6), 1.5f);
  EXPECT_EQ(GetF64(rec, 10), -0.25);
  EXPECT_EQ(GetTime32(rec, 18), -1);  // sign-extended
  PutFlag(rec, 22, true);
  EXPECT_EQ(rec[22], 'Y');
  rec[23] = 'y';
  EXPECT_TRUE(GetFlag(rec, 23));
}

TEST(Clock, PinnedNowAndNegativeTimesAreNone) {
  qclock::PinNow(1000);
  EXPECT_EQ(qclock::Now(), 1000);
  // An empty value lifts the pin, so Now moves on from 1000.
  qclock::SetNowForTests({});
  EXPECT_GT(qclock::Now(), 1600000000);
  std::tm tm{};
  // A marker: a refused conversion must leave the caller's tm as it was.
  tm.tm_year = 99;
  EXPECT_FALSE(qclock::ToLocal(-1, tm));
  EXPECT_FALSE(qclock::ToLocal(-5000, tm));
  EXPECT_EQ(tm.tm_year, 99);
  EXPECT_EQ(qclock::FormatLocal(-1, "%Y"), "");
  qclock::Time t = qclock::FromLocal(2005, 7, 4, 12);
  ASSERT_NE(t, qclock::kNoTime);
  EXPECT_EQ(qclock::FormatLocal(t, "%m/%d/%Y %H:%M"), "07/04/2005 12:00");
  EXPECT_EQ(qclock::FromLocal(2040, 1, 1), qclock::kNoTime);  // beyond the 32-bit stored form
}

TEST(NumParse, CLocaleWhateverTheProcessSays) {
  // The lenient parsers stop at the first character that doesn't fit, so a trailing minus is no
  // sign: the result is 12.5, not -12.5.
  EXPECT_DOUBLE_EQ(numparse::ToDouble("  12.50-"), 12.5);
  // Leading zeros do not mean octal, which would give 10.
  EXPECT_EQ(numparse::ToLong("00012-"), 12);
  EXPECT_EQ(numparse::ToDouble("x"), 0.0);
  EXPECT_EQ(numparse::ToDouble(nullptr), 0.0);
}

// A typed whole number: blanks around it are fine, anything else in it, no
// digits at all, or a number an int cannot hold is refused.
TEST(NumParse, WholeNumberAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"50", true, 50},  {" -7 ", true, -7}, {"+12", true, 12},        {"2147483647", true, 2147483647},
      {"", false, 0},    {"  ", false, 0},   {"12.5", false, 0},       {"12a", false, 0},
      {"1 2", false, 0}, {"- 3", false, 0},  {"2147483648", false, 0}, {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    // Preset to a value no case expects, to show that refused text leaves the output untouched.
    int value = -99;
    EXPECT_EQ(numparse::ParseInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
  }
  int value = 1;
  EXPECT_FALSE(numparse::ParseInt(nullptr, value));
}
