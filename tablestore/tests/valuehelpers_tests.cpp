/*
 * Tests the helpers that turn values into stored or displayed text and back: scrambling, field
 * cleaning, dates, identifiers, column rules and cost codes. Most tests loop over a table of
 * inputs and expected results, so a new rule is usually a new row. Two pieces of state outlive a
 * call: the settings file, which ScopedSetting swaps for a scratch one, and what the cost-code
 * display has read from CONTROL.DB, which stays in use until ResetCostCode. Cost-code tests
 * therefore write the parameters, reset and then format, in that order.
 */
#include "valuehelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>

#include <unistd.h>

#include "control.h"
#include "settings.h"
#include "recmgr.h"
#include "testdb.h"

namespace {

// Points the registry at a scratch file holding one "Security" value for the
// life of the object.
class ScopedSetting {
 public:
  // mkstemp creates the file, and the descriptor is closed at once because the settings code works
  // by path. The path has to be set before the value is written, or the value would go to another
  // settings file. The destructor sets a default path rather than the previous one, so two of
  // these objects must not be nested.
  ScopedSetting(const char* name, const char* value) {
    char tmpl[] = "/tmp/quintar-settings-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    m_path = tmpl;
    settings::SetSettingsFile(QString::fromStdString(m_path));
    settings::WriteProfileString("Security", name, value);
  }
  ~ScopedSetting() {
    settings::SetSettingsFile(QString());
    std::remove(m_path.c_str());
  }

 private:
  std::string m_path;
};

// The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
// end.
std::string AllBytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

// Each plain byte becomes two characters in the range 65 to 128, so 8 bytes give 16. The loop
// variable is unsigned because 128 would be negative in a signed char and miss the lower bound.
void ExpectScrambledForm(const CString& scrambled, size_t plainLength) {
  ASSERT_EQ(static_cast<size_t>(scrambled.GetLength()), plainLength * 2);
  for (unsigned char c : scrambled.str()) {
    EXPECT_GE(c, 65);
    EXPECT_LE(c, 128);
  }
}

}  // namespace

TEST(ScrambleText, RoundTripsEveryByteValue) {
  // Each byte alone (the chain starts afresh) and all of them in one text
  // (the chain runs through every value and wraps).
  for (int c = 0; c < 256; ++c) {
    // The count constructor keeps the zero byte as a text of length 1; a C string would end there
    // and the first pass would test nothing.
    CString text(std::string(1, static_cast<char>(c)));
    ScrambleText(text);
    ExpectScrambledForm(text, 1);
    UnscrambleText(text);
    EXPECT_EQ(text.str(), std::string(1, static_cast<char>(c))) << "byte " << c;
  }
  const std::string all = AllBytes();
  // Ascending and descending order feed the chain different neighbours, and 300 times 0xFF repeats
  // the highest byte over more than 256 positions.
  for (const std::string& plain : {all, std::string(all.rbegin(), all.rend()), std::string(300, '\xff')}) {
    CString text(plain);
    ScrambleText(text);
    ExpectScrambledForm(text, plain.size());
    UnscrambleText(text);
    EXPECT_EQ(text.str(), plain);
  }
}

