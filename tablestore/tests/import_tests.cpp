/*
 * Exercises the import engine through the small CSampleDB table: where a section starts and stops,
 * what a line does to the table, and how errors end or skip a section. Each test composes a file
 * with UpdateFile, whose Section call returns the offset of the section's first line, writes it
 * out and hands path and offset to RunImport or to BeginImport and ImportStep. The version passed
 * there must match the one given to Section, because it decides the line length. Afterwards the
 * tests compare error messages, stored records and the offset at which the import stopped.
 */
#include <gtest/gtest.h>

#include "sample_table.h"
#include "testdb.h"

namespace {
using Import = DbFolderTest;

// 2 + 10 + 6 + 11 + 1 characters and the newline make 31, the line length for version 0x309.
std::string SampleLine(const std::string& code, const std::string& desc, int qty, double price, char flag) {
  return W(code, 2) + W(desc, 10) + N(qty, 6) + N(price, 11, 2) + flag + "\n";
}
std::string BadLine(const std::string& code) {  // the engine parses it; the insert fails (duplicate)
  return SampleLine(code, "dup", 0, 0, 'N');
}

// Lines whose code starts with 'E' fail to write.
class DuplicateOnWrite : public CSampleDB {
 public:
  // Returns 5 without calling the base class, so nothing is stored and the failure doesn't depend
  // on what the table already holds.
  int WriteImported(CSample& s) override { return s.Code[0] == 'E' ? 5 : CSampleDB::WriteImported(s); }
};
}  // namespace

TEST_F(Import, LinesInsertRewriteAndDelete) {
  {
    CSampleDB t;
    ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
    CSample keep;
    // Has to exist before the import, so that the delete line has a record to remove.
    keep.Code = "KK";
    ASSERT_EQ(t.InsertRecord(keep), 0);
  }
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309);
  // A line with all its fields inserts or rewrites, and one with just the code deletes. The code
  // "ab" is stored as "AB", which is why the third line hits the same record.
  f.Line(SampleLine("ab", "Apples", 12, 1.25, 'y'))
      .Line(SampleLine("CD", "Carrots", -3, -0.5, 'N'))
      .Line(SampleLine("AB", "Apricots", 4, 2.0, 'N'))  // rewrite of AB
      .Line("KK\n")                                     // delete
      .Line("ZZ\n");                                    // delete of a missing key: no message
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.Open(), 0);
  EXPECT_TRUE(RunImport(t, path, start, 0x309).empty());
  CSample s;
  ASSERT_EQ(t.GetRecord(s, "AB"), 0);
  EXPECT_EQ(s.Description, "Apricots");
  EXPECT_EQ(s.Quantity, 4);
  EXPECT_FLOAT_EQ(s.Price, 2.0f);
  ASSERT_EQ(t.GetRecord(s, "CD"), 0);
  EXPECT_EQ(s.Quantity, -3);
  EXPECT_FLOAT_EQ(s.Price, -0.5f);
  EXPECT_EQ(t.GetRecord(s, "KK"), 4);
  // AB and CD remain: three full lines, one of them a rewrite, and KK deleted.
  EXPECT_EQ(t.GetRecordCount(), 2);
}

TEST_F(Import, LineLengthAndFieldsFollowTheFileVersion) {
  UpdateFile f;
  uint32_t start = f.Section(99, 0x400);
  std::string line = SampleLine("EF", "Eggs", 1, 1, 'Y');
  line.insert(line.size() - 1, "Y");  // the second flag arrives from 0x400 on
  f.Line(line);
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, start, 0x400).empty());
  CSample s;
  ASSERT_EQ(t.GetRecord(s, "EF"), 0);
  EXPECT_TRUE(s.Flags[0]);
  EXPECT_TRUE(s.Flags[1]);
}

