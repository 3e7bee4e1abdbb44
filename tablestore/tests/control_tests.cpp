/*
 * Exercises CControlDB against a real CONTROL.DB made afresh in each test's folder. Records go in
 * through InsertRecord, UpdateRecord or an update-file import, and come back through GetControl or
 * as raw bytes from GetEqual, so both the conversions and the stored layout are pinned. Keys are
 * stored 30 characters wide and in upper case, and the tests mix short, lower-case and overlong
 * keys to show that writes and lookups agree on that form. CreateTable has to succeed before any
 * other call on the table.
 */
#include <gtest/gtest.h>

#include "control.h"
#include "testdb.h"

namespace {
using Control = DbFolderTest;

std::string Key(const std::string& k) { return W(k, 30); }
}  // namespace

TEST_F(Control, LookupPadsAndUpperCasesTheKey) {
  CControlDB db;
  ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  CControl c;
  c.Key = "oe_control.min_sls_marg";  // short and lower case
  c.Type = 'F';
  c.Real = 12.5;
  ASSERT_EQ(db.InsertRecord(c), 0);

  CControl out;
  ASSERT_EQ(db.GetControl(out, "OE_CONTROL.MIN_SLS_MARG"), 0);
  EXPECT_EQ(out.Key, Key("OE_CONTROL.MIN_SLS_MARG"));
  EXPECT_EQ(out.Type, 'F');
  EXPECT_DOUBLE_EQ(out.Real, 12.5);
  ASSERT_EQ(db.GetControl(out, "oe_control.min_sls_marg"), 0);

  CControl missing;
  missing.Integer = 77;
  // Status 4 means the key was not found. The caller's object must survive that, so a default set
  // beforehand stays usable.
  EXPECT_EQ(db.GetControl(missing, "NO_SUCH.KEY"), 4);
  EXPECT_EQ(missing.Integer, 77);  // left as it was

  // A key longer than 30 characters is cut to 30.
  CControl longKey;
  // This key has 34 characters and the one looked up below has 40. Both cut to
  // AREA_AREA_AREA.NAME_NAME_NAME_ once upper-cased, so they name the same record although they
  // differ further on.
  longKey.Key = "AREA_AREA_AREA.NAME_NAME_NAME_NAME";
  longKey.Type = 'C';
  longKey.Value = "text";
  ASSERT_EQ(db.InsertRecord(longKey), 0);
  ASSERT_EQ(db.GetControl(out, "area_area_area.name_name_name_n_anything"), 0);
  EXPECT_EQ(out.Type, 'C');
  EXPECT_EQ(out.Value, "TEXT");
}

TEST_F(Control, RecordBytesAreTheFileLayout) {
  CControlDB db;
  ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  CControl c;
  c.Key = "A.B";
  c.Type = 'I';
  c.Flag = true;
  c.Integer = -2;
  c.Real = 1.0;
  c.Value = "v";
  ASSERT_EQ(db.InsertRecord(c), 0);
  uint8_t rec[304];
  // Carries the buffer size in and the record length out, hence the check against 304 after the
  // read.
  uint16_t len = sizeof rec;
  std::string key = Key("A.B");
  ASSERT_EQ(db.GetEqual(rec, &len, key.data(), 0), 0);
  ASSERT_EQ(len, 304);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 30), key);
  EXPECT_EQ(rec[30], 'I');
  EXPECT_EQ(rec[31], 'Y');
  EXPECT_EQ(fields::GetI32(rec, 32), -2);
  // The integer fills bytes 32 to 35 and the double starts at 40, a multiple of 8, which leaves a
  // gap of four bytes between them.
  EXPECT_EQ(fields::GetF64(rec, 40), 1.0);
  EXPECT_EQ(rec[48], 'V');
  EXPECT_EQ(rec[49], 0);
}

