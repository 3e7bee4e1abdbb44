// Reading files of older releases through a declared layout: each codec, the
// length rules, the readers' start, and that such a file is never written.
#include <gtest/gtest.h>

#include <cmath>

#include "legacytable.h"
#include "scratchtest.h"
#include "upgradefixture.h"

namespace {

using legacy::Codec;
using upfix::MakeFile;

// A record with one field of each codec, 59 fixed bytes and a text tail:
//   0 name (10)   10 code (4, upper)   14 char   15 char (upper)
//   16 flag 'Y'/'y'   17 flag 'Y' only   18 int16   20 int32   24 float
//   28 double   36 time   40 ZIP (5 + 4)   49 phone (3 + 3 + 4)   59 tail
struct CSample {
  CString Name, Code, Zip, Phone, Tail;
  char Mark = 0, MarkUpper = 0;
  bool Either = false, OnlyY = false;
  int16_t Small = 0;
  int32_t Count = 0;
  float Amount = 0;
  double Total = 0;
  int64_t When = 0;
};

constexpr int kFixed = 59;

std::vector<legacy::Field<CSample>> SampleFields() {
  return {{0, 10, Codec::Text, &CSample::Name},      {10, 4, Codec::TextUpper, &CSample::Code},
          {14, 1, Codec::Char, &CSample::Mark},      {15, 1, Codec::CharUpper, &CSample::MarkUpper},
          {16, 1, Codec::Flag, &CSample::Either},    {17, 1, Codec::FlagY, &CSample::OnlyY},
          {18, 2, Codec::Int16, &CSample::Small},    {20, 4, Codec::Int32, &CSample::Count},
          {24, 4, Codec::Float32, &CSample::Amount}, {28, 8, Codec::Float64, &CSample::Total},
          {36, 4, Codec::Time32, &CSample::When},    {40, 9, Codec::Zip, &CSample::Zip},
          {49, 10, Codec::Phone, &CSample::Phone},   {59, 100, Codec::Tail, &CSample::Tail}};
}

const std::vector<tbl::Key> kSampleKeys = {tbl::Key{{tbl::Segment{11, 4, recmgr::kDuplicates}}}};

template <legacy::Length L>
class CSampleDB : public CLegacyTable<CSample, CSampleDB<L>> {
 public:
  static const legacy::Layout<CSample>& Def() {
    static const legacy::Layout<CSample> def{.fileName = "Sample.db",
                                             .displayName = "Sample",
                                             .recordLength = kFixed,
                                             .variable = L != legacy::Length::Exact,
                                             .maxRecordLength = L == legacy::Length::Exact ? 0 : kFixed + 100,
                                             .length = L,
                                             .keys = kSampleKeys,
                                             .fields = SampleFields()};
    return def;
  }
};
using CExactDB = CSampleDB<legacy::Length::Exact>;
using CTailDB = CSampleDB<legacy::Length::FixedAndTail>;
using CAnyDB = CSampleDB<legacy::Length::Any>;

std::string D64(double v) { return F64(v); }
std::string I16(int16_t v) {
  std::string s(2, '\0');
  fields::PutI16(reinterpret_cast<uint8_t*>(s.data()), 0, v);
  return s;
}

class LegacyTable : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

// Each codec reads what its release stored: a flag of 'y' is true only where
// the release read it so, a ZIP code and a phone number come back in the
// punctuated form the older readers gave, a text ends at its width or NUL.
TEST_F(LegacyTable, EachCodecReadsWhatItsReleaseStored) {
  const std::string image = Image(kFixed, {{0, "abcdefghij"},
                                           {10, "ab"},
                                           {14, "x"},
                                           {15, "q"},
                                           {16, "y"},
                                           {17, "y"},
                                           {18, I16(-2)},
                                           {20, I32(123456)},
                                           {24, F32(1.5f)},
                                           {28, D64(-2.25)},
                                           {36, I32(-1)},
                                           {40, "123456789"},
                                           {49, "5551234567"}}) +
                            std::string("tail text\0after", 15);
  ASSERT_EQ(MakeFile("SAMPLE.DB", kFixed, kSampleKeys, {image}, true), 0);
  CTailDB t;
  ASSERT_EQ(t.Open(), 0);  // by its own name, whatever the case on disk
  CSample s;
  ASSERT_EQ(t.GetFirstRecord(s), 0);
  EXPECT_EQ(s.Name, "abcdefghij");
  EXPECT_EQ(s.Code, "AB");
  EXPECT_EQ(s.Mark, 'x');
  EXPECT_EQ(s.MarkUpper, 'Q');
  EXPECT_TRUE(s.Either);
  EXPECT_FALSE(s.OnlyY);
  EXPECT_EQ(s.Small, -2);
  EXPECT_EQ(s.Count, 123456);
  EXPECT_EQ(s.Amount, 1.5f);
  EXPECT_EQ(s.Total, -2.25);
  EXPECT_EQ(s.When, -1);
  EXPECT_EQ(s.Zip, "12345-6789");
  EXPECT_EQ(s.Phone, "(555) 123-4567");
  EXPECT_EQ(s.Tail, "tail text");
  EXPECT_EQ(t.GetNextRecord(s), kStatusEndOfFile);
}

// The punctuated forms take each part up to its width or its first NUL.
TEST_F(LegacyTable, ZipAndPhonePartsEndAtNul) {
  struct Case {
    std::string zip, phone, wantZip, wantPhone;
  };
  const std::vector<Case> cases = {
      {std::string(9, '\0'), std::string(10, '\0'), "-", "() -"},
      {"12345    ",
       std::string("55\0"
                   "1234567",
                   10),
       "12345-    ", "(55) 123-4567"},
      {std::string("123\0"
                   "56789",
                   9),
       "555123456x", "123-6789", "(555) 123-456x"},
  };
  for (const Case& c : cases) {
    const auto zip = reinterpret_cast<const uint8_t*>(c.zip.data());
    const auto phone = reinterpret_cast<const uint8_t*>(c.phone.data());
    EXPECT_EQ(legacy::ZipText(zip), c.wantZip);
    EXPECT_EQ(legacy::PhoneText(phone), c.wantPhone);
  }
}

// The length rules: a record of a length the layout does not allow is 22
// and leaves the object as it was; a tail ends at the record's length, so
// no byte after it is read as text.
TEST_F(LegacyTable, LengthRulesRefuseOtherLengths) {
  const std::string fixed = Image(kFixed, {{0, "n"}});
  struct Case {
    const char* what;
    int length;            // of the record stored
    int exact, tail, any;  // status of each rule's first read
  };
  const std::vector<Case> cases = {
      {"the fixed length", kFixed, 0, 0, 0},
      {"one byte short", kFixed - 1, kStatusWrongLength, kStatusWrongLength, 0},
      {"a tail of five", kFixed + 5, kStatusWrongLength, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = fixed + "abcdefgh";
    image.resize(static_cast<size_t>(c.length), 'x');
    ASSERT_EQ(MakeFile("SAMPLE.DB", kFixed - 1, kSampleKeys, {image}, true), 0);
    CExactDB exact;
    CTailDB tail;
    CAnyDB any;
    ASSERT_EQ(exact.Open(), 0);
    ASSERT_EQ(tail.Open(), 0);
    ASSERT_EQ(any.Open(), 0);
    CSample s;
    s.Name = "before";
    EXPECT_EQ(exact.GetFirstRecord(s), c.exact);
    if (c.exact != 0) {
      EXPECT_EQ(s.Name, "before");
    }
    EXPECT_EQ(tail.GetFirstRecord(s), c.tail);
    if (c.tail == 0) {
      EXPECT_EQ(s.Tail, image.substr(kFixed));
    }
    EXPECT_EQ(any.GetFirstRecord(s), c.any);
  }
}

// A short record read after a long one shows zeroes where it ends, not the
// bytes of the record before (the read buffer is cleared for every read).
TEST_F(LegacyTable, ShortRecordShowsNoBytesOfTheOneBefore) {
  const std::string full = Image(kFixed, {{10, "AAAA"}, {20, I32(77)}}) + "long tail";
  const std::string shorter = Image(16, {{10, "BBBB"}});
  ASSERT_EQ(MakeFile("SAMPLE.DB", 16, kSampleKeys, {full, shorter}, true), 0);
  CAnyDB t;
  ASSERT_EQ(t.Open(), 0);
  CSample s;
  ASSERT_EQ(t.GetFirstRecord(s), 0);
  EXPECT_EQ(s.Count, 77);
  EXPECT_EQ(s.Tail, "long tail");
  ASSERT_EQ(t.GetNextRecord(s), 0);
  EXPECT_EQ(s.Code, "BBBB");
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Tail, "");
}

// A file of an older release is only read: every write answers an error
// and the file keeps its records.
TEST_F(LegacyTable, OldFileIsNeverWritten) {
  ASSERT_EQ(upfix::MakeOldTerms({upfix::TermsImage0199("A1", "net", 30)}), 0);
  upfix::CTerms0199DB t;
  ASSERT_EQ(t.Open(), 0);
  std::vector<uint8_t> rec(24, 'z'), key(256, 0);
  uint16_t len = 24;
  EXPECT_EQ(t.Insert(rec.data(), &len, key.data(), 0), recmgr::kInvalidOperation);
  upfix::CTerms0199 r;
  ASSERT_EQ(t.GetFirstRecord(r), 0);
  EXPECT_EQ(t.Update(rec.data(), &len, key.data(), 0), recmgr::kInvalidOperation);
  EXPECT_EQ(t.Delete(), recmgr::kInvalidOperation);
  EXPECT_EQ(t.CreateTable("Terms.db"), recmgr::kInvalidOperation);
  ASSERT_EQ(t.Close(), 0);
  EXPECT_EQ(upfix::Records("TERMS.DB"), std::vector<std::string>{upfix::TermsImage0199("A1", "net", 30)});
}

// Layouts that start their walk from a zero key (order numbers) never see a
// record whose key is below it.
TEST_F(LegacyTable, ZeroKeyStartPassesOverNegativeKeys) {
  struct COrd {
    int32_t Number = 0;
  };
  struct COrdDB : CLegacyTable<COrd, COrdDB> {
    static const legacy::Layout<COrd>& Def() {
      static const legacy::Layout<COrd> def{
          .fileName = "ORD.DB",
          .displayName = "Order",
          .recordLength = 8,
          .keys = {tbl::Key{{tbl::Segment{1, 4, recmgr::kExtendedType, recmgr::kInteger}}}},
          .fields = {{0, 4, Codec::Int32, &COrd::Number}},
          .start = legacy::Start::ZeroKey};
      return def;
    }
  };
  ASSERT_EQ(MakeFile("ORD.DB", 8, COrdDB::Def().keys,
                     {Image(8, {{0, I32(7)}}), Image(8, {{0, I32(-3)}}), Image(8, {{0, I32(0)}})}),
            0);
  COrdDB t;
  ASSERT_EQ(t.Open(), 0);
  COrd o;
  std::vector<int32_t> seen;
  for (int s = t.GetFirstRecord(o); s == 0; s = t.GetNextRecord(o)) seen.push_back(o.Number);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 7}));
}