TEST_F(Import, SectionsEndAtTheNextMarkAndResumeThere) {
  UpdateFile f;
  uint32_t first = f.Section(99, 0x309);
  f.Line(SampleLine("A1", "one", 1, 1, 'N'));
  uint32_t second = f.Section(99, 0x309);
  f.Line(SampleLine("B1", "two", 2, 2, 'N'));
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  EXPECT_TRUE(RunImport(t, path, first, 0x309).empty());
  // The offset lies just past the next section's 0xFF, at its table number.
  EXPECT_EQ(t.GetImportOffset(), second - 8);
  // Eight header bytes lie between the stop offset and the section's first line, beginning with
  // the table number. That is why the second import starts at second and not at the offset where
  // the first one stopped.
  EXPECT_EQ(f.Bytes()[t.GetImportOffset()], 99);
  CSample s;
  EXPECT_EQ(t.GetRecord(s, "B1"), 4);
  EXPECT_TRUE(RunImport(t, path, second, 0x309).empty());
  EXPECT_EQ(t.GetRecord(s, "B1"), 0);
}

TEST_F(Import, EmptySectionEndsAtOnce) {
  UpdateFile f;
  uint32_t first = f.Section(99, 0x309);
  f.Section(99, 0x309);
  f.Line(SampleLine("B1", "two", 2, 2, 'N'));
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  ASSERT_TRUE(t.BeginImport(path.c_str(), first, 0x309, 0));
  EXPECT_FALSE(t.ImportStep());
  // The byte at first is already the next section's 0xFF. The step consumes that one byte and
  // reads no line.
  EXPECT_EQ(t.GetImportOffset(), first + 1);
}

TEST_F(Import, LineWithoutNewlineEndsTheSection) {
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309);
  std::string bad = SampleLine("A1", "one", 1, 1, 'N');
  bad.back() = 'X';
  f.Line(bad).Line(SampleLine("B1", "two", 2, 2, 'N'));
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  auto errors = RunImport(t, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  // The offset reported is the one just past the 31 characters read, not the start of the bad
  // line.
  EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(start + 31));
  CSample s;
  EXPECT_EQ(t.GetRecord(s, "B1"), 4);  // later lines are not applied
  // The bad line itself isn't stored either, although its fields are all readable.
  EXPECT_EQ(t.GetRecordCount(), 0);
}

TEST_F(Import, TruncatedFileAndOddBytesNeverCrash) {
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309);
  std::string line = SampleLine("A1", "x\xfe\xfe", 1, 1, 'N');
  // Ten of the 31 characters, with both 0xFE bytes among them. Where char is signed those bytes
  // are negative.
  f.Line(line.substr(0, 10));  // cut short
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  auto errors = RunImport(t, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(t.GetRecordCount(), 0);
}

TEST_F(Import, TenErrorsSkipToTheNextSection) {
  // Runs on both sides of the limit: with 9 errors the OK line is still applied, with 10 it is
  // skipped. Both runs must stop at the same offset, just past the next section's mark.
  for (int bad : {9, 10}) {
    UpdateFile f;
    uint32_t start = f.Section(99, 0x309);
    for (int i = 0; i < bad; ++i) f.Line(BadLine("E" + std::to_string(i)));
    f.Line(SampleLine("OK", "after", 1, 1, 'N'));
    uint32_t next = f.Section(99, 0x309);
    f.Line(SampleLine("N1", "next", 1, 1, 'N'));
    std::string path = f.Write();
    DuplicateOnWrite t;
    // Also has to clear the table left by the previous pass; otherwise the OK record stored with 9
    // errors would still be found in the pass with 10.
    ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
    auto errors = RunImport(t, path, start, 0x309);
    // Nine errors leave the import running; the tenth skips the rest of the section.
    EXPECT_EQ(errors.size(), static_cast<size_t>(bad));
    for (auto& e : errors) EXPECT_EQ(e, "Error 5 Writing to Database");
    EXPECT_EQ(t.GetImportOffset(), next - 8) << bad;
    CSample s;
    EXPECT_EQ(t.GetRecord(s, "OK"), bad == 9 ? 0 : 4) << bad;
    EXPECT_EQ(t.GetRecord(s, "N1"), 4);
  }
}

