#include <gtest/gtest.h>

#include "clock.h"
#include "mnprice.h"
#include "testdb.h"

namespace {
class ManualPrices : public PinnedNowTest {
 protected:
  ManualPrices() : PinnedNowTest(qclock::FromLocal(2024, 1, 2, 3, 4, 5)) {}
  void SetUp() override {
    PinnedNowTest::SetUp();
    ASSERT_EQ(db.CreateTable("MNPRICE.DB"), 0);
  }
  void TearDown() override {
    db.Close();
    PinnedNowTest::TearDown();
  }
  // The stored record's bytes under key 0.
  std::string Raw(const std::string& key33) {
    uint8_t rec[88];
    uint16_t len = sizeof rec;
    std::string k = key33;
    if (db.GetEqual(rec, &len, k.data(), 0) != 0) return {};
    return std::string(reinterpret_cast<char*>(rec), len);
  }
  static std::string Key(const std::string& chain, const std::string& fr, const std::string& cust,
                         const std::string& item, const std::string& unit) {
    return W(chain, 4, '\0') + W(fr, 8, '\0') + W(cust, 6, '\0') + W(item, 12, '\0') + W(unit, 3, '\0');
  }
  CManualPriceDB db;
};

const std::string kStampTime = "20240102030405";
const std::string kBlank4 = "    ", kBlank8 = "        ";

// A host quote line: customer, item, unit, change stamp, type, amount, code.
std::string QuoteLine(const std::string& cust, const std::string& item, const std::string& unit,
                      const std::string& stamp, char type, double amount, const std::string& code) {
  return W(cust, 6) + W(item, 12) + W(unit, 3) + W(stamp, 35) + type + N(amount, 11, 2) + W(code, 4) + "\n";
}
std::string DeleteLine(const std::string& cust, const std::string& item, const std::string& unit,
                       const std::string& stamp) {
  return kBlank4 + kBlank8 + W(cust, 6) + W(item, 12) + W(unit, 3) + W(stamp, 35) + "\n";
}
}  // namespace

TEST_F(ManualPrices, RecordBytesAreTheFileLayout) {
  CManualPrice p;
  p.Chain = "ab";
  p.Franchise = "fr1";
  p.CustomerNumber = "c00001";
  p.ItemNumber = "item-1";
  p.UnitCode = "cs";
  p.ChangeStamp = "stamp";
  p.ExtraValue = -7;
  p.ExtraCode = 'x';
  p.MarkupType = 'L';
  p.Amount = -1.5f;
  p.PriceCode = "pc1";
  p.Deleted = true;
  ASSERT_EQ(db.InsertRecord(p), 0);
  EXPECT_EQ(p.Chain, "AB");  // the writer upper-cases the object in place
  std::string r = Raw(Key("AB", "FR1", "C00001", "ITEM-1", "CS"));
  ASSERT_EQ(r.size(), 88u);
  EXPECT_EQ(r.substr(0, 33), Key("AB", "FR1", "C00001", "ITEM-1", "CS"));
  EXPECT_EQ(r.substr(33, 35), W("STAMP", 35, '\0'));
  EXPECT_EQ(fields::GetI32(reinterpret_cast<const uint8_t*>(r.data()), 68), -7);
  EXPECT_EQ(r[72], 'x');
  EXPECT_EQ(r.substr(73, 3), std::string(3, '\0'));
  EXPECT_FLOAT_EQ(fields::GetF32(reinterpret_cast<const uint8_t*>(r.data()), 76), -1.5f);
  EXPECT_EQ(r.substr(80, 4), W("PC1", 4, '\0'));
  EXPECT_EQ(r[84], 'L');
  EXPECT_EQ(r[85], 'Y');
  EXPECT_EQ(r.substr(86, 2), std::string(2, '\0'));

  CManualPrice back;
  ASSERT_EQ(db.GetRecord(back, "ab", "fr1", "c00001", "item-1", "cs"), 0);
  EXPECT_EQ(back.ItemNumber, "ITEM-1");
  EXPECT_EQ(back.ExtraValue, -7);
  EXPECT_EQ(back.PriceCode, "PC1");
  EXPECT_TRUE(back.Deleted);
}