// The releases of one table are one field list: each release's layout picks
// its offsets, and a field a release lacks is left out of its list.
TEST_F(LegacyTable, OneFieldListServesEachRelease) {
  const std::vector<legacy::FieldAcross<CSample, 2>> across = {
      {{0, 0}, 4, Codec::Text, &CSample::Code},
      {{4, -1}, 1, Codec::FlagY, &CSample::OnlyY},
      {{5, 4}, 4, Codec::Int32, &CSample::Count},
  };
  const auto older = legacy::Fields(across, 0);
  const auto newer = legacy::Fields(across, 1);
  ASSERT_EQ(older.size(), 3u);
  ASSERT_EQ(newer.size(), 2u);
  EXPECT_EQ(older[2].offset, 5);
  EXPECT_EQ(newer[1].offset, 4);
  const std::string image = Image(9, {{0, "ABCD"}, {4, "Y"}, {5, I32(9)}});
  CSample a, b;
  for (const auto& f : older) legacy::ReadField(f, reinterpret_cast<const uint8_t*>(image.data()), 9, a);
  const std::string image2 = Image(8, {{0, "ABCD"}, {4, I32(9)}});
  for (const auto& f : newer) legacy::ReadField(f, reinterpret_cast<const uint8_t*>(image2.data()), 8, b);
  EXPECT_TRUE(a.OnlyY);
  EXPECT_EQ(a.Count, 9);
  EXPECT_EQ(b.Count, 9);
  EXPECT_FALSE(b.OnlyY);
}

}  // namespace