TEST_F(Import, TenErrorsWithoutAnotherSectionCannotRecover) {
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309);
  for (int i = 0; i < 12; ++i) f.Line(BadLine("E" + std::to_string(i)));
  std::string path = f.Write();
  DuplicateOnWrite t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  auto errors = RunImport(t, path, start, 0x309);
  // Twelve lines would fail, but the last two are never tried.
  EXPECT_EQ(errors.size(), 10u);  // the scan reaches the end of the data: nothing more to say
  EXPECT_GE(t.GetImportOffset(), f.Offset() - 1);
}

TEST_F(Import, StartOffsetsAndProgress) {
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309);
  for (int i = 0; i < 4; ++i) f.Line(SampleLine("P" + std::to_string(i), "p", i, i, 'N'));
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  EXPECT_FALSE(t.BeginImport(path.c_str(), f.Offset(), 0x309, 0));      // at the length
  EXPECT_FALSE(t.BeginImport(path.c_str(), f.Offset() + 5, 0x309, 0));  // past it
  EXPECT_FALSE(t.BeginImport("NOFILE.TXT", 0, 0x309, 0));
  // The last byte: starts, and the first step ends it without reading a line.
  EXPECT_TRUE(t.BeginImport(path.c_str(), f.Offset() - 1, 0x309, 0));
  EXPECT_FALSE(t.ImportStep());

  // The same object can start again after refused and finished imports.
  ASSERT_TRUE(t.BeginImport(path.c_str(), start, 0x309, 0));
  int last = t.GetImportProgress();
  while (t.ImportStep()) {
    EXPECT_GE(t.GetImportProgress(), last);
    last = t.GetImportProgress();
  }
  // Past the last newline the offset is one beyond the end offset.
  EXPECT_GE(t.GetImportProgress(), 10000);
  // The upper limit leaves room for that one extra byte; progress is not cut off at 10000.
  EXPECT_LE(t.GetImportProgress(), 10100);
  EXPECT_EQ(t.GetRecordCount(), 4);

  // A table that is not imported never starts.
  struct Local : CSampleDB {
    // A line length of 0 marks the table as not imported. Path and offset are the ones that worked
    // above, so the refusal can come from nothing else.
    int GetImportLineLength() override { return 0; }
  } local;
  EXPECT_FALSE(local.BeginImport(path.c_str(), start, 0x309, 0));
}

TEST_F(Import, RecreateReplacesTheOpenFile) {
  {
    CSampleDB t;
    ASSERT_EQ(t.CreateTable("ALT.DB"), 0);
    CSample s;
    s.Code = "OLD";
    ASSERT_EQ(t.InsertRecord(s), 0);
    // Both files must exist, so that a recreate aimed at the default name would do visible damage
    // to SAMPLE.DB.
    ASSERT_EQ(CSampleDB().CreateTable("SAMPLE.DB"), 0);
  }
  {
    // Open without a name takes the default file, SAMPLE.DB.
    CSampleDB d;
    ASSERT_EQ(d.Open(), 0);
    CSample s;
    s.Code = "DF";
    ASSERT_EQ(d.InsertRecord(s), 0);
  }
  UpdateFile f;
  uint32_t start = f.Section(99, 0x309, true);
  f.Line(SampleLine("NW", "new", 1, 1, 'N'));
  std::string path = f.Write();
  CSampleDB t;
  ASSERT_EQ(t.Open("ALT.DB"), 0);
  // The table was opened as ALT.DB, so that is the file the recreate has to empty and fill, under
  // the same name.
  EXPECT_TRUE(RunImport(t, path, start, 0x309, true).empty());
  CSample s;
  EXPECT_EQ(t.GetRecord(s, "OL"), 4);
  EXPECT_EQ(t.GetRecord(s, "NW"), 0);
  EXPECT_EQ(t.GetOpenFileName(), "ALT.DB");
  CSampleDB d;
  ASSERT_EQ(d.Open(), 0);
  EXPECT_EQ(d.GetRecord(s, "DF"), 0);  // the default file was left alone
}
