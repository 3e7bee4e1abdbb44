/*
 * Exercises CCustomerDB by comparing three forms of one customer: the fixed-column update line,
 * the 504-byte record and the CCustomer object. FullLine supplies a line with a value for each
 * mapped column and ExpectedRecord the bytes it must become, so a moved offset or changed
 * conversion shows up as a byte difference. Further tests follow the five keys, delete lines,
 * broken lines and the rebuild of the table that keeps quote customers. The last one closes the
 * circle by exporting a record and importing the result. An import needs the section's start
 * offset and its line version, both fixed when the section is opened in the UpdateFile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "customer.h"
#include "testdb.h"

namespace {
using Customer = DbFolderTest;

// An update line of CUST.DB: blanks, the given fields, and the newline.
std::string CustLine(const std::vector<At>& fields, int length = 623) {
  // The length counts the newline, so 623 means 622 columns of blanks and fields with the newline
  // in column 622.
  return Image(static_cast<size_t>(length - 1), fields, ' ') + '\n';
}

// Every field of the line, with values that show each conversion.
std::vector<At> FullLine(const std::string& number = "ab0001") {
  // Each entry is a column and its text; columns not listed, such as 303 to 305, stay blank. The
  // number is lower case by default to show that the import upper-cases it. Keep the entries for
  // columns 615 and 616 last, because the test of the older line version drops them by cutting two
  // entries off the end.
  return {
      {0, W("1 Main St", 25)},  {25, W("Suite 5", 25)},   {50, W("", 25)},
      {75, N(12.5, 11, 2)},     {86, N(-3.25, 11, 2)},    {97, N(4, 11, 2)},
      {108, N(5, 11, 2)},       {119, N(1.5, 11, 2)},     {130, N(-100.75, 11, 2)},
      {141, W("Ann Buyer", 20)}, {161, "Y"},              {162, "N"},
      {163, "Y"},               {164, "ch1 "},            {168, W("Springfield", 15)},
      {183, "B1234"},           {188, W("D1", 5)},        {193, W("F1", 5)},
      {198, "HC"},              {200, N(42.75, 11, 2)},   {211, "q"},
      {212, "Y"},               {213, "r"},               {214, "s"},
      {215, N(340, 6)},         {221, "Y"},               {222, W("T345", 8)},
      {230, "Y"},               {231, N(5000, 6)},        {237, number},
      {243, N(-280, 6)},        {249, "Y"},               {250, W("T258", 10)},
      {260, W("T268", 8)},      {268, "3125550199"},      {278, "y"},  // only 'Y' is true
      {279, W("T442", 8)},      {287, W("T434", 8)},      {295, W("T420", 8)},
      {306, W("T381", 8)},      {314, W("T285", 8)},      {322, N(1.25, 11, 2)},
      {333, W("Acme Foods", 25)}, {358, W("T407", 8)},    {366, N(39.5, 11, 2)},
      {377, W("A1", 5)},        {382, W("C1", 5)},        {387, W("E1", 5)},
      {392, "Y"},               {393, "N"},               {394, W("Bob", 20)},
      {414, W("Sue", 20)},      {434, "2175550100"},      {444, "2175550111"},
      {454, N(-0.5, 11, 2)},    {465, "Y"},               {468, "Y"},
      {469, "c"},               {470, N(332, 6)},         {476, "415"},
      {479, "R01"},             {482, "2"},               {483, "x"},
      {488, "Y"},               {489, "IL"},              {491, "Y"},
      {492, "k"},               {493, "m"},               {494, W("T398", 8)},
      {502, "Y"},               {503, N(25.25, 11, 2)},   {514, "t"},
      {515, "n3"},              {517, "Y"},               {518, "62701-1234"},
      {528, N(1000.5, 11, 2)},  {539, N(200.25, 11, 2)},  {550, N(1200, 11, 2)},
      {561, N(-100, 11, 2)},    {572, W("fr12", 8)},      {580, "p"},
      {581, "m"},               {582, "c"},               {583, W("PO-77", 14)},
      {597, "pc1 "},            {601, "il001 "},          {607, "ABCDEFGH"},
      {615, "Y"},               {616, N(30, 6)},
  };
}

// The record the full line gives, byte for byte.
std::vector<uint8_t> ExpectedRecord(bool withCreditDays) {
  // Bytes not set below stay zero, and they are compared too. That pins the gaps, such as 246 and
  // 247 before the integer at 248.
  std::vector<uint8_t> r(504, 0);
  auto text = [&r](int off, const std::string& s) { std::copy(s.begin(), s.end(), r.begin() + off); };
  auto f32 = [&r](int off, float v) { fields::PutF32(r.data(), off, v); };
  auto i32 = [&r](int off, int32_t v) { fields::PutI32(r.data(), off, v); };
  text(0, "HC");
  text(2, "AB0001");
  text(8, W("Acme Foods", 25));
  text(33, "CH1 ");
  text(37, "FR12    ");
  text(45, W("1 Main St", 25));
  text(70, W("Suite 5", 25));
  text(95, W("", 25));
  text(120, W("Springfield", 15));
  text(135, "IL");
  // The ten columns 62701-1234 shrink to nine digits: the hyphen is not stored, and the next field
  // starts at 146.
  text(137, "627011234");
  text(146, W("Ann Buyer", 20));
  text(166, "2175550100");
  text(176, "2175550111");
  text(186, W("Bob", 20));
  text(206, W("Sue", 20));
  text(226, "3125550199");
  text(236, "IL001 ");
  text(242, "R01");
  // Upper-casing goes field by field. This letter and the k at 284 stay as the line has them,
  // while chain, franchise and several other one-letter codes are raised.
  text(245, "m");
  i32(248, 5000);
  f32(252, 25.25f);
  text(256, "N3");
  text(258, W("T258", 10));
  text(268, W("T268", 8));
  text(276, "Y");
  i32(280, -280);
  text(284, "k");
  text(285, W("T285", 8));
  // The record order is not the line order: the amount at 296 comes from column 130, the one at
  // 300 from column 119, and 304 to 316 from columns 75 to 108. The amounts are exact in binary,
  // so comparing the bytes of the floats involves no rounding.
  for (auto [off, v] : std::vector<std::pair<int, float>>{
           {296, -100.75f}, {300, 1.5f}, {304, 12.5f}, {308, -3.25f}, {312, 4}, {316, 5}})
    f32(off, v);
  text(320, "YNN");  // Flag320, QuoteCustomer, BackordersAllowed
  text(323, "PC1 ");
  text(327, "Y");
  // The line carries ABCDEFGH in eight columns, but the record has room for three characters.
  text(328, "ABC");
  text(331, "C");
  i32(332, 332);
  text(336, "2");
  i32(340, 340);
  text(344, "T");
  text(345, W("T345", 8));
  text(353, "P");
  text(354, W("PO-77", 14));
  f32(368, 1.25f);
  f32(372, -0.5f);
  text(376, "YMCYY");  // MarkupActive, MarkupType, MarkupCostType, MarkupGivesZero, BadDebt
  text(381, W("T381", 8));
  text(389, "Y");
  f32(392, 39.5f);
  text(396, "YY");
  text(398, W("T398", 8));
  text(406, "Y");
  text(407, W("T407", 8));
  text(415, "415");
  text(418, "XR");
  text(420, W("T420", 8));
  f32(428, 42.75f);
  text(432, "QY");
  text(434, W("T434", 8));
  text(442, W("T442", 8));
  text(450, "YSNN");  // Flag450, Code451, Flag452, Flag453
  // Six codes of four characters each. The line gives them five columns, so B1234 is cut to B123.
  // They also lie apart there: A1, C1 and E1 start at column 377, B1234, D1 and F1 at 183.
  text(454, "A1  B123C1  D1  E1  F1  ");
  text(478, "Y");
  f32(480, 1000.5f);
  f32(484, 200.25f);
  f32(488, 1200);
  f32(492, -100);
  i32(496, withCreditDays ? 30 : 0);
  // A line version without this flag still stores the letter N, not a zero byte.
  text(500, withCreditDays ? "Y" : "N");
  return r;
}

// Sets the few members the tests depend on and leaves the rest at their defaults. The number is
// passed on as given, so a lower-case one reaches the database unchanged and tests its
// upper-casing.
CCustomer MakeCustomer(const std::string& number, const std::string& name, bool quote) {
  CCustomer c;
  c.CustomerNumber = number;
  c.Name = name;
  c.QuoteCustomer = quote;
  return c;
}
}  // namespace

TEST_F(Customer, UpdateLineGivesTheRecordByteForByteInEachLineVersion) {
  struct Case {
    int version;
    int length;
    bool creditDays;
  };
  // Version 0x300 lines are seven bytes shorter: they lack the flag in column 615 and the six
  // columns of credit days. Their newline therefore sits in column 615, and reading them with the
  // longer layout would miss it.
  for (Case c : {Case{0x300, 616, false}, Case{0x309, 623, true}, Case{0x400, 623, true}}) {
    SCOPED_TRACE(c.version);
    std::vector<At> line = FullLine();
    if (!c.creditDays) line.resize(line.size() - 2);  // Flag500 and CreditDays arrive with 0x309
    UpdateFile f;
    uint32_t start = f.Section(3, c.version);
    f.Line(CustLine(line, c.length));
    std::string path = f.Write();
    // Each pass starts without the previous pass's table, so the record compared below can only
    // come from this version's line. The result is ignored because the first pass may find no file
    // to remove.
    std::remove("CUST.DB");
    CCustomerDB db;
    ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
    EXPECT_TRUE(RunImport(db, path, start, c.version).empty());
    EXPECT_EQ(db.GetImportLineLength(), c.length);
    // The raw bytes are checked apart from the object below. A writer and a reader that shared the
    // same wrong offset would still agree with each other.
    ExpectBytes(RawBytes(db, "AB0001"), ExpectedRecord(c.creditDays));

    CCustomer out;
    ASSERT_EQ(db.GetRecord(out, "AB0001", 0), 0);
    EXPECT_EQ(out.Zip, "62701-1234");
    EXPECT_EQ(out.Phone[0], "(217) 555-0100");
    EXPECT_EQ(out.Phone[1], "(217) 555-0111");
    EXPECT_EQ(out.Fax, "(312) 555-0199");
    EXPECT_EQ(out.Text328, "ABC");
    EXPECT_FALSE(out.QuoteCustomer);
    EXPECT_FALSE(out.Flag453);
    EXPECT_FLOAT_EQ(out.Amounts[0], -100.75f);
    EXPECT_EQ(out.CreditDays, c.creditDays ? 30 : 0);
  }
}

TEST_F(Customer, ZipAndPhonesAreStoredAsDigitsAndReadBackInTheirForms) {
  CCustomerDB db;
  ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
  CCustomer c = MakeCustomer("Z1", "Zip", false);
  c.Zip = "12345-6789";
  c.Phone[0] = "(555) 123-4567";
  c.Phone[1] = "";
  // The punctuation given does not matter: ten digits are stored, and reading puts them back in
  // the form (555) 123-4567.
  c.Fax = "555 123 4567";
  ASSERT_EQ(db.InsertRecord(c), 0);
  std::vector<uint8_t> rec = RawBytes(db, "Z1");
  EXPECT_EQ(std::string(rec.begin() + 137, rec.begin() + 146), "123456789");
  EXPECT_EQ(std::string(rec.begin() + 166, rec.begin() + 176), "5551234567");
  // An empty phone is stored as ten blanks, not as zero bytes.
  EXPECT_EQ(std::string(rec.begin() + 176, rec.begin() + 186), W("", 10));
  EXPECT_EQ(std::string(rec.begin() + 226, rec.begin() + 236), "5551234567");
  CCustomer out;
  ASSERT_EQ(db.GetRecord(out, "Z1", 0), 0);
  EXPECT_EQ(out.Zip, "12345-6789");
  EXPECT_EQ(out.Phone[0], "(555) 123-4567");
  EXPECT_EQ(out.Fax, "(555) 123-4567");
}

TEST_F(Customer, EveryKeyFindsItsCustomerWhateverTheCaseOfTheCodes) {
  CCustomerDB db;
  ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
  CCustomer a = MakeCustomer("c00001", "Zebra Deli", false);
  a.Chain = "ch1 ";
  a.Franchise = "fr000001";
  CCustomer b = MakeCustomer("C00002", "Apple Cafe", false);
  b.Chain = "CH2";
  ASSERT_EQ(db.InsertRecord(a), 0);
  ASSERT_EQ(db.InsertRecord(b), 0);

  struct Case {
    int key;
    std::string value;
    std::string number;
  };
  // Key 4 joins the chain, four characters wide, and the franchise. The blank in "ch1 fr000001" is
  // therefore the chain's fourth character, not a separator. Chain, franchise and number are found
  // in either case, while the name for key 1 is given as it was written.
  for (const Case& c : {Case{0, "c00001", "C00001"}, Case{1, "Apple Cafe", "C00002"}, Case{2, "ch2", "C00002"},
                        Case{3, "FR000001", "C00001"}, Case{4, "ch1 fr000001", "C00001"}}) {
    CCustomer out;
    EXPECT_EQ(db.GetRecord(out, c.value.c_str(), c.key), 0) << c.key;
    EXPECT_EQ(out.CustomerNumber, c.number) << c.key;
  }

  CCustomer untouched = MakeCustomer("KEEP", "Keep", false);
  // The keys run from 0 to 4. Any other number gives status 6, and like the not-found status 4 it
  // must leave the caller's object alone.
  EXPECT_EQ(db.GetRecord(untouched, "C00001", 7), 6);
  EXPECT_EQ(db.GetFirstRecord(untouched, 5), 6);
  EXPECT_EQ(untouched.CustomerNumber, "KEEP");
  EXPECT_EQ(db.GetRecord(untouched, "C00009", 0), 4);
  EXPECT_EQ(untouched.CustomerNumber, "KEEP");

  // Name order along key 1, number order along key 0, each with its own buffer.
  CCustomer byName, byNumber;
  ASSERT_EQ(db.GetFirstRecord(byName, 1), 0);
  EXPECT_EQ(byName.Name, "Apple Cafe");
  // Continues from the position GetFirstRecord set on the same key, so the two calls belong
  // together. The record inserted first comes second here, which proves name order; the following
  // call reports the end with status 9.
  ASSERT_EQ(db.GetNextRecord(byName, 1), 0);
  EXPECT_EQ(byName.Name, "Zebra Deli");
  EXPECT_EQ(db.GetNextRecord(byName, 1), 9);
  ASSERT_EQ(db.GetFirstRecord(byNumber, 0), 0);
  EXPECT_EQ(byNumber.CustomerNumber, "C00001");

  EXPECT_EQ(db.DeleteRecord("c00001"), 0);
  EXPECT_EQ(db.GetRecord(byNumber, "C00001", 0), 4);
  EXPECT_EQ(db.DeleteRecord("C00001"), 0);  // not there: nothing to delete
}

TEST_F(Customer, DeleteLinesAndRewrites) {
  CCustomerDB db;
  ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
  CCustomer old = MakeCustomer("AB0001", "Old Name", false);
  old.Flag478 = true;
  ASSERT_EQ(db.InsertRecord(old), 0);
  ASSERT_EQ(db.InsertRecord(MakeCustomer("DEL001", "Gone", false)), 0);
  ASSERT_EQ(db.InsertRecord(MakeCustomer("DEL002", "Gone too", false)), 0);
  UpdateFile f;
  uint32_t start = f.Section(3, 0x309);
  // What a line holds decides what it does: full length writes the customer, while a bare number
  // and newline deletes it. Deleting the unknown NOSUCH is not an error.
  f.Line(CustLine(FullLine()))  // rewrites AB0001
      .Line("DEL001\n")
      .Line("del002\n")  // stored upper-cased: found all the same
      .Line("NOSUCH\n");
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  CCustomer out;
  ASSERT_EQ(db.GetRecord(out, "AB0001", 0), 0);
  // An imported name keeps the blanks that fill its 25 columns. A name inserted short, such as
  // Apple Cafe in the test above, reads back short.
  EXPECT_EQ(out.Name, W("Acme Foods", 25));
  EXPECT_EQ(db.GetRecord(out, "DEL001", 0), 4);
  EXPECT_EQ(db.GetRecord(out, "DEL002", 0), 4);
  EXPECT_EQ(db.GetRecordCount(), 1);
}

TEST_F(Customer, ALineWithoutItsNewlineEndsTheSection) {
  UpdateFile f;
  uint32_t start = f.Section(3, 0x309);
  std::string bad = CustLine(FullLine("BAD001"));
  // The newline is overwritten, not removed, so the line keeps its 623 bytes and its last one is
  // the only thing wrong.
  bad.back() = ' ';
  f.Line(bad).Line(CustLine(FullLine("GOOD01")));
  std::string path = f.Write();
  CCustomerDB db;
  ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
  auto errors = RunImport(db, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  // The offset reported is the end of the bad line: the section's start plus 623. The good line
  // behind it is not imported either, hence the count of 0.
  EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(start + 623));
  EXPECT_EQ(db.GetRecordCount(), 0);
}

TEST_F(Customer, RecreateKeepsTheQuoteCustomersOnly) {
  // The second name shows that the rebuild works on the file that is open and not on a fixed table
  // name.
  for (const char* name : {"CUST.DB", "OTHER.DB"}) {
    SCOPED_TRACE(name);
    CCustomerDB db;
    ASSERT_EQ(db.CreateTable(name), 0);
    for (auto c : {MakeCustomer("HOST01", "Host one", false), MakeCustomer("QUOTE1", "Quote one", true),
                   MakeCustomer("HOST02", "Host two", false), MakeCustomer("QUOTE2", "Quote two", true)})
      ASSERT_EQ(db.InsertRecord(c), 0);
    UpdateFile f;
    uint32_t start = f.Section(3, 0x309, true);
    f.Line(CustLine(FullLine("HOST03")));
    std::string path = f.Write();
    EXPECT_TRUE(RunImport(db, path, start, 0x309, true).empty());
    EXPECT_EQ(db.GetOpenFileName(), name);
    CCustomer out;
    EXPECT_EQ(db.GetRecord(out, "HOST01", 0), 4);
    EXPECT_EQ(db.GetRecord(out, "HOST02", 0), 4);
    ASSERT_EQ(db.GetRecord(out, "QUOTE1", 0), 0);
    EXPECT_TRUE(out.QuoteCustomer);
    EXPECT_EQ(out.Name, "Quote one");
    EXPECT_EQ(db.GetRecord(out, "QUOTE2", 0), 0);
    EXPECT_EQ(db.GetRecord(out, "HOST03", 0), 0);
    // Two quote customers carried over plus HOST03 from the line; both host customers are gone.
    EXPECT_EQ(db.GetRecordCount(), 3);
  }
}

TEST_F(Customer, RecreateOfAMissingTableStartsEmpty) {
  UpdateFile f;
  uint32_t start = f.Section(3, 0x309, true);
  f.Line(CustLine(FullLine("HOST03")));
  std::string path = f.Write();
  // No CreateTable or Open comes first, so the import itself has to make the table.
  CCustomerDB db;
  EXPECT_TRUE(RunImport(db, path, start, 0x309, true).empty());
  EXPECT_EQ(db.GetRecordCount(), 1);
}

TEST_F(Customer, AFailedRecreateLosesNothing) {
  {
    CCustomerDB db;
    ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
    ASSERT_EQ(db.InsertRecord(MakeCustomer("HOST01", "Host", false)), 0);
    ASSERT_EQ(db.InsertRecord(MakeCustomer("QUOTE1", "Quote", true)), 0);
  }
  UpdateFile f;
  uint32_t start = f.Section(3, 0x309, true);
  f.Line(CustLine(FullLine("HOST03")));
  std::string path = f.Write();

  // The new file cannot be created (a full disk, no rights to the folder).
  struct NoCreate : CCustomerDB {
    int CreateTable(const char*) override { return 18; }
  } failing;
  ASSERT_EQ(failing.Open(), 0);
  EXPECT_FALSE(failing.BeginImport(path.c_str(), start, 0x309, 1));
  EXPECT_FALSE(failing.ImportStep());

  // Neither is a section that cannot start allowed to touch the table.
  CCustomerDB db;
  // A refused start leaves the old table in place, which the Open and the lookups below rely on.
  EXPECT_FALSE(db.BeginImport(path.c_str(), f.Offset(), 0x309, 1));
  ASSERT_EQ(db.Open(), 0);
  CCustomer out;
  EXPECT_EQ(db.GetRecord(out, "QUOTE1", 0), 0);
  EXPECT_EQ(db.GetRecord(out, "HOST01", 0), 0);
  EXPECT_EQ(db.GetRecord(out, "HOST03", 0), 4);
  // is_empty throws if the folder does not exist, so TEMP has to be there before this test runs.
  EXPECT_TRUE(std::filesystem::is_empty(Dir() / "TEMP"));  // no half-built file left behind
}

TEST_F(Customer, ExportWritesTheLineTheImportReads) {
  UpdateFile f;
  uint32_t start = f.Section(3, 0x309);
  f.Line(CustLine(FullLine()));
  std::string path = f.Write();
  CCustomerDB db;
  ASSERT_EQ(db.CreateTable("CUST.DB"), 0);
  ASSERT_TRUE(RunImport(db, path, start, 0x309).empty());
  EXPECT_TRUE(db.CanExport());

  // Binary mode keeps the newline a single byte on every platform, which the 623-byte length below
  // depends on.
  FILE* out = std::fopen("EXPORT.TXT", "wb");
  ASSERT_EQ(db.ExportFirst(out), 0);
  EXPECT_EQ(db.ExportNext(out), 9);
  // Closing writes out what is still buffered; the file is read again further down.
  std::fclose(out);

  // The exported line, imported again, gives the same record.
  std::vector<uint8_t> original = RawBytes(db, "AB0001");
  std::string line;
  {
    FILE* in = std::fopen("EXPORT.TXT", "rb");
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf, in);
    std::fclose(in);
    line.assign(buf, n);
  }
  ASSERT_EQ(line.size(), 623u);
  // The line went in with ab0001 and comes out in upper case. Exported and original text can
  // therefore differ, so the test compares the records they produce instead.
  EXPECT_EQ(line.substr(237, 6), "AB0001");
  EXPECT_EQ(line.substr(75, 11), N(12.5, 11, 2));
  EXPECT_EQ(line.substr(243, 6), N(-280, 6));
  UpdateFile again;
  uint32_t start2 = again.Section(3, 0x309);
  again.Line(line);
  std::string path2 = again.Write("AGAIN.TXT");
  CCustomerDB copy;
  ASSERT_EQ(copy.CreateTable("COPY.DB"), 0);
  ASSERT_TRUE(RunImport(copy, path2, start2, 0x309).empty());
  ExpectBytes(RawBytes(copy, "AB0001"), original);
}
