// The pickup document: its states, adding items against invoices, the rows
// and lines kept in step, the saved-pickup list's piece check, transmitted
// pickups, and a save that stores everything or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "msgbox.h"
#include "pickupdocfixture.h"
#include "pickupsave.h"
#include "recmgr.h"
#include "velocity.h"

using namespace pickupfixture;

namespace {

std::vector<CString> Texts(const msgbox::Script& script) {
  std::vector<CString> out;
  for (const auto& r : script.Shown()) out.push_back(r.text);
  return out;
}

// A pickup stored as an older release could leave it: `pieces` in the
// header and the lines given (quantity, description).
int StoreRaw(const char* customer, int pieces, const std::vector<std::pair<int, const char*>>& lines,
             char state = 'Y') {
  CPickupDB pickups;
  EXPECT_EQ(pickups.Open(), 0);
  CPickup p;
  p.CustomerNumber = customer;
  p.CustomerName = "Pickup Customer";
  p.PickupDate = qclock::FromLocal(2024, 6, 20, 0, 0, 0);
  p.TransmitState = state;
  EXPECT_EQ(pickups.AddPickup(p, pieces, true), 0);
  for (const auto& [quantity, description] : lines) {
    CPickupItem l(Key(kItemA), "INV00001", 0, false, 0, description, "CAT", -1, quantity, 0.0f, "DM", "");
    EXPECT_EQ(pickups.AddPickupItem(p, l), 0);
  }
  return p.Number;
}

}  // namespace

// The document's state decides the view's title and what may be saved; a
// wrong one lets a reviewed pickup be changed or hides Save from a new one.
TEST_F(PickupTest, StatesGiveTheirTitlesAndCommands) {
  struct Case {
    const char* name;
    std::function<void()> reach;
    PickupState state;
    const char* header;
    bool saveEnabled;
  };
  const std::vector<Case> cases = {
      {"list", [this] { m_doc->OnNewDocument(); }, PickupState::List, "PICKUP LIST", false},
      {"new", [this] { StartPickup(); }, PickupState::New, "NEW PICKUP", true},
      {"saved and opened again",
       [this] {
         StartPickup();
         Add(kItemA);
         ASSERT_TRUE(m_doc->OnPickupSave());
         m_doc->OpenByNumber(AllStored().back().Number);
       },
       PickupState::Edit, "EDIT PICKUP", true},
      {"transmitted, opened with No",
       [this] {
         msgbox::Script no({msgbox::IdNo});
         m_doc->OpenByNumber(StoreRaw(kCustomer, 1, {{1, "line"}}, 'N'));
       },
       PickupState::Review, "REV PICKUP", false},
      {"transmitted, opened with Yes",
       [this] {
         msgbox::Script yes({msgbox::IdYes});
         m_doc->OpenByNumber(StoreRaw(kCustomer, 1, {{1, "line"}}, 'N'));
       },
       PickupState::Edit, "EDIT PICKUP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_doc->ResetPickup();
    msgbox::Script quiet;
    c.reach();
    if (HasFatalFailure()) return;
    EXPECT_EQ(m_doc->State(), c.state);
    EXPECT_EQ(m_doc->StateHeader(), c.header);
    EXPECT_EQ(m_doc->GetTitle(), c.state == PickupState::List ? "NO PICKUP IN PROGRESS" : "Pickup Customer");
    EXPECT_EQ(m_doc->IsCommandEnabled(kCmdPickupSave), c.saveEnabled);
    EXPECT_EQ(m_doc->IsCommandEnabled(kCmdPickupHeader), c.state != PickupState::List);
  }
}

// The same item for the same invoice is asked about: No must give back the
// row already there, Yes a row and a line of its own; another invoice is
// a line of its own without a question.
TEST_F(PickupTest, DuplicateItemIsAskedOnlyForTheSameInvoice) {
  StartPickup();
  ASSERT_EQ(Add(kItemA, "INV00001"), 0);
  {
    msgbox::Script no({msgbox::IdNo});
    EXPECT_EQ(Add(kItemA, "INV00001"), 0);
    EXPECT_EQ(Texts(no), std::vector<CString>{"Item is already in list.\nAdd it again?"});
  }
  EXPECT_EQ(m_doc->RowCount(), 1);
  EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), 1);
  {
    msgbox::Script yes({msgbox::IdYes});
    EXPECT_EQ(Add(kItemA, "INV00001"), 1);
  }
  {
    msgbox::Script none;
    EXPECT_EQ(Add(kItemA, "INV00002"), 2);
    EXPECT_TRUE(none.Shown().empty());
  }
  EXPECT_EQ(m_doc->RowCount(), 3);
  ASSERT_EQ(m_doc->CurrentPickup().GetItemCount(), 3);
  EXPECT_EQ(m_doc->GetPieceCount(), 3);
  EXPECT_EQ(m_doc->CurrentPickup().Items[2]->InvoiceNumber, "INV00002");
  // A cancelled invoice selection adds nothing.
  m_invoiceOk = false;
  EXPECT_EQ(Add(kItemB), -1);
  EXPECT_EQ(m_doc->RowCount(), 3);
  // Each item sent brought its row into view.
  EXPECT_EQ(m_hints.back(), (HintSeen{DocHint::ShowRow, 2}));
}

