// The customer file and the files beside it converted from the layouts of
// older releases: CUST.DB of 3.02 and 3.08, AR.DB and TERMS.DB of 2.04,
// CATEGORY.DB of 3.08 and DEVCOST.DB of 4.02. Old records are built with the
// offsets of their release written out; each converted record is compared
// byte for byte with the current record it must become.
#include <gtest/gtest.h>

#include "legacy_customers.h"
#include "stepfixture.h"

namespace {

using stepfix::RunStep;
using upfix::MakeFile;
using upfix::Records;

using LegacyCustomers = stepfix::LegacyTest;

// A customer of release 3.08 with every field set (496 bytes; unused bytes
// 246, 277, 293, 337, 390 and 479 zero). Texts that the release upper-cased
// are upper case here, flags 'Y' or 'N', so that the converted record holds
// the same bytes.
std::string Customer0308(const std::string& number) {
  return Image(496, {{0, "HC"},
                     {2, number},
                     {8, "Harbor Grill & Bar"},
                     {33, "LAKE"},
                     {37, "FR000001"},
                     {45, "1200 Harbor Way"},
                     {70, "Suite 4"},
                     {95, "Dock Level"},
                     {120, "Madison"},
                     {135, "WI"},
                     {137, "537031234"},
                     {146, "Attn: Kitchen"},
                     {166, "6085551234"},
                     {176, "6085559876"},
                     {186, "Chef Ana"},
                     {206, "Night manager"},
                     {226, "6085550000"},
                     {236, "WITAX1"},
                     {242, "R07"},
                     {245, "q"},  // as stored
                     {248, I32(2500)},
                     {252, F32(12.5f)},
                     {256, "N3"},
                     {258, "TEXT258abc"},
                     {268, "text268x"},
                     {276, "Y"},
                     {280, I32(-7)},
                     {284, "z"},
                     {285, "text285y"},
                     {296, F32(1.25f) + F32(-2.5f) + F32(3.75f) + F32(4.0f) + F32(5.5f) + F32(-6.25f)},
                     {320, "Y"},
                     {321, "Y"},  // new in 3.08
                     {322, "Y"},
                     {323, "P1  "},
                     {327, "N"},
                     {328, "abc"},
                     {331, "K"},
                     {332, I32(77)},
                     {336, "M"},
                     {340, I32(123456)},
                     {344, "T"},
                     {345, "text345z"},
                     {353, "L"},
                     {354, "PO-1234567890A"},
                     {368, F32(0.15f)},
                     {372, F32(2.0f)},
                     {376, "N"},
                     {377, "P"},
                     {378, "S"},
                     {379, "N"},
                     {380, "N"},
                     {381, "text381w"},
                     {389, "Y"},
                     {392, F32(99.5f)},
                     {396, "Y"},
                     {397, "N"},
                     {398, "text398v"},
                     {406, "Y"},
                     {407, "text407u"},
                     {415, "abc"},
                     {418, "A"},
                     {419, "B"},
                     {420, "text420t"},
                     {428, F32(7.75f)},
                     {432, "C"},
                     {433, "Y"},
                     {434, "text434s"},
                     {442, "text442r"},
                     {450, "N"},
                     {451, "D"},
                     {452, "Y"},
                     {453, "N"},
                     {454, "C1  C2  C3  C4  C5  C6  "},
                     {478, "Y"},
                     {480, F32(1000.5f) + F32(500.25f) + F32(2000.0f) + F32(100.75f)}});
}

// The same customer in 3.02: no flag at 321; 321 backorders, 322 price
// code, 326 flag, 327 text, 330 code (3.08's 322 to 331); 331 unused.
std::string To0302(std::string image) {
  image.replace(321, 10, image.substr(322, 10));
  image[331] = '\0';
  return image;
}

// The current record of a converted 3.08 customer: every byte in its place,
// then 0 at 496 and 'N' at 500.
std::string Current(const std::string& image0308) {
  return Image(504, {{0, image0308}, {496, I32(0)}, {500, "N"}});
}

std::string With(std::string image, const std::vector<At>& changes) {
  for (const At& c : changes) image.replace(static_cast<size_t>(c.offset), c.bytes.size(), c.bytes);
  return image;
}

// Customers of both releases, stored out of number order: each arrives with
// every field in its current place (3.02's 321 to 330 one byte up), in
// number order, marked for the host.
TEST_F(LegacyCustomers, CustomersOfBothReleasesKeepEveryFieldInItsCurrentPlace) {
  struct Case {
    const char* what;
    std::string image0308;  // the customer as 3.08 stored it
    std::string want;       // the current record, for 3.08 (3.02's differs at 321 only)
  };
  const std::string base = Customer0308("C00001");
  const std::vector<Case> cases = {
      {"every field set", base, Current(base)},
      {"flags of a blank, a NUL and 'y'",
       With(Customer0308("C00003"), {{276, " "}, {320, "y"}, {322, std::string(1, '\0')}, {389, "y"}, {478, " "}}),
       Current(With(Customer0308("C00003"), {{276, "N"}, {320, "N"}, {322, "N"}, {389, "N"}, {478, "N"}}))},
      {"blank phones and a ZIP code of five digits",
       With(Customer0308("C00004"), {{137, "53703    "}, {166, "          "}, {226, "          "}}),
       Current(With(Customer0308("C00004"), {{137, "53703    "}, {166, "          "}, {226, "          "}}))},
      {"texts of their full width and the integer beside the text at 328",
       With(Customer0308("C00005"), {{8, "Northern Lights Supper Cl"}, {328, "xyz"}, {331, "Q"}, {332, I32(-1)}}),
       Current(With(Customer0308("C00005"), {{8, "Northern Lights Supper Cl"}, {328, "xyz"}, {331, "Q"}, {332, I32(-1)}}))},
      {"codes stored in lower case (the number last in the old key's order)",
       With(Customer0308("C00006"),
            {{2, "c00006"}, {33, "lake"}, {37, "fr000001"}, {236, "witax1"}, {256, "n3"}, {323, "p1  "}, {331, "k"},
             {336, "m"}, {245, "q"}}),
       Current(Customer0308("C00006"))},
  };
  for (const bool release0302 : {false, true}) {
    SCOPED_TRACE(release0302 ? "3.02" : "3.08");
    RecMgrStop();
    std::vector<std::string> images;
    for (auto c = cases.rbegin(); c != cases.rend(); ++c)
      images.push_back(release0302 ? To0302(c->image0308) : c->image0308);
    const auto& keys = release0302 ? CCustomer0302DB::Def().keys : CCustomer0308DB::Def().keys;
    ASSERT_EQ(MakeFile("CUST.DB", 496, keys, images), 0);

    halcrest::UpgradeRun run;
    const halcrest::TableResult r = RunStep(release0302 ? 42 : 43, run);
    ASSERT_EQ(r.end, halcrest::TableResult::End::Committed) << r.reason.c_str();
    EXPECT_EQ(run.recordsConverted, static_cast<int>(cases.size()));
    EXPECT_EQ(run.updateFlags, uint64_t{1} << 3);
    const std::vector<std::string> stored = Records("CUST.DB");
    ASSERT_EQ(stored.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].what);
      // 3.02 had no flag at 321: 'N'.
      ExpectSame(stored[i], release0302 ? With(cases[i].want, {{321, "N"}}) : cases[i].want);
    }
  }
}

