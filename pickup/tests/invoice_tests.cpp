// The invoice selection without its window: the tally of the history lines
// (the invoice's eighth character, line 0, the units' factors, credits), and
// the choice with its questions.
#include <gtest/gtest.h>

#include "invoicesel.h"
#include "msgbox.h"
#include "pickupfixture.h"

namespace {

using pickup::CInvoiceHistoryLine;
using pickup::CInvoiceQuantity;
using pickup::CInvoiceSelModel;
using pickup::CInvoiceTally;

CInvoiceHistoryLine Line(const char* invoice, int line, const char* unit, int quantity, int referencedLine = -1) {
  CInvoiceHistoryLine h;
  h.InvoiceField = invoice;
  h.ItemKey = testdata::ItemKey("A100", unit);
  h.LineNumber = line;
  h.Referenced = referencedLine >= 0;
  h.ReferencedLine = referencedLine;
  h.Quantity = quantity;
  return h;
}

// Cases and eaches: a case holds twelve; "BX" is unknown.
float Factor(const CString&, const CString& unit) {
  // Units are matched with their padding to three characters, so "CS" without the blank would fall
  // through to 0, the value for an unknown unit. The item key is ignored.
  if (unit == "CS ") return 12.0f;
  if (unit == "EA ") return 1.0f;
  return 0.0f;
}

// Checks the tally by itself, with Factor in place of the unit table. The expected entries stand
// in the order in which their first lines were added, since they are compared by index.
TEST(InvoiceTally, LinesJoinTheirInvoiceLine) {
  struct Entry {
    const char* invoice;
    int line;
    const char* unit;
    float quantity;
  };
  struct Case {
    const char* what;
    // The order matters: the line that creates an entry fixes its unit, and later lines are
    // converted to that unit.
    std::vector<CInvoiceHistoryLine> lines;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {"a letter in 8th place merges with 0",
       {Line("1234567A", 1, "CS", 2), Line("12345670", 1, "CS", 3), Line("1234567B", 2, "CS", 1)},
       {{"12345670", 1, "CS ", 5.0f}, {"12345670", 2, "CS ", 1.0f}}},
      {"a digit in 8th place stays",
       {Line("12345671", 1, "CS", 2), Line("12345670", 1, "CS", 3)},
       {{"12345671", 1, "CS ", 2.0f}, {"12345670", 1, "CS ", 3.0f}}},
      {"line 0 joins the invoice's first entry",
       {Line("INV00001", 3, "CS", 2), Line("INV00001", 5, "CS", 1), Line("INV00001", 0, "CS", 4)},
       {{"INV00001", 3, "CS ", 6.0f}, {"INV00001", 5, "CS ", 1.0f}}},
      {"another unit through the factors",
       {Line("INV00001", 1, "CS", 2), Line("INV00001", 1, "EA", 6)},
       {{"INV00001", 1, "CS ", 2.5f}}},
      {"cases into an each entry",
       {Line("INV00001", 1, "EA", 6), Line("INV00001", 1, "CS", 1)},
       {{"INV00001", 1, "EA ", 18.0f}}},
      {"an unknown factor counts as 1",
       {Line("INV00001", 1, "CS", 2), Line("INV00001", 1, "BX", 3)},
       {{"INV00001", 1, "CS ", 5.0f}}},
      {"a negative line lowers",
       {Line("INV00001", 1, "CS", 5), Line("INV00002", 4, "CS", -2, 1), Line("INV00001", 7, "CS", -2, 1)},
       {{"INV00001", 1, "CS ", 3.0f}, {"INV00002", 1, "CS ", -2.0f}}},
      {"a short invoice field", {Line("77", 1, "CS", 1)}, {{"77", 1, "CS ", 1.0f}}},
  };
  for (const Case& c : cases) {
    CInvoiceTally tally(Factor);
    for (const CInvoiceHistoryLine& l : c.lines) tally.Add(l);
    const std::vector<CInvoiceQuantity>& got = tally.Entries();
    // A wrong count must end the test here, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(got.size(), c.entries.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Invoice, c.entries[i].invoice) << c.what;
      EXPECT_EQ(got[i].InvoiceLine, c.entries[i].line) << c.what;
      EXPECT_EQ(got[i].Unit, c.entries[i].unit) << c.what;
      EXPECT_FLOAT_EQ(got[i].Quantity, c.entries[i].quantity) << c.what;
      EXPECT_EQ(got[i].ItemNumber, testdata::Code("A100", 12)) << c.what;
    }
  }
}

class InvoiceSel : public PickupTablesTest {
 protected:
  void SetUp() override {
    PickupTablesTest::SetUp();
    // These factors let the model turn cases into eaches; the 18.00 in RowsFromTheHistory rests on
    // them.
    PutUnit("A100", "CS", 12.0f);
    PutUnit("A100", "EA", 1.0f);
    // Another customer's and another item's lines are never counted.
    PutHistory("C00002", "99999990", kNow, {{"A100", "CS", 1, 50}});
    // Because of these lines the history is not empty even in the "no history" cases, which
    // therefore also check the filter by customer and item.
    PutHistory("C00001", "55555550", kNow, {{"B200", "CS", 1, 50}});
  }
};