// Quantity 0 on a detailed row drops its line at once; in summary mode the
// line stays (the rows shown keep their places) until the mode is left.
TEST_F(PickupTest, QuantityZeroDropsTheLineAtOnceOrOnLeavingTheSummary) {
  StartPickup();
  Add(kItemA);
  Add(kItemB, "INV00002");
  m_doc->SetLineQuantity(1, 4);
  EXPECT_EQ(m_doc->GetPieceCount(), 5);
  m_doc->SetLineQuantity(0, 0);
  EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), 1);
  EXPECT_EQ(m_doc->GetPieceCount(), 4);

  Add(kItemA, "INV00003");
  m_doc->OnPickupSummary();
  ASSERT_EQ(m_doc->GetLineCount(), 2);
  m_doc->SetLineQuantity(0, 0);  // the summary's first line: item B
  EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), 2);
  CLineItem row;
  ASSERT_TRUE(m_doc->GetRow(1, row));
  EXPECT_EQ(row.m_invoiceNumber, "INV00003");
  m_doc->OnPickupSummary();
  ASSERT_EQ(m_doc->CurrentPickup().GetItemCount(), 1);
  EXPECT_EQ(m_doc->CurrentPickup().Items[0]->InvoiceNumber, "INV00003");
  EXPECT_EQ(m_doc->GetLineCount(), 3);  // the rows stay
}

// Two lines of one item, stored and opened again, each get a row of their
// own, in order, with their own quantities and invoices.
TEST_F(PickupTest, TwoLinesOfOneItemReopenOntoTheirOwnRows) {
  StartPickup();
  Add(kItemA, "INV00001");
  Add(kItemA, "INV00002");
  m_doc->SetLineQuantity(0, 3);
  m_doc->SetLineQuantity(1, 7);
  ASSERT_TRUE(m_doc->OnPickupSave());
  const CPickup stored = AllStored().back();
  EXPECT_EQ(stored.PieceCount, 10);
  for (const auto& l : stored.Items) EXPECT_EQ(l->Amount, 0.0f);

  m_doc->OpenByNumber(stored.Number);
  ASSERT_EQ(m_doc->RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    CLineItem r;
    ASSERT_TRUE(m_doc->GetRow(row, r));
    EXPECT_EQ(r.m_quantityOrdered, row == 0 ? 3 : 7);
    EXPECT_EQ(r.m_invoiceNumber, row == 0 ? "INV00001" : "INV00002");
    int mapped = -1;
    ASSERT_TRUE(m_doc->MapDetailRow(row, mapped));
    EXPECT_EQ(mapped, row);
  }
  // Opening is no change.
  EXPECT_FALSE(m_doc->CurrentPickup().LinesChanged);

  // Saved again without its first line and with a new one, it stores
  // exactly what it holds: the kept line under its number, no trace of the
  // dropped one.
  m_doc->SetLineQuantity(0, 0);
  Add(kItemB, "INV00003");
  ASSERT_TRUE(m_doc->OnPickupSave());
  const CPickup again = Stored(stored.Number);
  ASSERT_EQ(again.GetItemCount(), 2);
  EXPECT_EQ(again.PieceCount, 8);
  EXPECT_EQ(again.Items[0]->LineNumber, 1);
  EXPECT_EQ(again.Items[0]->Quantity, 7);
  EXPECT_EQ(again.Items[1]->LineNumber, 2);
  EXPECT_EQ(again.Items[1]->InvoiceNumber, "INV00003");
}