// Receivables of 2.04: the one date in both current dates, also before
// 1970; the codes upper-cased; the rest moved to its current place; two of
// one customer in the order stored.
TEST_F(LegacyCustomers, ReceivablesGetTheirDateTwiceAndTheirFieldsMoved) {
  struct Case {
    const char* what;
    std::string old;
    std::string want;
  };
  const auto old = [](const std::string& cust, int32_t date, const std::string& type, const std::string& flag) {
    return Image(64, {{0, cust},
                      {8, I32(date)},
                      {12, "Invoice 1001"},
                      {32, "inv1001a"},
                      {40, "code8b"},
                      {48, type},
                      {52, F32(125.5f)},
                      {56, F32(-3.25f)},
                      {60, flag}});
  };
  const auto current = [](const std::string& cust, int32_t date, const std::string& type, const std::string& flag) {
    return Image(68, {{0, cust},
                      {8, I32(date) + I32(date)},
                      {16, "Invoice 1001"},
                      {36, "INV1001A"},
                      {44, "CODE8B"},
                      {52, type},
                      {56, F32(125.5f) + F32(-3.25f)},
                      {64, flag}});
  };
  const std::vector<Case> cases = {
      {"an invoice", old("100001", 1700000000, "DI", "Y"), current("100001", 1700000000, "DI", "Y")},
      {"a second of the customer, type in lower case", old("100001", 1700086400, "sc", "N"),
       current("100001", 1700086400, "SC", "N")},
      {"dated before 1970, flag 'y'", old("100002", -31536000, "DI", "y"), current("100002", -31536000, "DI", "N")},
  };
  std::vector<std::string> images;
  for (const Case& c : cases) images.push_back(c.old);
  ASSERT_EQ(MakeFile("AR.DB", 64, CAr0204DB::Def().keys, images), 0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(20, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.updateFlags, 0u);  // AR.DB is no host table
  const std::vector<std::string> stored = Records("AR.DB");
  ASSERT_EQ(stored.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectSame(stored[i], cases[i].want);
  }
}

// Terms, categories and deviated costs, each one converted file: what the
// old layout held in its current place, what it lacked zero or 'N'.
TEST_F(LegacyCustomers, TermsCategoriesAndDeviatedCostsTakeTheCurrentLayout) {
  struct Case {
    const char* what;
    int step;
    const char* file;
    int oldLength;
    std::vector<tbl::Key> keys;
    std::vector<std::string> old;
    std::vector<std::string> want;  // in the order converted
    int hostTable;
  };
  const auto devcost = [](const std::string& cust, const std::string& item, float a, float b, float c) {
    return Image(36, {{0, cust}, {6, item}, {18, "CS"}, {24, F32(a) + F32(b) + F32(c)}});
  };
  const auto devcostNow = [](const std::string& cust, const std::string& item, float a, float b, float c) {
    return Image(52, {{0, cust}, {6, item}, {18, "CS"}, {24, "N"}, {28, F32(a) + F32(b) + F32(c)}});
  };
  const std::vector<Case> cases = {
      {"terms: the four aging boundaries 0",
       19,
       "TERMS.DB",
       22,
       CTerms0204DB::Def().keys,
       {Image(22, {{0, "N3"}, {2, "Net 30 days"}}), Image(22, {{0, "CD"}, {2, "Cash on delivery 10%"}})},
       {Image(40, {{0, "CD"}, {2, "Cash on delivery 10%"}}), Image(40, {{0, "N3"}, {2, "Net 30 days"}})},
       14},
      {"categories: bytes 0 to 43 as they were, codes upper-cased, a text of its full width",
       44,
       "CATEGORY.DB",
       44,
       CCategory0308DB::Def().keys,
       {Image(44, {{0, "DAIRY"}, {5, "D01"}, {8, "Dairy and eggs"}, {38, "DE"}, {40, I32(17)}}),
        Image(44, {{0, "froz"}, {5, "f2"}, {8, "FROZEN and chilled foods, 30ch"}, {38, "fz"}, {40, I32(-3)}})},
       {Image(48, {{0, "DAIRY"}, {5, "D01"}, {8, "Dairy and eggs"}, {38, "DE"}, {40, I32(17)}}),
        Image(48, {{0, "FROZ"}, {5, "F2"}, {8, "FROZEN and chilled foods, 30ch"}, {38, "FZ"}, {40, I32(-3)}})},
       2},
      {"deviated costs: duplicates of a customer all converted in key order",
       45,
       "DevCost.DB",
       36,
       CDevCost0402DB::Def().keys,
       {devcost("100001", "200009", 1.5f, 2.5f, 3.5f), devcost("100001", "200002", 4.0f, 5.0f, 6.0f),
        devcost("100000", "200001", 7.25f, 8.5f, 9.75f)},
       {devcostNow("100000", "200001", 7.25f, 8.5f, 9.75f), devcostNow("100001", "200009", 1.5f, 2.5f, 3.5f),
        devcostNow("100001", "200002", 4.0f, 5.0f, 6.0f)},
       46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(MakeFile(c.file, c.oldLength, c.keys, c.old), 0);
    halcrest::UpgradeRun run;
    const halcrest::TableResult r = RunStep(c.step, run);
    ASSERT_EQ(r.end, halcrest::TableResult::End::Committed) << r.reason.c_str();
    EXPECT_EQ(run.updateFlags, uint64_t{1} << c.hostTable);
    const std::vector<std::string> stored = Records(c.file);
    ASSERT_EQ(stored.size(), c.want.size());
    for (size_t i = 0; i < stored.size(); ++i) ExpectSame(stored[i], c.want[i]);
  }
}

}  // namespace