// The customer's history through the tables: the rows sorted by their text,
// each invoice line with its open quantity in its own unit.
TEST_F(InvoiceSel, RowsFromTheHistory) {
  const qclock::Time june1 = qclock::FromLocal(2024, 6, 1, 9, 0, 0);
  PutHistory("C00001", "20000010", june1, {{"A100", "CS", 3, 2, true}, {"B200", "CS", 4, 9}});
  PutHistory("C00001", "1000001A", june1 - 9 * kDay, {{"A100", "EA", 1, 6}, {"A100", "CS", 2, 0}});
  PutHistory("C00001", "10000010", june1 - 5 * kDay, {{"A100", "CS", 1, 1}});
  CInvoiceSelModel m("C00001", "A100", "EA");
  msgbox::Script boxes;
  EXPECT_EQ(m.Open(), 0);
  EXPECT_TRUE(boxes.Shown().empty());
  // The line number is right-aligned in four characters, which keeps sorting by text in numeric
  // order within an invoice.
  EXPECT_EQ(m.Rows(),
            (std::vector<CString>{"10000010\t   1\t18.00\tEA \t05/23/24\t", "10000010\t   2\t0.00\tCS \t05/23/24\t",
                                  "20000010\t   3\t2.00\tCS \t06/01/24\tYes"}));
  EXPECT_EQ(m.InvoiceLine(), 0);
  EXPECT_EQ(m.Quantity(), 0.0f);
}

// Choosing: nothing selected, a line with nothing open, another unit (No
// stays, Yes sets the partial case) and a line in the unit asked for.
TEST_F(InvoiceSel, ChoosingAnInvoiceLine) {
  PutHistory("C00001", "10000010", kNow, {{"A100", "CS", 1, 4}, {"A100", "CS", 2, 3}});
  PutHistory("C00001", "10000020", kNow, {{"A100", "CS", 2, -3}});  // a credit: nothing open
  PutHistory("C00001", "10000030", kNow, {{"A100", "EA", 1, 5}});
  CInvoiceSelModel m("C00001", "A100", "CS");
  ASSERT_EQ(m.Open(), 0);
  // The credit is listed as well, so the sorted rows are 0 and 1 for 10000010, 2 for the credit
  // and 3 for the line in eaches.
  ASSERT_EQ(m.Rows().size(), 4u);
  const char* partial = "Customer has not purchased A100 in CS unit.\nReturning partial case?\"";
  struct Case {
    const char* what;
    int row;
    int answer;
    const char* message;
    bool ok;
    bool partialCase;
  };
  // All cases use the same model, so their order counts: the last one must set the partial case
  // back to false after the Yes before it, and its choice is what the checks after the loop read.
  const Case cases[] = {
      {"no selection", -1, 0, "Invoice Selection Is Required", false, false},
      {"nothing open", 2, 0, "None available for pickup.  Please select another order.", false, false},
      {"another unit, No", 3, msgbox::IdNo, partial, false, false},
      {"another unit, Yes", 3, msgbox::IdYes, partial, true, true},
      {"the unit asked for", 0, 0, nullptr, true, false},
  };
  for (const Case& c : cases) {
    msgbox::Script boxes({c.answer ? c.answer : msgbox::IdOk});
    EXPECT_EQ(m.OnOK(c.row), c.ok) << c.what;
    if (c.message) {
      ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
      EXPECT_EQ(boxes.Shown()[0].text, c.message) << c.what;
    } else {
      EXPECT_TRUE(boxes.Shown().empty()) << c.what;
    }
    EXPECT_EQ(m.PartialCase(), c.partialCase) << c.what;
  }
  EXPECT_EQ(m.Invoice(), "10000010");
  EXPECT_EQ(m.InvoiceLine(), 1);
  EXPECT_FLOAT_EQ(m.Quantity(), 4.0f);
}

// Nothing to choose: no history (or no history table) asks "No Invoices",
// all lines credited asks "fully credited"; Yes gives IDOK with no invoice
// (empty, line -1, no partial case), No IDCANCEL.
TEST_F(InvoiceSel, NothingToChooseAsks) {
  const char* none = "No Invoices for A100/CS.\nWrong Item Shipped?\n(Credit will not be generated)";
  const char* credited =
      "All Invoices for A100/CS fully credited.\nCreate pickup anyway?\n(Credit will not be generated)";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int answer;
    const char* question;
    int result;
  };
  // The cases share one set of tables. The first two need C00001 to have no A100 history, so the
  // case that stores some comes last.
  const Case cases[] = {
      {"no history, Yes", [] {}, msgbox::IdYes, none, msgbox::IdOk},
      {"no history, No", [] {}, msgbox::IdNo, none, msgbox::IdCancel},
      {"no history table", [] { std::filesystem::remove("HORDRITM.DB"); }, msgbox::IdYes, none, msgbox::IdOk},
      {"all credited",
       [] {
         // A line with quantity 0 still makes an entry, which is what separates "fully credited"
         // from "No Invoices".
         PutHistory("C00001", "10000010", kNow, {{"A100", "CS", 1, 0}});
       },
       msgbox::IdYes, credited, msgbox::IdOk},
  };
  for (const Case& c : cases) {
    c.setUp();
    CInvoiceSelModel m("C00001", "A100", "CS");
    msgbox::Script boxes({c.answer});
    // Open gives 0 when there are rows to choose from; any other result is already the final
    // answer.
    EXPECT_EQ(m.Open(), c.result) << c.what;
    ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
    EXPECT_EQ(boxes.Shown()[0].text, c.question) << c.what;
    EXPECT_EQ(boxes.Shown()[0].buttons, msgbox::Buttons::YesNo) << c.what;
    // After Yes the result is IdOk as for a real choice, so only the empty invoice and line -1
    // tell the two apart.
    EXPECT_EQ(m.Invoice(), "") << c.what;
    EXPECT_EQ(m.InvoiceLine(), -1) << c.what;
    EXPECT_FALSE(m.PartialCase()) << c.what;
  }
}

}  // namespace