TEST_F(Control, UpdateWithAShortKeyFindsThePaddedRecord) {
  CControlDB db;
  ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  CControl c;
  c.Key = Key("X.Y");
  c.Type = 'I';
  c.Integer = 1;
  ASSERT_EQ(db.InsertRecord(c), 0);
  // The object's own key is neither padded nor upper-cased. A count of 1 afterwards proves the
  // update replaced the record instead of adding a second one.
  CControl shortKey;
  shortKey.Key = "x.y";
  shortKey.Type = 'I';
  shortKey.Integer = 2;
  ASSERT_EQ(db.UpdateRecord(shortKey), 0);
  EXPECT_EQ(db.GetRecordCount(), 1);
  CControl out;
  ASSERT_EQ(db.GetControl(out, "X.Y"), 0);
  EXPECT_EQ(out.Integer, 2);
  EXPECT_EQ(db.DeleteRecord("x.y"), 0);
  // Deleting a key that is already gone still returns 0.
  EXPECT_EQ(db.DeleteRecord("x.y"), 0);
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(Control, ImportConvertsByTypeLetter) {
  struct Case {
    std::string key;
    std::string typeAndValue;
    char type;
    bool flag;
    int integer;
    double real;
    std::string value;
  };
  // The letter after the key picks the member that receives the value, and the others keep their
  // defaults. A minus sign trails its number: I00012- gives -12. Lower-case b converts like B but
  // is stored as written, and X is handled as text. Text loses its trailing blanks and is
  // upper-cased.
  const std::vector<Case> cases = {
      {"T.FLAG", "By", 'B', true, 0, 0, ""},
      {"T.FLAG_LOWER", "by", 'b', true, 0, 0, ""},
      {"T.FLAG_NO", "BN", 'B', false, 0, 0, ""},
      {"T.INT_NEG", "I00012-", 'I', false, -12, 0, ""},
      {"T.INT_POS", "I00345 ", 'I', false, 345, 0, ""},
      {"T.REAL_NEG", "F0000012.50-", 'F', false, 0, -12.5, ""},
      {"T.REAL", "F   3.25000 ", 'F', false, 0, 3.25, ""},
      {"T.TEXT", "Cmixed Case   ", 'C', false, 0, 0, "MIXED CASE"},
      {"T.TEXT_X", "Xabc", 'X', false, 0, 0, "ABC"},
  };
  UpdateFile f;
  uint32_t start = f.Section(35, 0x309);
  for (auto& c : cases) f.Line(Key(c.key) + c.typeAndValue + "\n");
  std::string path = f.Write();
  CControlDB db;
  ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  for (auto& c : cases) {
    CControl out;
    ASSERT_EQ(db.GetControl(out, c.key.c_str()), 0) << c.key;
    EXPECT_EQ(out.Type, c.type) << c.key;
    EXPECT_EQ(out.Flag, c.flag) << c.key;
    EXPECT_EQ(out.Integer, c.integer) << c.key;
    EXPECT_DOUBLE_EQ(out.Real, c.real) << c.key;
    EXPECT_EQ(out.Value, c.value) << c.key;
  }
}

TEST_F(Control, ImportRewritesDeletesAndStopsAtAMissingNewline) {
  CControlDB db;
  ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  CControl c;
  c.Key = Key("KEEP.ME");
  c.Type = 'I';
  c.Integer = 1;
  ASSERT_EQ(db.InsertRecord(c), 0);
  c.Key = Key("GONE.SOON");
  ASSERT_EQ(db.InsertRecord(c), 0);

  UpdateFile f;
  uint32_t start = f.Section(35, 0x309);
  // A key with nothing behind it is a delete line, and deleting NEVER.THERE adds no error. The
  // TOO.LONG line has no newline of its own, so the import stops there: the changes before it
  // stay, and AFTER.ERROR is not read.
  f.Line(Key("KEEP.ME") + "I00009 \n")
      .Line(Key("GONE.SOON") + "\n")
      .Line(Key("NEVER.THERE") + "\n")
      .Line(Key("TOO.LONG") + "C" + std::string(300, 'v'))
      .Line(Key("AFTER.ERROR") + "I00001 \n");
  std::string path = f.Write();
  auto errors = RunImport(db, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  CControl out;
  ASSERT_EQ(db.GetControl(out, "KEEP.ME"), 0);
  EXPECT_EQ(out.Integer, 9);
  EXPECT_EQ(db.GetControl(out, "GONE.SOON"), 4);
  EXPECT_EQ(db.GetControl(out, "AFTER.ERROR"), 4);
  EXPECT_EQ(db.GetControl(out, "TOO.LONG"), 4);
}
