/*
 * Checks price contracts, bill-and-hold contracts and pricing sequences: how update lines become
 * record bytes, which record a lookup picks, and what delete lines remove. Lookups try the
 * customer's own record before falling back on wider groups, and for price contracts the dates are
 * also weighed against the current time. That is why the clock is pinned: with a moving one,
 * contracts would end between runs and the import would drop them. Line builders at the top fill
 * unused columns with marks, so a field read from the wrong place shows up in the record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "contracts.h"
#include "testdb.h"

namespace {

// Each test in a fresh folder, with "now" pinned to 15 June 2024 10:00 local.
using Contracts = PinnedNowTest;

// 22 is used for all three tables here, and several lines may be run together in one string.
std::vector<std::string> ImportLines(CBtrieveDB& t, const std::string& lines, int version = 0x404) {
  return ImportSection(t, 22, version, {lines});
}

// The defaults give a valid contract without customer, chain or dates. The five amounts all
// differ, so that two swapped fields cannot pass unnoticed.
struct ContractFields {
  std::string id = "K1";
  std::string customer = "";
  std::string chain = "";
  std::string franchise = "";
  std::string item = "ITEM1";
  std::string unit = "CS";
  std::string end = "";
  std::string start = "";
  char type = 'I';
  char flag = 'N';
  char costLetter = 'S';
  char pricingLetter = ' ';
  std::string priceCode = "";
  double invoice = 1, office = 2, value = 3, sales = 4, fixed = 5;
};

// 158 characters with the newline before version 0x203 and 162 from then on, when a four-character
// price code is added at the end. The old two-character place is then filled with ## to prove that
// it is no longer read. The C at position 87 is likewise a decoy for the type at 141.
std::string ContractLine(const ContractFields& c, int version = 0x404) {
  std::string l = "xxxxx" + W(c.customer, 6) + W(c.chain, 4) + std::string(16, '#') + N(c.invoice, 11, 2) +
                  W(c.item, 12) + N(c.office, 11, 2) + N(c.value, 11, 2) + N(c.sales, 11, 2) + "C" + c.flag +
                  N(c.fixed, 11, 2) + W(c.unit, 3) + c.costLetter + c.pricingLetter +
                  (version < 0x203 ? W(c.priceCode, 2) : std::string("##")) + std::string(6, '#') +
                  W(c.end, 10) + W(c.start, 10) + W(c.franchise, 8) + c.type + W(c.id, 15);
  if (version >= 0x203) l += W(c.priceCode, 4);
  return l + "\n";
}

// The chain comes first here, whereas a contract line starts with the customer. The first 25
// characters name the contracts to remove, and the eight marks after them play no part in the
// search.
std::string DeleteLine(const std::string& chain, const std::string& customer, const std::string& item,
                       const std::string& unit) {
  return W(chain, 4) + W(customer, 6) + W(item, 12) + W(unit, 3) + std::string(8, '#') + "\n";
}

// Fills the text fields to their full width. The order is customer, chain, franchise, while
// FindContract takes chain, franchise, customer, so take care when copying arguments between them.
CPriceContract Contract(const std::string& id, const std::string& customer, const std::string& chain,
                        const std::string& franchise, qclock::Time start, qclock::Time end) {
  CPriceContract c;
  c.ContractId = W(id, 15);
  c.CustomerNumber = W(customer, 6);
  c.Chain = W(chain, 4);
  c.Franchise = W(franchise, 8);
  c.ItemNumber = W("ITEM1", 12);
  c.UnitCode = "CS ";
  c.StartDate = start;
  c.EndDate = end;
  return c;
}

std::vector<std::string> StoredIds(CPriceContractDB& t) {
  std::vector<std::string> ids;
  uint8_t rec[88];
  uint16_t len = sizeof rec;
  // Steps through the records without using a key. The length goes in as the buffer size and comes
  // back as the record size, so it is set again before each step.
  for (int s = t.StepFirst(rec, &len); s == 0; s = t.StepNext(rec, &len)) {
    ids.push_back(fields::GetText(rec, 0, 15).str());
    len = sizeof rec;
  }
  // Step order follows the storage and not the keys, so the ids are sorted to make the comparison
  // steady.
  std::sort(ids.begin(), ids.end());
  return ids;
}
}  // namespace

TEST_F(Contracts, ImportedLinesGiveTheFileLayout) {
  ContractFields a;
  a.id = "k-one";
  a.customer = "c001";
  a.chain = "ch";
  a.franchise = "fr";
  a.item = "item1";
  a.unit = "cs";
  // The day after the pinned date. A contract that had already ended would not be stored, and
  // there would be no record to compare.
  a.end = "06/16/2024";
  a.start = "01/02/24";
  a.type = 'f';  // the type comes from position 141, not 87
  a.flag = 'Y';
  a.costLetter = 'o';
  a.pricingLetter = 'm';
  a.priceCode = "ab  ";
  a.invoice = -1.25;
  Rec ra(88);
  // Franchise lies ahead of chain in the record, and text is upper-cased and filled with blanks.
  // The start date, sent as 01/02/24, is kept as noon of 2 January 2024.
  ra.T(0, W("K-ONE", 15)).T(15, "C001  ").T(21, "FR      ").T(29, "CH  ").T(33, W("ITEM1", 12)).T(45, "CS ");
  ra.I(48, static_cast<int32_t>(Noon(2024, 6, 16))).I(52, static_cast<int32_t>(Noon(2024, 1, 2)));
  ra.T(56, "YF").F(60, -1.25f).F(64, 2).F(68, 3).F(72, 4).F(76, 5).T(80, "OMAB  ");

  ContractFields b;  // an older file: 158 characters, a two-character price code, no end
  b.priceCode = "zz";
  Rec rb(88);
  rb.T(0, W("K1", 15)).T(15, "      ").T(21, "        ").T(29, "    ").T(33, W("ITEM1", 12)).T(45, "CS ");
  // Both missing dates are stored as -1. The old price code fills two bytes, and the two after it
  // stay zero, where the newer line above gives blanks.
  rb.I(48, -1).I(52, -1).T(56, "NI").F(60, 1).F(64, 2).F(68, 3).F(72, 4).F(76, 5).T(80, "S ZZ");

  struct Case {
    int version;
    std::string line;
    std::vector<uint8_t> record;
  } cases[] = {{0x203, ContractLine(a, 0x203), ra.b}, {0x202, ContractLine(b, 0x202), rb.b}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.version);
    CPriceContractDB t;
    ASSERT_EQ(t.CreateTable("PCONT.DB"), 0);
    EXPECT_TRUE(ImportLines(t, c.line, c.version).empty());
    // Asked after the import, since the length follows the version of the section: 162 for 0x203
    // and 158 for 0x202.
    EXPECT_EQ(t.GetImportLineLength(), static_cast<int>(c.line.size()));
    EXPECT_EQ(FirstStored(t), c.record);
    EXPECT_EQ(KeysReading(t), 4);
  }
}

TEST_F(Contracts, EndedContractsAreNotStoredAndRemoveTheStoredOne) {
  CPriceContractDB t;
  ASSERT_EQ(t.CreateTable("PCONT.DB"), 0);
  ContractFields k1, k2, k3;
  k1.id = "K1";
  k1.customer = "C1";
  k1.end = "12/31/2024";
  k2.id = "K2";
  k2.customer = "C2";
  k2.end = "06/14/2024";  // ended yesterday
  k3.id = "K3";
  k3.customer = "C3";  // no end date
  EXPECT_TRUE(ImportLines(t, ContractLine(k1) + ContractLine(k2) + ContractLine(k3)).empty());
  EXPECT_EQ(StoredIds(t), (std::vector<std::string>{W("K1", 15), W("K3", 15)}));

  // The host shortens K1 so that it has ended: the stored K1 goes, silently.
  k1.end = "06/01/2024";
  // The small k1 still hits the stored K1, because ids are upper-cased before the search.
  k1.id = "k1";
  EXPECT_TRUE(ImportLines(t, ContractLine(k1)).empty());
  EXPECT_EQ(StoredIds(t), (std::vector<std::string>{W("K3", 15)}));

  // No end reads as the end of 2037, no start as the first hour of 1970.
  CPriceContract c;
  ASSERT_EQ(t.FindContract(c, "", "", "C3", "ITEM1", "CS"), 0);
  EXPECT_EQ(c.EndDate, -1);
  EXPECT_EQ(c.GetEndDate(), qclock::FromLocal(2037, 12, 31, 23, 59, 59));
  EXPECT_EQ(c.GetStartDate(), qclock::FromLocal(1970, 1, 1, 1, 1, 1));
}

TEST_F(Contracts, FindContractTriesCustomerFranchiseThenChain) {
  CPriceContractDB t;
  ASSERT_EQ(t.CreateTable("PCONT.DB"), 0);
  const qclock::Time day = 24 * 3600, open = qclock::kNoTime;
  // The last argument but one is the start and the last is the end. CUST-NOW shows that both
  // limits belong to the contract, and CHAIN2-ENDED that one second past the end is too late.
  // FRAN-NOW has the same chain as CHAIN-NOW and is stored before it, yet the chain step must
  // answer CHAIN-NOW.
  const CPriceContract stored[] = {
      Contract("CUST-FUTURE", "C1", "", "", kNow + day, open),
      Contract("CUST-NOW", "C2", "", "", kNow, kNow),  // starts and ends exactly now
      Contract("FRAN-NOW", "", "CH", "FR", kNow - day, kNow + day),
      Contract("CHAIN-NOW", "", "CH", "", open, open),
      Contract("CHAIN2-ENDED", "", "CH2", "", open, kNow - 1),
      // Two contracts of C3: the first stored has ended, the second is current.
      Contract("DUP-ENDED", "C3", "", "", open, kNow - day),
      Contract("DUP-NOW", "C3", "", "", open, open),
  };
  for (auto c : stored) ASSERT_EQ(t.InsertRecord(c), 0);
  struct Case {
    const char* chain;
    const char* franchise;
    const char* customer;
    int status;
    // A contract that is not current counts as not found, and the search goes on to the next
    // group. For C3 the ended duplicate hides the current one, so without a chain the answer is 4.
    // Blank and empty parts mean the same: nothing to try.
    const char* id;
  } cases[] = {
      {"CH", "", "C1", 0, "CHAIN-NOW"},          // the customer's own has not started yet
      {"    ", "        ", "C1", 4, nullptr},     // and there is nothing else to try
      {"CH", "FR", "C1", 0, "FRAN-NOW"},         // the franchise comes before the chain
      {"CH", "FR", "C2", 0, "CUST-NOW"},         // the customer's own first
      {"ch", "fr", "c2", 0, "CUST-NOW"},         // key parts are upper-cased
      {"CH", "XX", "C9", 0, "CHAIN-NOW"},        // no such franchise
      {"CH2", "", "C9", 4, nullptr},             // the chain's contract has ended
      {"", "", "C3", 4, nullptr},                // only the first of the duplicates is looked at
      {"CH", "", "C3", 0, "CHAIN-NOW"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chain << "/" << c.franchise << "/" << c.customer);
    CPriceContract out;
    EXPECT_EQ(t.FindContract(out, c.chain, c.franchise, c.customer, "item1", "cs"), c.status);
    if (c.id) {
      EXPECT_EQ(out.ContractId, W(c.id, 15));
    }
  }
}

TEST_F(Contracts, DeleteLinesRemoveEveryContractUnderTheirKey) {
  CPriceContractDB t;
  ASSERT_EQ(t.CreateTable("PCONT.DB"), 0);
  // A, B and C share the chain CH but differ in customer and franchise. D and E are two contracts
  // of C1 without a chain, and F belongs to C2.
  const CPriceContract stored[] = {
      Contract("A", "C1", "CH", "", 0, -1),  Contract("B", "C2", "CH", "FR", 0, -1),
      Contract("C", "", "CH", "", 0, -1),    Contract("D", "C1", "", "", 0, -1),
      Contract("E", "C1", "", "", 0, -1),    Contract("F", "C2", "", "", 0, -1),
  };
  for (auto c : stored) ASSERT_EQ(t.InsertRecord(c), 0);
  // A chain's delete line takes every contract of the chain for the item unit,
  // whatever its customer or franchise.
  EXPECT_TRUE(ImportLines(t, DeleteLine("CH", "C9", "ITEM1", "CS")).empty());
  EXPECT_EQ(StoredIds(t), (std::vector<std::string>{W("D", 15), W("E", 15), W("F", 15)}));
  // Without a chain, every contract of the customer for it.
  EXPECT_TRUE(ImportLines(t, DeleteLine("", "C1", "ITEM1", "CS") + DeleteLine("", "C7", "ITEM1", "CS")).empty());
  EXPECT_EQ(StoredIds(t), (std::vector<std::string>{W("F", 15)}));
  // DeleteRecord takes the same text as the import, here with the newline still on it.
  EXPECT_EQ(t.DeleteRecord(DeleteLine("", "C2", "ITEM1", "CS").c_str()), 0);
  EXPECT_EQ(t.GetRecordCount(), 0);
}

TEST_F(Contracts, BillAndHoldContracts) {
  CPurchContractDB t;
  ASSERT_EQ(t.CreateTable("PRCHCONT.DB"), 0);
  // 53 characters with the newline. The contract number stands at position 25, behind the 25
  // characters that a delete line is made of.
  auto line = [](const std::string& chain, const std::string& cust, const std::string& number, double qty,
                 double price) {
    return W(chain, 4) + W(cust, 6) + W("item1", 12) + "cs " + W(number, 5) + N(qty, 11, 2) + N(price, 11, 2) +
           "\n";
  };
  EXPECT_TRUE(ImportLines(t, line("", "c1", "n1", 10, 2.5)).empty());
  // The number moves to the front of the record and the customer goes before the chain. Bytes 30
  // and 31 stay zero, so that the quantity starts at 32.
  EXPECT_EQ(FirstStored(t), Rec(40)
                                .T(0, "N1   ")
                                .T(5, "C1    ")
                                .T(11, "    ")
                                .T(15, W("ITEM1", 12))
                                .T(27, "CS ")
                                .F(32, 10)
                                .F(36, 2.5f)
                                .b);
  EXPECT_EQ(KeysReading(t), 3);
  // N1 is known already and is rewritten, while N2 and N3 are new, which makes three records and
  // not four.
  EXPECT_TRUE(ImportLines(t, line("", "C1", "N1", -3, 2.5) + line("CH", "", "N2", 4, 1) +
                                 line("CH", "", "N3", 5, 1))
                  .empty());
  EXPECT_EQ(t.GetRecordCount(), 3);
  CPurchContract c;
  ASSERT_EQ(t.FindContract(c, "CH", "C1", "ITEM1", "CS"), 0);
  EXPECT_EQ(c.ContractNumber, "N1   ");
  EXPECT_FLOAT_EQ(c.Quantity, -3);  // rewritten by its number
  ASSERT_EQ(t.FindContract(c, "CH", "C2", "ITEM1", "CS"), 0);
  EXPECT_EQ(c.ContractNumber, "N2   ");  // the first of the chain's
  // A blank chain must not match N1, whose own chain is blank.
  EXPECT_EQ(t.FindContract(c, "    ", "C2", "ITEM1", "CS"), 4);
  // The chain's delete line takes both of its contracts.
  EXPECT_TRUE(ImportLines(t, W("CH", 4) + W("", 6) + W("ITEM1", 12) + "CS \n").empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
}

TEST_F(Contracts, PricingSequences) {
  CPriceSeqDB t;
  ASSERT_EQ(t.CreateTable("PRICESEQ.DB"), 0);
  // Chain and customer, ten characters, are the key. The nine numbers differ from each other, and
  // the second is negative: for first = 1 they are 1, -1, 3, 4 and so on to 9.
  auto line = [](const std::string& chain, const std::string& cust, const std::string& program, int first) {
    std::string l = W(chain, 4) + W(cust, 6) + W("Mixed Case text", 30);
    for (int i = 0; i < 9; ++i) l += N(i == 1 ? -first : first + i, 6);
    return l + W(program, 30) + "\n";
  };
  EXPECT_TRUE(ImportLines(t, line("", "c1", "custprog", 1)).empty());
  Rec r(108);
  // The free text keeps its case, but the program name is upper-cased and filled with zeros
  // instead of blanks.
  r.T(0, "    ").T(4, "C1    ").T(10, W("Mixed Case text", 30)).T(40, "CUSTPROG");
  for (int i = 0; i < 9; ++i) r.I(72 + 4 * i, i == 1 ? -1 : 1 + i);
  EXPECT_EQ(FirstStored(t), r.b);
  EXPECT_EQ(KeysReading(t), 3);

  EXPECT_TRUE(ImportLines(t, line("CH", "", "", 20) + line("", "C1", "", 30)).empty());  // C1 rewritten
  EXPECT_EQ(t.GetRecordCount(), 2);
  struct Case {
    const char* chain;
    const char* customer;
    int status;
    // The first step value tells the records apart: 30 was sent for C1 and 20 for the chain CH.
    int costPlus;
  } cases[] = {
      {"CH", "C1", 0, 30},   // the customer's own
      {"CH", "C2", 0, 20},   // the chain's
      {"ch", "c2", 0, 20},
      {"    ", "C2", 4, 0},  // no chain to fall back on
      {"ZZ", "C2", 4, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chain << "/" << c.customer);
    // A fresh object for each case, so a lookup that fails must leave the step at its starting
    // value of 0.
    CPriceSeq s;
    EXPECT_EQ(t.GetRecord(s, c.chain, c.customer), c.status);
    EXPECT_EQ(s.CostPlusStep, c.costPlus);
  }
  EXPECT_TRUE(ImportLines(t, "CH        \n").empty());
  CPriceSeq s;
  EXPECT_EQ(t.GetRecord(s, "CH", "C2"), 4);
  EXPECT_EQ(t.DeleteRecord("    C1    "), 0);
  EXPECT_EQ(t.GetRecordCount(), 0);
}

// After a line without its newline in the right place, the import has to look for the next
// newline. If it simply moved on by the fixed length, it would be one character out and lose the
// good line too.
TEST_F(Contracts, ALineWithABadEndCostsThatLineOnly) {
  ContractFields good;
  good.id = "G";
  good.customer = "C1";
  std::string bad = ContractLine(good);
  bad.back() = 'X';  // its newline follows one character later
  bad += "\n";
  // The bad line was built while the id was still G, so the two lines name different contracts.
  good.id = "H";
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string badLine, goodLine;
  } cases[] = {
      {"PCONT.DB", [] { return std::make_unique<CPriceContractDB>(); }, bad, ContractLine(good)},
      {"PRCHCONT.DB", [] { return std::make_unique<CPurchContractDB>(); },
       std::string(52, 'a') + "X\n", W("", 4) + W("C1", 6) + W("I", 12) + "CS N1   " + N(1, 11, 2) + N(1, 11, 2) + "\n"},
      {"PRICESEQ.DB", [] { return std::make_unique<CPriceSeqDB>(); }, std::string(124, 'a') + "X\n",
       W("CH", 10) + std::string(30 + 54 + 30, ' ') + "\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    auto errors = ImportLines(*t, c.badLine + c.goodLine);
    ASSERT_EQ(errors.size(), 1u);
    // The offset is that of the stray newline, counted with 9 bytes ahead of the first line. For
    // PRCHCONT.DB the bad line has 54 characters, which gives 9 + 54 - 1 = 62.
    EXPECT_EQ(errors[0], "Invalid Record Format at offset " + std::to_string(9 + c.badLine.size() - 1));
    EXPECT_EQ(t->GetRecordCount(), 1);
  }
}

TEST_F(Contracts, FailuresAreReportedInTheTablesOwnWords) {
  ContractFields k;
  // The end must lie ahead of the pinned date, or the line would never get as far as the write
  // that is to fail.
  k.end = "12/31/2030";
  // Small letters show that the messages quote the line as it was sent. The newline is cut off: 33
  // characters for a price contract, 25 for a purchase contract and 10 for a sequence.
  const std::string del = DeleteLine("ch", "c1", "i1", "cs");
  const std::vector<ImportMessagesCase> cases = {
      {"PCONT.DB", [] { return std::make_unique<Failing<CPriceContractDB>>(); }, del + ContractLine(k),
       {"Error 80 Deleting PriceContract for " + del.substr(0, 33), "Error 80 Writing to database"}},
      {"PRCHCONT.DB", [] { return std::make_unique<Failing<CPurchContractDB>>(); },
       del.substr(0, 25) + "\n" + std::string(52, ' ') + "\n",
       {"Error 80 Deleting PurchContract for " + del.substr(0, 25), "Error 80 Writing to database"}},
      {"PRICESEQ.DB", [] { return std::make_unique<Failing<CPriceSeqDB>>(); },
       "ch  c1    \n" + std::string(124, ' ') + "\n",
       {"Error 80 Deleting PriceSeq for ch  c1    ", "Error 80 Writing to database"}},
  };
  ExpectImportMessages(22, cases);
}

// Unlike the chain export, this does not write the update line back: it has 118 characters in a
// layout of its own.
TEST_F(Contracts, ExportLineOfAContract) {
  CPriceContractDB t;
  ASSERT_EQ(t.CreateTable("PCONT.DB"), 0);
  CPriceContract c = Contract("ABCDEFGH", "C1", "CH", "", Noon(2024, 1, 2), qclock::kNoTime);
  c.InvoiceCost = -1.5f;
  c.OfficeCost = 2;
  c.Value = 3;
  c.SalesCost = 4;
  c.FixedPrice = 5;
  c.ContractType = 'C';
  c.FixedPriceFlag = true;
  c.CostLetter = 'O';
  c.PricingLetter = 'M';
  c.PriceCode = "AB";
  ASSERT_EQ(t.InsertRecord(c), 0);
  ASSERT_TRUE(t.CanExport());
  FILE* out = std::fopen("export.txt", "wb");
  ASSERT_EQ(t.ExportFirst(out), 0);
  EXPECT_EQ(t.ExportNext(out), 9);
  // Closing writes out what is still buffered, so it must come before the file is read.
  std::fclose(out);
  // The id appears twice, cut to five characters at the front and to six at the end. The missing
  // end date is ten blanks ahead of the start date, and -1.5 has its minus in the last column.
  std::string expected = "ABCDEC1    CH  " + std::string(10, ' ') + "01/02/2024" + "      1.50-" + W("ITEM1", 12) +
                         "      2.00       3.00       4.00 " + "CY" + "      5.00 " + "CS OMABABCDEF\n";
  FILE* in = std::fopen("export.txt", "rb");
  char buf[256] = {};
  size_t n = std::fread(buf, 1, sizeof buf, in);
  std::fclose(in);
  EXPECT_EQ(std::string(buf, n), expected);
  EXPECT_EQ(expected.size(), 118u);
}
