// A whole update file of several tables, taken section by section the way the
// host exchange does: the table number byte at the resume offset picks the
// table, the section header gives version and re-create, and the import
// resumes at GetImportOffset after each section.
#include <gtest/gtest.h>

#include "control.h"
#include "reason.h"
#include "registry.h"
#include "sample_table.h"
#include "testdb.h"

namespace {
using UpdateFileImport = DbFolderTest;

// Table 99 stands for a table whose every write fails.
struct FailingSample : CSampleDB {
  int WriteImported(CSample&) override { return 5; }
};

std::unique_ptr<CBtrieveDB> MakeTable(int number) {
  if (number == 99) return std::make_unique<FailingSample>();
  return CreateTableObject(number);
}

struct SectionRun {
  int table;
  std::vector<std::string> errors;
};

// Reads the framing at `offset` (the table number byte), runs the section and
// answers where the next one starts.
std::vector<SectionRun> ImportAll(const std::string& path, const std::string& bytes) {
  std::vector<SectionRun> runs;
  uint32_t offset = 1;  // just past the file's first 0xFF
  while (offset < bytes.size()) {
    int number = static_cast<unsigned char>(bytes[offset]);
    uint32_t start = offset + 1;
    int version = 0;
    bool recreate = false;
    if (bytes[start] != '\n') {
      version = std::stoi(bytes.substr(start, 6));
      recreate = bytes[start + 6] == 'Y';
      start += 7;
    }
    auto table = MakeTable(number);
    if (!table) {
      // A table number that does not exist: skip to the next section.
      size_t next = bytes.find('\xff', start);
      runs.push_back({number, {"<no table>"}});
      if (next == std::string::npos) break;
      offset = static_cast<uint32_t>(next + 1);
      continue;
    }
    if (table->Open() == kStatusFileNotFound) table->CreateTable(table->GetFileName());
    runs.push_back({number, RunImport(*table, path, start, version, recreate)});
    offset = table->GetImportOffset();
  }
  return runs;
}
}  // namespace

TEST_F(UpdateFileImport, SectionsOfSeveralTablesWithErrorsAndRecovery) {
  UpdateFile f;
  f.Section(35, 777);
  f.Line(W("OE_CONTROL.MAX_SLS_MARG", 30) + "F0000042.50 \n");
  f.Section(99, 777);  // twelve failing lines: the tenth error skips the rest
  for (int i = 0; i < 12; ++i) f.Line(W("E" + std::to_string(i), 2) + W("x", 10) + N(1, 6) + N(1, 11, 2) + "N\n");
  f.Section(60, 777);  // no such table
  f.Line("whatever\n");
  f.Section(17, 777);
  f.Line(W("Damaged", 15) + "R1" + "YyNnYNY" + "\n");
  f.Line("R1\n");  // and deleted again
  f.Line(W("Kept", 15) + "r2" + "NNNNYNN" + "\n");
  f.Section(35, 777);
  f.Line(W("SECOND.SECTION", 30) + "BY\n");
  f.Line(W("BAD.LINE", 30) + "C" + std::string(300, 'x'));  // no newline within reach
  f.Line(W("NEVER.READ", 30) + "I00001 \n");
  std::string path = f.Write();

  auto runs = ImportAll(path, f.Bytes());
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].table, 35);
  EXPECT_TRUE(runs[0].errors.empty());
  EXPECT_EQ(runs[1].table, 99);
  EXPECT_EQ(runs[1].errors, std::vector<std::string>(10, "Error 5 Writing to Database"));
  EXPECT_EQ(runs[2].table, 60);
  EXPECT_EQ(runs[3].table, 17);
  EXPECT_TRUE(runs[3].errors.empty());
  EXPECT_EQ(runs[4].table, 35);
  ASSERT_EQ(runs[4].errors.size(), 1u);
  EXPECT_EQ(runs[4].errors[0].rfind("Invalid Record Format at offset ", 0), 0u);

  CControlDB control;
  ASSERT_EQ(control.Open(), 0);
  CControl c;
  ASSERT_EQ(control.GetControl(c, "OE_CONTROL.MAX_SLS_MARG"), 0);
  EXPECT_DOUBLE_EQ(c.Real, 42.5);
  ASSERT_EQ(control.GetControl(c, "SECOND.SECTION"), 0);
  EXPECT_TRUE(c.Flag);
  EXPECT_EQ(control.GetControl(c, "NEVER.READ"), 4);

  CReasonDB reasons;
  ASSERT_EQ(reasons.Open(), 0);
  CReason r;
  EXPECT_EQ(reasons.GetRecord(r, "R1"), 4);
  ASSERT_EQ(reasons.GetRecord(r, "R2"), 0);
  EXPECT_TRUE(r.Flags[4]);
  EXPECT_EQ(reasons.GetRecordCount(), 1);
}