TEST(ScrambleText, EmptyStaysEmpty) {
  CString text;
  ScrambleText(text);
  EXPECT_TRUE(text.IsEmpty());
  UnscrambleText(text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(ScrambleText, KeepsTheStoredFormOfTheBuiltInKey) {
  // Stored passwords and roles are in this form; it must never drift.
  CString text("SALESREP");
  ScrambleText(text);
  // The literal is split after \x7f because the c that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(text.str(), "Y|QolXQtW|J\x7f" "cXDD");
  text = "A";
  ScrambleText(text);
  EXPECT_EQ(text.str(), "V\\");
}

TEST(ScrambleText, KeyOverrideFromTheSettings) {
  // Scrambled before any override exists, so it serves as the reference for both halves of the
  // test.
  CString builtIn("SALESREP");
  ScrambleText(builtIn);
  {
    ScopedSetting env("ScrambleKey", "01a2B3c4");
    // Two hex digits make one byte, in text order and in either case: 01, a2, B3, c4.
    EXPECT_EQ(GetScrambleKey(), (std::array<uint8_t, 4>{0x01, 0xA2, 0xB3, 0xC4}));
    CString text("SALESREP");
    ScrambleText(text);
    EXPECT_NE(text, builtIn);
    UnscrambleText(text);
    EXPECT_EQ(text, "SALESREP");
  }
  // An override of seven or nine digits, or one with a G among its eight characters, must be
  // ignored as a whole: the result equals that of the built-in key, not of a partly parsed one.
  for (const char* bad : {"", "0123456", "012345678", "0123456G"}) {
    ScopedSetting env("ScrambleKey", bad);
    CString text("SALESREP");
    ScrambleText(text);
    EXPECT_EQ(text, builtIn) << "override '" << bad << "'";
  }
}

TEST(CleanTransmissionField, BlanksSeparatorsAndControlBytesKeepingLength) {
  // Each replaced byte becomes exactly one space, so field widths survive: in the fourth row 0xE9,
  // 0x80 and 0xFF turn into three spaces beside the one already there, four in all. The third row
  // passes its length explicitly to carry the zero byte.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"A\tB,C\"D", "A B C D"},
      {"line1\nline2\r", "line1 line2 "},
      {std::string("a\0b", 3), "a b"},
      {"caf\xe9 \x80\xff~", "caf    ~"},
      {"plain text 12.5 !#$%&'()*+-./:;<=>?@[\\]^_`{|}", "plain text 12.5 !#$%&'()*+-./:;<=>?@[\\]^_`{|}"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTransmissionField(CString(c.in)).str(), c.out) << c.in;
}

TEST(TrimBlanks, RemoveOnlySpaces) {
  // A tab does not count as a blank and also shields the spaces behind it, so the second row comes
  // back unchanged from both sides.
  struct Case {
    const char *in, *left, *right;
  } cases[] = {
      {"  ab c  ", "ab c  ", "  ab c"},
      {"\t ab \t", "\t ab \t", "\t ab \t"},
      {"    ", "", ""},
      {"", "", ""},
      {"x", "x", "x"},
  };
  for (const Case& c : cases) {
    CString left(c.in), right(c.in);
    TrimLeftBlanks(left);
    TrimRightBlanks(right);
    EXPECT_EQ(left, c.left) << '"' << c.in << '"';
    EXPECT_EQ(right, c.right) << '"' << c.in << '"';
  }
}

TEST(ParseShortDate, DatesAtNoonLocal) {
  // Two-digit years are placed in a century first: 05 and 39 become 2005 and 2039, 55 and 99
  // become 1955 and 1999. The year alone is then clamped to 1971 through 2037, with month and day
  // kept, so 12/31/9999 ends as 12/31/2037.
  struct Case {
    const char* text;
    int year, month, day;
  } cases[] = {
      {"7/4/05", 2005, 7, 4},
      {"1/1/55", 1971, 1, 1},     // 55 stays 55, then clamped
      {"12/31/99", 1999, 12, 31},
      {"3/15/71", 1971, 3, 15},
      {"3/15/70", 1971, 3, 15},   // 70 is not 1970: clamped up
      {"3/15/39", 2037, 3, 15},   // 2039, then clamped
      {"3/15/00", 2000, 3, 15},
      {"06/09/2024", 2024, 6, 9},
      {"6/9/1965", 1971, 6, 9},
      {"6/9/2040", 2037, 6, 9},
      {"12/31/9999", 2037, 12, 31},
      {"  \t07/04/2005", 2005, 7, 4},
      {"7/4/05  ", 2005, 7, 4},
      {"7/4/05/99", 2005, 7, 4},  // the year ends at the first non-digit
      {"3/29/15", 2015, 3, 29},   // daylight saving time in force
  };
  for (const Case& c : cases) {
    qclock::Time t = 0;
    ASSERT_TRUE(ParseShortDate(c.text, t)) << c.text;
    // Converting back to local time checks the hour as well: the March 29 row must still read 12,
    // not 11 or 13, where daylight saving time applies.
    std::tm tm{};
    ASSERT_TRUE(qclock::ToLocal(t, tm)) << c.text;
    EXPECT_EQ(tm.tm_year + 1900, c.year) << c.text;
    EXPECT_EQ(tm.tm_mon + 1, c.month) << c.text;
    EXPECT_EQ(tm.tm_mday, c.day) << c.text;
    EXPECT_EQ(tm.tm_hour, 12) << c.text;
    EXPECT_EQ(tm.tm_min, 0) << c.text;
    EXPECT_EQ(tm.tm_sec, 0) << c.text;
  }
}

TEST(ParseShortDate, EmptyIsNoDate) {
  for (const char* text : {"", "   ", "\t\r\n"}) {
    // The odd start value proves that success without a date really writes kNoTime instead of
    // leaving the variable alone.
    qclock::Time t = 12345;
    EXPECT_TRUE(ParseShortDate(text, t)) << '"' << text << '"';
    EXPECT_EQ(t, qclock::kNoTime);
  }
  qclock::Time t = 12345;
  EXPECT_TRUE(ParseShortDate(nullptr, t));
  EXPECT_EQ(t, qclock::kNoTime);
}

TEST(ParseShortDate, RejectsNonDatesLeavingOutUntouched) {
  // The rows cover a month or day out of range, a wrong or absent separator, a sign, a letter, an
  // absent month and numbers too large for a 32-bit int. Callers may rely on their variable
  // keeping its old value when the answer is false.
  for (const char* text : {"13/1/05", "0/1/05", "5-4-05", "5/4", "5/4-05", "12/0/05", "12/32/05",
                           "-1/4/05", "x/4/05", "/4/05", "99999999999/4/05", "7/99999999999/05"}) {
    qclock::Time t = 12345;
    EXPECT_FALSE(ParseShortDate(text, t)) << text;
    EXPECT_EQ(t, 12345) << text;
  }
}

TEST(MakeGuidString, FormatAndUniquenessWithinOneSecond) {
  std::set<std::string> seen;
  qclock::PinNow(1000000000);  // a clock-seeded generator would repeat itself
  for (int i = 0; i < 2000; ++i) {
    CString id = MakeGuidString();
    const std::string& s = id.str();
    ASSERT_EQ(s.size(), 38u) << s;
    // Braces at 0 and 37 and hyphens at 9, 14, 19 and 24 leave groups of 8, 4, 4, 4 and 12 hex
    // digits, which must be upper case.
    for (size_t k = 0; k < s.size(); ++k) {
      if (k == 0) EXPECT_EQ(s[k], '{');
      else if (k == 37) EXPECT_EQ(s[k], '}');
      else if (k == 9 || k == 14 || k == 19 || k == 24) EXPECT_EQ(s[k], '-') << s;
      else EXPECT_TRUE((s[k] >= '0' && s[k] <= '9') || (s[k] >= 'A' && s[k] <= 'F')) << s;
    }
    EXPECT_TRUE(seen.insert(s).second) << "repeated " << s;
  }
  qclock::SetNowForTests({});
}

TEST(CDataColumn, ConstructorArgumentsLandInTheirMembers) {
  // The three numbers differ from one another, so arguments stored in the wrong member would show.
  // The display order is not an argument and starts at 0.
  CDataColumn column(17, 6, 12, "Qty");
  EXPECT_EQ(column.m_ColumnId, 17);
  EXPECT_EQ(column.m_Format, 6u);
  EXPECT_EQ(column.m_Width, 12);
  EXPECT_EQ(column.GetCaption(), "Qty");
  EXPECT_EQ(column.m_DisplayOrder, 0);
}

TEST(IsColumnAvailable, CostLevelAndListTypeRules) {
  // A row reads cost level, column, list type, answer. Level and list type are separate
  // conditions: column 42 passes at level 1 in list 8, but level 3 does not open it in list 1.
  struct Case {
    int level, column, list;
    bool available;
  } cases[] = {
      // Column 42 belongs to the price book only, and only with costs shown.
      {0, 42, 8, false}, {1, 42, 8, true}, {3, 42, 1, false}, {3, 42, 9, false},
      // The invoice cost needs level 3.
      {2, 64, 1, false}, {3, 64, 1, true}, {2, 64, 8, false}, {3, 64, 8, true},
      // History-only and inventory-only columns.
      {0, 50, 9, true}, {0, 50, 1, false}, {0, 44, 9, true}, {0, 61, 9, true}, {0, 62, 9, false},
      {0, 65, 10, true}, {0, 67, 11, true}, {0, 66, 9, false}, {0, 65, 1, false},
      // 75 only in list type 1.
      {0, 75, 1, true}, {0, 75, 0, false}, {0, 75, 9, false},
      // General cost rules in an order display.
      {0, 9, 0, false}, {1, 9, 0, true}, {0, 12, 3, false}, {1, 40, 3, true},
      {1, 36, 2, false}, {2, 39, 2, true}, {0, 68, 4, false}, {1, 68, 4, true},
      {0, 0, 0, true}, {0, 77, 0, true},
      // Price book: only its own columns; 11, 34 and 68 from level 1; 36 and 37 from 2.
      {3, 0, 8, false}, {0, 1, 8, true}, {0, 11, 8, false}, {1, 11, 8, true},
      {0, 34, 8, false}, {1, 35, 8, true}, {1, 37, 8, false}, {2, 37, 8, true},
      {0, 68, 8, false}, {1, 68, 8, true}, {3, 38, 8, false}, {0, 73, 8, true},
      // Pickup displays.
      {0, 0, 6, true}, {0, 4, 7, false}, {1, 9, 6, true}, {0, 9, 7, false}, {0, 74, 7, true},
      {3, 11, 6, false}, {0, 21, 6, true}, {0, 23, 6, false},
      // Customer item history.
      {0, 4, 9, false}, {0, 7, 9, true}, {3, 38, 9, false}, {3, 37, 9, true}, {0, 76, 9, false},
      // Inventory displays.
      {0, 4, 10, true}, {0, 5, 11, false}, {0, 43, 10, true}, {3, 64, 10, false}, {0, 69, 11, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsColumnAvailable(c.level, c.column, c.list), c.available)
        << "level " << c.level << " column " << c.column << " list " << c.list;
}

// The pickup view applies the same rule under its own name.
TEST(IsDisplayFieldAllowed, PickupDisplays) {
  // Field 9 needs level 1 in display 6, while field 4 is refused there even at level 3 and yet
  // allowed in display 5 at level 0.
  struct Case {
    int level, field, display;
    bool allowed;
  } cases[] = {{1, 9, 6, true}, {0, 9, 6, false}, {3, 4, 6, false}, {0, 4, 5, true}, {3, 75, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsDisplayFieldAllowed(c.level, c.field, c.display), c.allowed)
        << "level " << c.level << " field " << c.field << " display " << c.display;
}

// ---------------------------------------------------------------------------
// The cost-code display reads CONTROL.DB of the current folder.

namespace {

// The loaded parameters belong to the process, not to the fixture, so they are dropped both before
// and after each test; otherwise one test would format with the settings of another.
class CostCodeTest : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    ResetCostCode();
  }
  void TearDown() override {
    ResetCostCode();
    DbFolderTest::TearDown();
  }

  // Writes the parameters (an empty value skips the key) and forgets the
  // loaded mode.
  void WriteControl(const char* encodeStatus, const char* costCode) {
    // A null value leaves the key absent. What has already been loaded stays in force, so a caller
    // that wants the new values must call ResetCostCode itself; ReadsControlOnceUntilReset depends
    // on this.
    CControlDB db;
    if (db.Open() != 0) {
      ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
    }
    Put(db, "ENCODE_STATUS", encodeStatus);
    Put(db, "INV_CONTROL.COST_CODE", costCode);
    db.Close();
  }

  static void Put(CControlDB& db, const char* key, const char* value) {
    // Deleting first lets one table serve a whole loop of cases without a value of the previous
    // row lingering. The delete is expected to answer 0 even in a new table that does not hold the
    // key.
    ASSERT_EQ(db.DeleteRecord(key), 0);
    if (!value) return;
    CControl c;
    c.Key = CControlDB::NormaliseKey(key);
    c.Type = 'C';
    c.Value = value;
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
};

}  // namespace

TEST_F(CostCodeTest, ModesFromEncodeStatus) {
  // In mode 1 the letters of the word stand for 1 to 9 and then 0: with ABCDEFGHIJ, 12.50 gives A,
  // B, point, E, J. Mode 2 blanks the digits but keeps sign and point. REVERSE shares mode 0 and
  // turns the whole text round, sign included, so -03 becomes 30-. Without cents at least two
  // digits appear, and an absent status acts like ENCODE.
  struct Case {
    const char* status;  // null: no ENCODE_STATUS parameter
    const char* costCode;
    float amount;
    bool cents, point;
    const char* text;
    int mode;
  } cases[] = {
      {"NORMAL", nullptr, 12.5f, true, true, "12.50", 0},
      {"NORMAL", nullptr, 12.5f, true, false, "1250", 0},
      {"NORMAL", nullptr, -3.0f, false, false, "-03", 0},
      {"NORMAL", nullptr, 7.99f, false, true, "07", 0},    // truncated, not rounded
      {"NORMAL", nullptr, -7.99f, false, true, "-07", 0},  // toward zero
      {"NORMAL", nullptr, 1234.0f, false, false, "1234", 0},
      {"NORMAL", nullptr, 0.005f, true, true, "0.00", 0},  // a float just below 0.005
      {"REVERSE", nullptr, 12.5f, true, true, "05.21", 0},
      {"REVERSE", nullptr, 12.5f, true, false, "0521", 0},
      {"REVERSE", nullptr, -3.0f, false, false, "30-", 0},
      {"OFF", "ABCDEFGHIJ", 12.5f, true, true, "  .  ", 2},
      {"OFF", nullptr, -3.0f, false, false, "-  ", 2},
      {"ENCODE", "ABCDEFGHIJ", 12.5f, true, true, "AB.EJ", 1},
      {"ENCODE", "ABCDEFGHIJ", 1234567.0f, false, false, "ABCDEFG", 1},
      {"ENCODE", "ABCDEFGHIJ", -90.0f, true, false, "-IJJJ", 1},
      {"ENCODE", "KLMNOPQRSTUVW", 10.0f, false, false, "KT", 1},  // first ten only
      {"ENCODE", "XYZ", 14.0f, false, false, "X ", 1},          // short word: blanks
      {nullptr, "ABCDEFGHIJ", 12.5f, true, true, "AB.EJ", 1},
      {"ENCODE", nullptr, 12.5f, true, true, "QU.TE", 1},       // built-in word
      {nullptr, nullptr, 90.0f, false, false, "LE", 1},
  };
  for (const Case& c : cases) {
    WriteControl(c.status, c.costCode);
    ResetCostCode();
    EXPECT_EQ(FormatCostCode(c.amount, c.cents, c.point).str(), c.text)
        << (c.status ? c.status : "<none>") << " " << c.amount;
    EXPECT_EQ(GetCostCodeMode(), c.mode) << (c.status ? c.status : "<none>");
  }
}

TEST_F(CostCodeTest, ReadsControlOnceUntilReset) {
  WriteControl("NORMAL", "ABCDEFGHIJ");
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "12.50");
  WriteControl("ENCODE", "ABCDEFGHIJ");
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "12.50");  // still the cached mode
  EXPECT_EQ(GetCostCodeMode(), 0);
  ResetCostCode();
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "AB.EJ");
  EXPECT_EQ(GetCostCodeMode(), 1);
  // REVERSE reports mode 0 just as NORMAL does, so the reversal is remembered apart from the mode.
  // Going back to NORMAL checks that a reload clears it; otherwise 12.50 would still print as
  // 05.21.
  WriteControl("REVERSE", nullptr);
  ResetCostCode();
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "05.21");
  WriteControl("NORMAL", nullptr);
  ResetCostCode();
  // The reversed flag does not outlive its load.
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "12.50");
}