// The list offers each pickup whose lines do not add up to its stored
// pieces (the lines of an item taken off do not count): No goes on to the
// next, Yes opens that one.
TEST_F(PickupTest, ListOffersShortPickupsForReview) {
  StoreRaw(kCustomer, 3, {{1, "line"}, {-1, "Delete This Item"}, {2, "line"}});  // whole
  const int first = StoreRaw(kCustomer, 5, {{2, "line"}});
  const int second = StoreRaw(kCustomer, 4, {{1, "line"}});
  msgbox::Script answers({msgbox::IdNo, msgbox::IdYes});
  m_doc->OnNewDocument();
  ASSERT_EQ(answers.Shown().size(), 2u);
  EXPECT_EQ(
      answers.Shown()[0].text,
      "Pickup for Pickup Customer\nto be picked up on06/20/2024\nhas items missing.\nWould you like to review it?");
  EXPECT_NE(first, second);
  ASSERT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->CurrentPickup().Number, second);
}

// A transmitted pickup opened with No is review only: its header changes
// are refused with a warning. Opened with Yes, a change and a save set it
// back to be transmitted.
TEST_F(PickupTest, TransmittedPickupIsReviewOnlyUnlessTheUserAgrees) {
  const int number = StoreRaw(kCustomer, 1, {{1, "line"}}, 'N');
  {
    msgbox::Script no({msgbox::IdNo});
    m_doc->OpenByNumber(number);
  }
  ASSERT_EQ(m_doc->State(), PickupState::Review);
  m_headerEdit = [](CPickup& p) { p.Instructions = "AT THE BACK DOOR"; };
  {
    msgbox::Script warned;
    m_doc->OnPickupHeader();
    EXPECT_EQ(Texts(warned),
              std::vector<CString>{"WARNING:\nThis is not an editable pickup.\nAll Changes were discarded."});
  }
  EXPECT_FALSE(m_doc->CurrentPickup().LinesChanged);
  EXPECT_FALSE(m_doc->OnCommand(kCmdPickupSave));

  {
    msgbox::Script yes({msgbox::IdYes});
    m_doc->OpenByNumber(number);
  }
  ASSERT_EQ(m_doc->State(), PickupState::Edit);
  m_doc->SetLineQuantity(0, 2);
  msgbox::Script saved;
  ASSERT_TRUE(m_doc->OnPickupSave());
  const CPickup stored = Stored(number);
  EXPECT_EQ(stored.TransmitState, 'Y');
  EXPECT_EQ(stored.PieceCount, 2);
  EXPECT_EQ(m_doc->State(), PickupState::List);
}

// Bad input: a customer that is not there ends New silently; one without a
// tax record gets the 6.0% notice once; an item without an item unit, and
// one not in the item table, still make a row and a line.
TEST_F(PickupTest, BadInputGivesThePickupItsDefaults) {
  {
    msgbox::Script silent;
    m_doc->OpenForCustomerNumber("999999");
    EXPECT_FALSE(m_doc->IsOrderOpen());
    EXPECT_EQ(m_headerShown, 0);
    EXPECT_TRUE(silent.Shown().empty());
  }
  {
    msgbox::Script notice;
    StartPickup(kNoTaxCustomer);
    EXPECT_EQ(Texts(notice), std::vector<CString>{"Error Retrieving Sales Tax, Using default of 6.0%"});
    EXPECT_DOUBLE_EQ(m_doc->GetTaxRate(), 0.06);
  }
  {
    msgbox::Script error;
    ASSERT_EQ(Add(kNoUnitItem), 0);
    EXPECT_EQ(Texts(error), std::vector<CString>{"Error 4 reading Unit and/or Item database"});
    ASSERT_EQ(Add("NOSUCHITEM"), 1);
  }
  CLineItem unitless, unknown;
  ASSERT_TRUE(m_doc->GetRow(0, unitless));
  EXPECT_EQ(unitless.m_packSize, "UNKNOWN");
  EXPECT_EQ(unitless.m_quantityAvailable, -1);
  EXPECT_EQ(unitless.m_description.Left(13), "Unitless item");
  ASSERT_TRUE(m_doc->GetRow(1, unknown));
  EXPECT_EQ(unknown.m_description, "UNKNOWN ITEM");
  EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), 2);
  EXPECT_EQ(m_doc->GetPieceCount(), 2);
}