TEST_F(ManualPrices, AmountIsLimitedWhenWrittenAndRead) {
  struct Case {
    float in, out;
  } cases[] = {{12345.67f, 9999.99f}, {-20000.0f, -9999.99f}, {9999.99f, 9999.99f}, {12.25f, 12.25f}};
  for (const auto& c : cases) {
    ASSERT_EQ(db.SavePrice("", "", "C1", "I1", "CS", c.in, "", 'P', false), 0);
    CManualPrice p;
    ASSERT_EQ(db.GetRecord(p, "", "", "C1", "I1", "CS"), 0);
    EXPECT_FLOAT_EQ(p.Amount, c.out) << c.in;
  }
  // A record some other writer left out of range reads back limited.
  std::string r = Raw(Key("", "", "C1", "I1", "CS"));
  fields::PutF32(reinterpret_cast<uint8_t*>(r.data()), 76, -55555.0f);
  uint16_t len = 88;
  std::string k = r.substr(0, 33);
  ASSERT_EQ(db.Update(r.data(), &len, k.data(), 0), 0);
  CManualPrice p;
  ASSERT_EQ(db.GetRecord(p, "", "", "C1", "I1", "CS"), 0);
  EXPECT_FLOAT_EQ(p.Amount, -9999.99f);
}

TEST_F(ManualPrices, ChangeStampIsCustomerItemUnitAndLocalTime) {
  EXPECT_EQ(CManualPriceDB::MakeChangeStamp("C00001", "ITEM1", "CS"), "C00001ITEM1       CS " + kStampTime);
  // Parts are cut to their widths.
  EXPECT_EQ(CManualPriceDB::MakeChangeStamp("C000019", "ITEM123456789", "CSXX"),
            "C00001ITEM12345678CSX" + kStampTime);
  // The destination's bytes after the stamp keep their values.
  char buf[40];
  std::memset(buf, '#', sizeof buf);
  CManualPriceDB::MakeChangeStamp("C1", "I1", "U", buf);
  EXPECT_EQ(std::string(buf, 40), "C1    I1          U  " + kStampTime + "#####");
  // A time that has no local date.
  qclock::PinNow(-1);
  EXPECT_EQ(CManualPriceDB::MakeChangeStamp("C1", "I1", "U").Right(14), "00000000-1-1-1");
}