TEST_F(CostCodeTest, WithoutControlUsesTheBuiltInWordAndKeepsTheMode) {
  // Loading OFF first sets the mode to 2, a number that the built-in word would not give, so it
  // can be recognised after the file is gone.
  WriteControl("OFF", nullptr);
  EXPECT_EQ(FormatCostCode(1.0f, false, false).str(), "  ");
  EXPECT_EQ(GetCostCodeMode(), 2);
  ASSERT_EQ(RecMgrDeleteFile("CONTROL.DB"), 0);
  ASSERT_FALSE(std::filesystem::exists(Dir() / "CONTROL.DB"));
  ResetCostCode();
  // The amount is encoded with the built-in word although the reported mode stays 2: without the
  // table, the mode number does not tell how the text was made.
  EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "QU.TE");
  EXPECT_EQ(GetCostCodeMode(), 2);  // left as it was
  {
    // The setting must exist before the reset and the next format, which loads it. In this word 1
    // is Z, 2 is Y, 5 is V and 0 is Q, hence ZY.VQ.
    ScopedSetting env("CostCodeWord", "ZYXWVUTSRQ");
    ResetCostCode();
    EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "ZY.VQ");
  }
  // Nine letters, eleven letters and ten with a repeated Z are refused. With the repeat, 1 and 0
  // would both print as Z and the code could not be read back.
  for (const char* bad : {"ZYXWVUTSR", "ZYXWVUTSRQP", "ZYXWVUTSRZ"}) {
    ScopedSetting env("CostCodeWord", bad);
    ResetCostCode();
    EXPECT_EQ(FormatCostCode(12.5f, true, true).str(), "QU.TE") << bad;
  }
}

TEST_F(CostCodeTest, AmountsBeyondIntegerRange) {
  WriteControl("NORMAL", nullptr);
  // 3000000000 exceeds the 32-bit maximum of 2147483647, yet a float holds it exactly, so all
  // digits can be compared.
  EXPECT_EQ(FormatCostCode(3e9f, false, false).str(), "3000000000");
  EXPECT_EQ(FormatCostCode(-3e9f, false, false).str(), "-3000000000");
}