// A row takes the customer's history and the item unit as the pickup does:
// the history's price, the weeks moved on to this week, the quantity
// available rounded in the unit and the case factor as units per case.
TEST_F(PickupTest, RowIsFilledFromHistoryItemAndUnit) {
  {
    CItemDB items;
    ASSERT_EQ(items.Open(), 0);
    CItem item;
    ASSERT_EQ(items.GetRecord(item, kItemA), 0);
    item.UnitValues[2] = 48.0f;
    item.QtyOnHand = 30.0f;
    ASSERT_EQ(items.UpdateRecord(item), 0);
  }
  CVelocity v;
  v.CustomerNumber = kCustomer;
  v.ItemNumber = kItemA;
  v.UnitCode = kUnit;
  v.Price = 3.25f;
  v.PriceCode = "QU  ";
  v.PurchaseDate = qclock::FromLocal(2024, 5, 30, 0, 0, 0);
  v.SecondDate = qclock::FromLocal(2024, 6, 1, 0, 0, 0);  // two Saturdays back
  for (int i = 0; i < 6; ++i) v.WeeklyQuantities[i] = i + 1;
  testdata::Put<CVelocityDB>(v);

  StartPickup();
  Add(kItemA);
  CLineItem row;
  ASSERT_TRUE(m_doc->GetRow(0, row));
  EXPECT_EQ(row.m_price, 3.25f);
  EXPECT_EQ(row.m_priceCode, "QU  ");
  EXPECT_TRUE(row.m_hasPurchaseHistory);
  const int weeks[6] = {0, 0, 1, 2, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(row.m_weeklyQuantities[i], weeks[i]) << i;
  EXPECT_EQ(row.m_quantityAvailable, 3);  // 30 / 12 = 2.5, rounded
  EXPECT_FLOAT_EQ(row.m_caseFactor, 4.0f);
  EXPECT_EQ(row.m_packSize, "12/1 LB");
  EXPECT_EQ(row.m_reason, "DM");  // the header's reason until the line has its own
}

// Save stores the header and every line, then says so and shows the list;
// an empty or unchanged pickup is offered to be cleared instead.
TEST_F(PickupTest, SaveStoresEverythingAtOnceOrOffersToClear) {
  StartPickup();
  {
    msgbox::Script no({msgbox::IdNo});
    EXPECT_FALSE(m_doc->OnPickupSave());
    EXPECT_EQ(Texts(no), std::vector<CString>{"No items in pickup.\nWould you like to clear current pickup?"});
    EXPECT_TRUE(m_doc->IsOrderOpen());
  }
  Add(kItemA);
  Add(kItemB);
  m_doc->SetLineReason(1, "WR", "wrong item");
  m_headerEdit = [](CPickup& p) { p.Instructions = "AT THE BACK DOOR"; };
  m_doc->OnPickupHeader();
  m_hints.clear();
  {
    msgbox::Script saved;
    ASSERT_TRUE(m_doc->OnPickupSave());
    ASSERT_EQ(saved.Shown().size(), 1u);
    EXPECT_EQ(saved.Shown()[0].text, "Pickup has been saved.");
    EXPECT_EQ(saved.Shown()[0].caption, "PICKUP");
  }
  EXPECT_EQ(m_hints.back().hint, DocHint::ListLoaded);
  ASSERT_EQ(m_doc->RowCount(), 1);
  const CPickup stored = AllStored().back();
  EXPECT_EQ(stored.TransmitState, 'Y');
  EXPECT_EQ(stored.PieceCount, 2);
  ASSERT_EQ(stored.GetItemCount(), 2);
  EXPECT_EQ(stored.Items[1]->ReasonCode, "WR");
  EXPECT_EQ(stored.Items[1]->Comment, "wrong item");
  EXPECT_EQ(stored.Instructions, "AT THE BACK DOOR");
  EXPECT_FALSE(m_doc->WritePendingLine());

  m_doc->OpenByNumber(stored.Number);
  msgbox::Script yes({msgbox::IdYes});
  EXPECT_FALSE(m_doc->OnPickupSave());
  EXPECT_EQ(Texts(yes), std::vector<CString>{"No changes made to pickup.\nWould you like to clear current pickup?"});
  EXPECT_EQ(m_doc->State(), PickupState::List);
}

// A save whose lines cannot be written stores nothing, not even the
// header: the pickup stays open, unsaved and whole, and a later save gets
// it all through.
TEST_F(PickupTest, SaveThatCannotWriteItsLinesStoresNothing) {
  StartPickup();
  Add(kItemA);
  Add(kItemB);
  ASSERT_EQ(RecMgrDeleteFile("PCKITEM.DB"), 0);
  {
    msgbox::Script failed;
    EXPECT_FALSE(m_doc->OnPickupSave());
    EXPECT_EQ(Texts(failed), std::vector<CString>{"Error occured while writing pickup to database"});
  }
  EXPECT_TRUE(AllStored().empty());
  EXPECT_EQ(m_doc->State(), PickupState::New);
  EXPECT_TRUE(m_doc->CurrentPickup().LinesChanged);
  EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), 2);

  testdata::MakeTable<CPickupItemDB>();
  msgbox::Script saved;
  ASSERT_TRUE(m_doc->OnPickupSave());
  ASSERT_EQ(AllStored().size(), 1u);
  EXPECT_EQ(AllStored()[0].GetItemCount(), 2);
}