TEST_F(ManualPrices, SavePriceStampsChangesOnlyAndClearsTheDeletedMark) {
  const CString stamp1 = CManualPriceDB::MakeChangeStamp("C1", "I1", "CS");
  ASSERT_EQ(db.SavePrice(kBlank4.c_str(), kBlank8.c_str(), "c1", "i1", "cs", 2.5f, "ab", 'P', true), 0);
  CManualPrice p;
  ASSERT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS"), 0);
  EXPECT_EQ(p.ChangeStamp, stamp1);
  EXPECT_EQ(p.PriceCode, "AB");
  EXPECT_FALSE(p.Deleted);

  // Marked deleted, then saved again unchanged an hour later: the old stamp
  // stays, the deleted mark goes.
  ASSERT_EQ(db.StampOrDeletePrice(kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS", false), 0);
  qclock::PinNow(qclock::FromLocal(2024, 1, 2, 4, 0, 0));
  ASSERT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS"), 0);
  const CString deletedStamp = p.ChangeStamp;
  ASSERT_EQ(db.SavePrice(kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS", 2.5f, "AB", 'P', true), 0);
  ASSERT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS"), 0);
  EXPECT_EQ(p.ChangeStamp, deletedStamp);
  EXPECT_FALSE(p.Deleted);

  // Each of amount, code and type is a change.
  struct Change {
    float amount;
    const char* code;
    char type;
  } changes[] = {{3.0f, "AB", 'P'}, {3.0f, "AC", 'P'}, {3.0f, "AC", 'M'}};
  int hour = 5;
  for (const auto& c : changes) {
    qclock::PinNow(qclock::FromLocal(2024, 1, 2, hour++, 0, 0));
    ASSERT_EQ(db.SavePrice(kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS", c.amount, c.code, c.type, true), 0);
    ASSERT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C1", "I1", "CS"), 0);
    EXPECT_EQ(p.ChangeStamp, CManualPriceDB::MakeChangeStamp("C1", "I1", "CS")) << c.code << c.type;
  }
  // Without newStamp a new price carries a blank stamp, and a change keeps the old one.
  ASSERT_EQ(db.SavePrice("", "", "C2", "I1", "CS", 1.0f, "", 'F', false), 0);
  ASSERT_EQ(db.GetRecord(p, "", "", "C2", "I1", "CS"), 0);
  EXPECT_EQ(p.ChangeStamp, CString(' ', 35));
  ASSERT_EQ(db.SavePrice("", "", "C2", "I1", "CS", 9.0f, "", 'F', false), 0);
  ASSERT_EQ(db.GetRecord(p, "", "", "C2", "I1", "CS"), 0);
  EXPECT_EQ(p.ChangeStamp, CString(' ', 35));
  EXPECT_FLOAT_EQ(p.Amount, 9.0f);
}

TEST_F(ManualPrices, UpdatesKeepTheBytesNoFieldCovers) {
  ASSERT_EQ(db.SavePrice("", "", "C1", "I1", "CS", 1.0f, "", 'P', true), 0);
  std::string r = Raw(Key("", "", "C1", "I1", "CS"));
  r[73] = 'a';
  r[75] = 'b';
  r[87] = 'c';
  uint16_t len = 88;
  std::string k = r.substr(0, 33);
  ASSERT_EQ(db.Update(r.data(), &len, k.data(), 0), 0);
  ASSERT_EQ(db.SavePrice("", "", "C1", "I1", "CS", 2.0f, "", 'P', true), 0);
  ASSERT_EQ(db.StampOrDeletePrice("", "", "C1", "I1", "CS", false), 0);
  r = Raw(Key("", "", "C1", "I1", "CS"));
  EXPECT_EQ(r[73], 'a');
  EXPECT_EQ(r[75], 'b');
  EXPECT_EQ(r[87], 'c');
}

TEST_F(ManualPrices, StampOrDeletePrice) {
  ASSERT_EQ(db.SavePrice("", "", "C1", "I1", "CS", 1.0f, "", 'P', false), 0);
  ASSERT_EQ(db.StampOrDeletePrice("", "", "C1", "I1", "CS", false), 0);
  CManualPrice p;
  ASSERT_EQ(db.GetRecord(p, "", "", "C1", "I1", "CS"), 0);
  EXPECT_TRUE(p.Deleted);
  EXPECT_EQ(p.ChangeStamp, CManualPriceDB::MakeChangeStamp("C1", "I1", "CS"));

  // Already marked: nothing changes, not even the stamp.
  qclock::PinNow(qclock::FromLocal(2024, 6, 1, 0, 0, 0));
  std::string before = Raw(Key("", "", "C1", "I1", "CS"));
  EXPECT_EQ(db.StampOrDeletePrice("", "", "C1", "I1", "CS", false), 0);
  EXPECT_EQ(Raw(Key("", "", "C1", "I1", "CS")), before);

  EXPECT_EQ(db.StampOrDeletePrice("", "", "C1", "I1", "CS", true), 0);
  EXPECT_EQ(db.GetRecord(p, "", "", "C1", "I1", "CS"), 4);
  EXPECT_EQ(db.StampOrDeletePrice("", "", "C1", "I1", "CS", true), 4);
}

TEST_F(ManualPrices, KeyPartsAreNulPadded) {
  ASSERT_EQ(db.SavePrice("AB", "", "", "I1", "CS", 1.0f, "", 'P', false), 0);
  CManualPrice p;
  EXPECT_EQ(db.GetRecord(p, "ab", "", "", "I1", "CS"), 0);
  EXPECT_EQ(db.GetRecord(p, "AB  ", "", "", "I1", "CS"), 4);
}

TEST_F(ManualPrices, StampedPricesComeAlongTheStampKey) {
  // A blank stamp (no new stamp), a NUL stamp (inserted empty) and two stamped prices.
  ASSERT_EQ(db.SavePrice("", "", "C1", "I1", "CS", 1.0f, "", 'P', false), 0);
  CManualPrice empty;
  empty.CustomerNumber = "C2";
  empty.ItemNumber = "I1";
  empty.UnitCode = "CS";
  ASSERT_EQ(db.InsertRecord(empty), 0);
  ASSERT_EQ(db.SavePrice("", "", "C4", "I1", "CS", 1.0f, "", 'P', true), 0);
  ASSERT_EQ(db.SavePrice("", "", "C3", "I1", "CS", 1.0f, "", 'P', true), 0);
  std::vector<std::string> found;
  CManualPrice p;
  for (int s = db.GetFirstStampedPrice(p); s == 0; s = db.GetNextRecord(p)) found.push_back(p.CustomerNumber.str());
  EXPECT_EQ(found, (std::vector<std::string>{"C3", "C4"}));
  EXPECT_EQ(db.GetCurrentKey(), 2);
}

// The host's lines against the laptop's own unsent changes.
TEST_F(ManualPrices, ImportArbitratesByChangeStamp) {
  const std::string sent = "C00001ITEM1       CS 20231231235959";
  const std::string local = "C00001ITEM1       CS 20240101120000";
  struct Case {
    const char* name;
    std::string localStamp;  // "-" for no local record
    bool localDeleted;
    std::string line;
    bool exists;      // afterwards
    float amount;     // afterwards, when it exists
    std::string stamp;  // afterwards
  } cases[] = {
      {"new quote", "-", false, QuoteLine("c00001", "item1", "cs", sent, 'p', 4.5, "q1"), true, 4.5f, ""},
      {"no local change", "", false, QuoteLine("C00001", "ITEM1", "CS", sent, 'P', 4.5, "Q1"), true, 4.5f, ""},
      {"blank local stamp", std::string(35, ' '), false, QuoteLine("C00001", "ITEM1", "CS", sent, 'P', -4.5, ""),
       true, -4.5f, ""},
      {"host saw the change", sent, false, QuoteLine("C00001", "ITEM1", "CS", sent, 'P', 4.5, ""), true, 4.5f, ""},
      {"unsent local change", local, false, QuoteLine("C00001", "ITEM1", "CS", sent, 'P', 4.5, ""), true, 1.0f,
       local},
      {"delete, no local change", "", false, DeleteLine("C00001", "ITEM1", "CS", sent), false, 0, ""},
      {"delete, host saw the change", sent, false, DeleteLine("C00001", "ITEM1", "CS", sent), false, 0, ""},
      {"delete, unsent local change", local, false, DeleteLine("C00001", "ITEM1", "CS", sent), true, 1.0f, local},
      {"delete, unsent local removal", local, true, DeleteLine("C00001", "ITEM1", "CS", sent), false, 0, ""},
      {"delete of a missing quote", "-", false, DeleteLine("C00001", "ITEM1", "CS", sent), false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(db.CreateTable("MNPRICE.DB"), 0);
    if (c.localStamp != "-") {
      CManualPrice p;
      p.Chain = kBlank4;
      p.Franchise = kBlank8;
      p.CustomerNumber = "C00001";
      p.ItemNumber = W("ITEM1", 12);
      p.UnitCode = "CS ";
      p.ChangeStamp = c.localStamp;
      p.Amount = 1.0f;
      p.MarkupType = 'C';
      p.Deleted = c.localDeleted;
      ASSERT_EQ(db.InsertRecord(p), 0);
    }
    UpdateFile f;
    uint32_t start = f.Section(48, 0x309);
    f.Line(c.line);
    std::string path = f.Write();
    EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
    CManualPrice p;
    int status = db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C00001", W("ITEM1", 12).c_str(), "CS ");
    ASSERT_EQ(status, c.exists ? 0 : 4);
    if (!c.exists) continue;
    EXPECT_FLOAT_EQ(p.Amount, c.amount);
    EXPECT_EQ(p.ChangeStamp, c.stamp);
    EXPECT_FALSE(p.Deleted);
  }
}

TEST_F(ManualPrices, ImportedQuoteIsCustomerLevel) {
  UpdateFile f;
  uint32_t start = f.Section(48, 0x309);
  f.Line(QuoteLine("c00001", "item1", "cs", "", 'l', -12.34, "pc01"));
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  std::string r = Raw(kBlank4 + kBlank8 + "C00001" + W("ITEM1", 12) + "CS ");
  ASSERT_EQ(r.size(), 88u);
  EXPECT_EQ(r.substr(33, 35), std::string(35, '\0'));  // the line's stamp is not stored
  EXPECT_FLOAT_EQ(fields::GetF32(reinterpret_cast<const uint8_t*>(r.data()), 76), -12.34f);
  EXPECT_EQ(r.substr(80, 4), "PC01");
  EXPECT_EQ(r[84], 'L');
  EXPECT_EQ(r[85], 'N');
}

TEST_F(ManualPrices, OlderFilesDeleteWithoutChainAndFranchise) {
  ASSERT_EQ(db.SavePrice(kBlank4.c_str(), kBlank8.c_str(), "C00001", W("ITEM1", 12).c_str(), "CS ", 1.0f, "", 'P',
                         false),
            0);
  ASSERT_EQ(db.SavePrice(kBlank4.c_str(), kBlank8.c_str(), "C00002", W("ITEM1", 12).c_str(), "CS ", 1.0f, "", 'P',
                         false),
            0);
  UpdateFile f;
  uint32_t start = f.Section(48, 0x203);
  f.Line("C00001" + W("ITEM1", 12) + "CS " + std::string(35, ' ') + "\n");     // 57: a delete
  f.Line(QuoteLine("C00003", "ITEM1", "CS", "", 'P', 2.0, ""));                // 73: a quote
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x203).empty());
  EXPECT_EQ(db.GetRecordCount(), 2);
  CManualPrice p;
  EXPECT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C00001", W("ITEM1", 12).c_str(), "CS "), 4);
  EXPECT_EQ(db.GetRecord(p, kBlank4.c_str(), kBlank8.c_str(), "C00003", W("ITEM1", 12).c_str(), "CS "), 0);
}

TEST_F(ManualPrices, BadLineEndsTheSection) {
  UpdateFile f;
  uint32_t start = f.Section(48, 0x309);
  std::string bad = QuoteLine("C00001", "ITEM1", "CS", "", 'P', 1.0, "");
  bad.back() = 'x';
  f.Line(bad).Line(QuoteLine("C00002", "ITEM1", "CS", "", 'P', 1.0, ""));
  std::string path = f.Write();
  auto errors = RunImport(db, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(start + 73));
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(DbFolderTest, PortionSizes) {
  CPortionSizeDB db;
  ASSERT_EQ(db.CreateTable("PTNSIZE.DB"), 0);
  EXPECT_EQ(db.GetImportLineLength(), 0);
  CPortionSize p;
  p.CustomerNumber = "c1";
  p.ItemNumber = "item1";
  p.UnitCode = "cs";
  p.ExtraValue = 9;
  p.Portions = 24;
  ASSERT_EQ(db.InsertRecord(p), 0);
  uint8_t rec[36];
  uint16_t len = sizeof rec;
  std::string k = W("C1", 6, '\0') + W("ITEM1", 12, '\0') + W("CS", 3, '\0');
  ASSERT_EQ(db.GetEqual(rec, &len, k.data(), 0), 0);
  ASSERT_EQ(len, 36);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 21), k);
  EXPECT_EQ(fields::GetI32(rec, 24), 9);
  EXPECT_EQ(fields::GetI32(rec, 32), 24);
  CPortionSize back;
  ASSERT_EQ(db.GetRecord(back, "c1", "Item1", "cS"), 0);
  EXPECT_EQ(back.ItemNumber, "ITEM1");
  EXPECT_EQ(back.Portions, 24);
  EXPECT_EQ(db.GetRecord(back, "c2", "item1", "cs"), 4);
}
