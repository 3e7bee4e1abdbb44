#include <gtest/gtest.h>

#include "recmgr.h"
#include "sample_table.h"
#include "testdb.h"

using TableBase = DbFolderTest;

TEST_F(TableBase, ClosedTableAnswersNotOpenAndCountsOne) {
  CSampleDB t;
  uint8_t buf[64];
  uint16_t len = sizeof buf;
  uint8_t key[64] = {};
  EXPECT_EQ(t.GetFirst(buf, &len, key, 0), 3);
  EXPECT_EQ(t.GetNext(buf, &len, key, 0), 3);
  EXPECT_EQ(t.Insert(buf, &len, key, 0), 3);
  EXPECT_EQ(t.Update(buf, &len, key, 0), 3);
  EXPECT_EQ(t.Delete(), 3);
  EXPECT_EQ(t.StepFirst(buf, &len), 3);
  EXPECT_EQ(t.Stat(buf, &len, reinterpret_cast<char*>(key)), 3);
  EXPECT_EQ(t.BeginTransaction(), 3);
  EXPECT_EQ(t.GetRecordCount(), 1);
  EXPECT_EQ(t.Close(), 3);
  EXPECT_TRUE(t.GetOpenFileName().IsEmpty());
  // Version works on a closed table.
  len = sizeof buf;
  EXPECT_EQ(t.Version(buf, &len), 0);
}

TEST_F(TableBase, OpenMissingThenCreateOpenTwiceAndClose) {
  CSampleDB t;
  EXPECT_EQ(t.Open(), 12);
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  EXPECT_TRUE(t.IsOpen());
  EXPECT_EQ(t.GetOpenFileName(), "SAMPLE.DB");
  EXPECT_EQ(t.Open("SAMPLE.DB"), 0);  // same name: nothing to do
  EXPECT_EQ(t.GetRecordCount(), 0);
  CSample s;
  s.Code = "ab";
  ASSERT_EQ(t.InsertRecord(s), 0);
  EXPECT_EQ(t.GetRecordCount(), 1);

  // Another name closes the first file first.
  CSampleDB other;
  ASSERT_EQ(other.CreateTable("OTHER.DB"), 0);
  other.Close();
  EXPECT_EQ(t.Open("OTHER.DB"), 0);
  EXPECT_EQ(t.GetOpenFileName(), "OTHER.DB");
  EXPECT_EQ(t.GetRecordCount(), 0);
  EXPECT_EQ(t.Close(), 0);
  EXPECT_EQ(t.Close(), 3);
  EXPECT_TRUE(t.GetOpenFileName().IsEmpty());
}

TEST_F(TableBase, FileNamesMatchWithoutCase) {
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("Sample.db"), 0);
  t.Close();
  EXPECT_TRUE(std::filesystem::exists("SAMPLE.DB"));
  EXPECT_EQ(t.Open("sample.DB"), 0);
}

TEST_F(TableBase, DeclaredRecordRoundTripsAndKeepsUnusedBytes) {
  CSampleDB t;
  ASSERT_EQ(t.CreateTable("SAMPLE.DB"), 0);
  CSample s;
  s.Code = "x1";
  s.Description = "Widget";
  s.Quantity = -7;
  s.Price = 2.5f;
  s.Flags[1] = true;
  ASSERT_EQ(t.InsertRecord(s), 0);
  EXPECT_EQ(s.Code, "X1");  // keys are upper-cased as they are written

  uint8_t rec[24];
  uint16_t len = sizeof rec;
  uint8_t key[8] = {'X', '1'};
  ASSERT_EQ(t.GetEqual(rec, &len, key, 0), 0);
  ASSERT_EQ(len, 24);
  const uint8_t expect[24] = {'X', '1', 'W', 'i', 'd', 'g', 'e', 't', 0, 0, 0, 0,
                              0xF9, 0xFF, 0xFF, 0xFF, 0, 0, 0x20, 0x40, 'N', 'Y', 0, 0};
  EXPECT_EQ(0, std::memcmp(rec, expect, 24));

  // Bytes the layout does not use survive an update.
  rec[23] = 0x5A;
  ASSERT_EQ(t.Update(rec, &len, key, 0), 0);
  CSample u;
  u.Code = "X1";
  ASSERT_EQ(t.GetRecordByObjectKey(u), 0);
  u.Quantity = 3;
  ASSERT_EQ(t.UpdateRecord(u), 0);
  len = sizeof rec;
  ASSERT_EQ(t.GetEqual(rec, &len, key, 0), 0);
  EXPECT_EQ(rec[23], 0x5A);
  EXPECT_EQ(fields::GetI32(rec, 12), 3);
  EXPECT_EQ(t.DeleteRecordByObjectKey(u), 0);
  EXPECT_EQ(t.DeleteRecordByObjectKey(u), 0);  // missing is success
}

TEST_F(TableBase, WrongRecordLengthAnswers22) {
  // A file of another record length under the table's name.
  uint8_t spec[32] = {};
  fields::PutU16(spec, 0, 40);
  fields::PutU16(spec, 2, 1024);
  fields::PutU16(spec, 4, 1);
  fields::PutU16(spec, 16, 1);
  fields::PutU16(spec, 18, 2);
  uint8_t pos[128] = {};
  char name[] = "SAMPLE.DB";
  uint16_t len = sizeof spec;
  ASSERT_EQ(BTRV(recmgr::kCreate, pos, spec, &len, name, 0), 0);
  uint8_t rec[40] = {'A', 'A'};
  len = 40;
  ASSERT_EQ(BTRV(recmgr::kOpen, pos, nullptr, nullptr, name, 0), 0);
  ASSERT_EQ(BTRV(recmgr::kInsert, pos, rec, &len, rec, 0), 0);
  ASSERT_EQ(BTRV(recmgr::kClose, pos, nullptr, nullptr, nullptr, 0), 0);

  CSampleDB t;
  ASSERT_EQ(t.Open(), 0);
  CSample s;
  EXPECT_EQ(t.GetFirstRecord(s), 22);
}

// The name for a file being built or moved aside: inside TEMP, which is made
// when it is missing, free, and not left behind as a file.
TEST_F(TableBase, TempFileNamesAreFreshAndMakeTheirFolder) {
  std::filesystem::remove_all("TEMP");
  const CString first = MakeTempFileName();
  const CString second = MakeTempFileName();
  EXPECT_TRUE(std::filesystem::is_directory("TEMP"));
  for (const CString& name : {first, second}) {
    EXPECT_EQ(name.str().rfind("TEMP/TMP", 0), 0u) << name.str();
    EXPECT_FALSE(std::filesystem::exists(name.str()));
  }
  EXPECT_NE(first, second);
}