// A saver killed at any moment never leaves a pickup whose stored piece
// count differs from its stored lines: the host would send it short and
// the list would call it damaged.
TEST_F(PickupTest, KilledSaverLeavesEveryStoredPickupWhole) {
  constexpr int kKills = 24;
  srandom(51);
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // New pickups and pickups saved again, as fast as they go.
      for (int n = 0;; ++n) {
        // A second of its own for each new pickup's key, in every round.
        qclock::PinNow(qclock::FromLocal(2024, 7, 1, 0, 0, 0) + round * 100000 + n);
        CPickupDB pickups;
        if (pickups.Open() != 0) _exit(3);
        CPickup p;
        if (n % 2 == 1 && pickups.GetFirstPickup(p, true) == 0) {
          for (auto& l : p.Items) l->Quantity += 1;
          p.Items.push_back(std::make_unique<CPickupItem>(Key(kItemB), "INV00009", 0, false, 0, "more", "CAT", -1,
                                                          n % 5 + 1, 0.0f, "DM", ""));
        } else {
          p = CPickup();
          p.CustomerNumber = kCustomer;
          for (int i = 0; i < 1 + n % 40; ++i)
            p.Items.push_back(std::make_unique<CPickupItem>(Key(kItemA), "INV00001", i, false, 0, "line", "CAT", i,
                                                            1 + i % 3, 0.0f, "DM", ""));
        }
        int pieces = 0;
        for (auto& l : p.Items) pieces += l->Quantity;
        if (StorePickupLines(pickups, p, pieces) != 0) _exit(4);
      }
    }
    // The kill comes at a random moment after the child got going.
    usleep(static_cast<useconds_t>(20000 + random() % 60000));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << WEXITSTATUS(status);
    for (const CPickup& p : AllStored()) {
      int pieces = 0;
      for (const auto& l : p.Items) pieces += l->Quantity;
      ASSERT_EQ(p.PieceCount, pieces) << "pickup " << p.Number;
    }
  }
  EXPECT_FALSE(AllStored().empty());
}
