/*
 * Checks how pickup headers and their item lines are stored, read back, sent as text and edited in
 * memory. The storage tests create PICKUP.DB and PCKITEM.DB through one helper, reopen them, and
 * compare either raw record bytes or the objects read back. Numbers returned by the table calls
 * are Btrieve statuses: 0 is success, 4 key not found, 9 end of file and 12 file not found. The
 * later tests touch no table; they edit a pickup and watch LinesChanged, which MarkSaved resets,
 * to see which calls count as an edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickups.h"
#include "testdb.h"

namespace {
using Pickups = DbFolderTest;

// The values are chosen to need conversion: the customer number and code are in lower case, and
// the zip and phone carry punctuation that the record drops. The time is noon because a stored
// date is read back as noon, so the date can be compared for equality after a round trip.
CPickup SamplePickup() {
  CPickup p;
  p.Number = 3;
  p.PickupKey = "030507140209";
  p.CustomerNumber = "ab1234";
  p.Instructions = "ring bell";
  p.Code = "dm";
  p.PickupDate = qclock::FromLocal(2007, 3, 6, 12);
  p.CustomerName = "Corner Deli";
  p.AddressName = "Back dock";
  p.Address[0] = "1 Main St";
  p.City = "Springfield";
  p.State = "IL";
  p.Zip = "62701-1234";
  p.Attention = "Pat";
  p.TaxJurisdiction = "IL001";
  p.Phone = "(217) 555-0100";
  p.AddressCode = "02";
  return p;
}

CPickupItem SampleLine() {
  CPickupItem l;
  l.PickupNumber = 3;
  l.LineNumber = 0;
  l.InvoiceNumber = "inv00042";
  // The item key is fifteen characters, a twelve-character item padded with blanks followed by a
  // three-character unit, and the blanks are part of the key.
  l.ItemKey = "abc123      cs ";
  l.Description = "Flour";
  l.Category = "bk";
  l.ReasonCode = "dm";
  l.Comment = "damaged box";
  l.SourceIndex = 2;
  l.Quantity = 5;
  l.Amount = 12.75f;
  l.LineValue = 7;
  l.LineFlag = true;
  return l;
}

// Both tables are local, so their objects are gone before the caller opens the files again. An
// ASSERT failing here leaves this helper alone, not the test that called it; the Open in the test
// then has to catch it.
void CreateBoth() {
  CPickupDB db;
  ASSERT_EQ(db.CreateTable("PICKUP.DB"), 0);
  CPickupItemDB items;
  ASSERT_EQ(items.CreateTable("PCKITEM.DB"), 0);
}
}  // namespace

TEST_F(Pickups, HeaderRecordIsTheFileLayout) {
  CreateBoth();
  CPickupDB db;
  ASSERT_EQ(db.Open(), 0);
  CPickup p = SamplePickup();
  // The second argument ends up in PieceCount, stored at offset 76. Passing false keeps the number
  // already set, here 3, which is also the key used to fetch the raw record.
  ASSERT_EQ(db.AddPickup(p, 4, false), 0);
  // Offsets and widths are the contract with existing files. Names and addresses are zero filled
  // to their width, while the zip and phone are bare digits: "62701-1234" takes nine bytes at 222,
  // and "(217) 555-0100" takes ten at 252. An empty fax is ten blanks, not zeros.
  ExpectImage(RawRecord(db, I32(3), 0, 276), {
                                                 {0, I32(3)},
                                                 {4, "030507140209"},
                                                 {16, "AB1234"},
                                                 {22, Z("ring bell", 42)},
                                                 {64, "DM"},
                                                 {66, "03/06/07"},
                                                 {74, "Y"},
                                                 {75, "Y"},
                                                 {76, I32(4)},
                                                 {80, Z("Corner Deli", 25)},
                                                 {105, Z("Back dock", 25)},
                                                 {130, Z("1 Main St", 25)},
                                                 {205, Z("Springfield", 15)},
                                                 {220, "IL"},
                                                 {222, "627011234"},
                                                 {231, Z("Pat", 15)},
                                                 {246, Z("IL001", 6)},
                                                 {252, "2175550100"},
                                                 {262, std::string(10, ' ')},
                                                 {272, "02"},
                                             });
  CPickup back;
  ASSERT_EQ(db.GetPickupByKey(back, "030507140209", false), 0);
  EXPECT_EQ(back.Number, 3);
  EXPECT_EQ(back.PickupDate, p.PickupDate);
  // The punctuation is rebuilt on reading, since the record holds just the digits.
  EXPECT_EQ(back.Zip, "62701-1234");
  EXPECT_EQ(back.Phone, "(217) 555-0100");
  EXPECT_EQ(back.PieceCount, 4);
}

TEST_F(Pickups, LineRecordIsTheFileLayout) {
  CreateBoth();
  CPickupItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CPickupItem l = SampleLine();
  ASSERT_EQ(items.InsertLine(l), 0);
  // A line is keyed by pickup number and line number together, eight bytes in all. The comment
  // ends at 106 and the next integer starts at 108, so two bytes lie between them; the last
  // integer ends at 124, the record's length.
  ExpectImage(RawRecord(items, I32(3) + I32(0), 0, 124), {
                                                             {0, I32(3)},
                                                             {4, I32(0)},
                                                             {8, "INV00042"},
                                                             {16, "ABC123      CS "},
                                                             {31, Z("Flour", 30)},
                                                             {61, Z("BK", 3)},
                                                             {64, "DM"},
                                                             {66, Z("damaged box", 40)},
                                                             {108, I32(2)},
                                                             {112, I32(5)},
                                                             {116, F32(12.75f)},
                                                             {120, I32(7)},
                                                         });
  CPickupItem back;
  // Both values are set to 9 beforehand so that the -1 checked below must come from the read and
  // not from a fresh object. They belong to the program's memory and have no place in the record.
  back.Sequence = back.LineKey = 9;
  ASSERT_EQ(items.GetFirstForPickup(back, 3), 0);
  EXPECT_FALSE(back.LineFlag);  // not stored
  EXPECT_EQ(back.Sequence, -1);
  EXPECT_EQ(back.LineKey, -1);
  EXPECT_EQ(back.InvoiceNumber, "INV00042");
}

TEST_F(Pickups, NumbersKeysAndDates) {
  CreateBoth();
  // The key is the local time as month, day, two-digit year, hour, minute and second: 5 March 2007
  // at 14:02:09 gives 03 05 07 14 02 09.
  PinnedClock clock(qclock::FromLocal(2007, 3, 5, 14, 2, 9));
  EXPECT_EQ(CPickupDB::MakePickupKey(), "030507140209");
  CPickupDB db;
  ASSERT_EQ(db.Open(), 0);
  CPickup first;
  // With true the table picks the number, starting at 0 in an empty file. The empty PickupKey is
  // filled from the clock; a key that is already set, as in the next pickup, is kept.
  ASSERT_EQ(db.AddPickup(first, 1, true), 0);
  EXPECT_EQ(first.Number, 0);
  EXPECT_EQ(first.PickupKey, "030507140209");
  EXPECT_EQ(first.PieceCount, 1);
  CPickup given;
  given.Number = 5;
  given.PickupKey = "KEY5";
  given.PickupDate = qclock::FromLocal(2012, 11, 30, 8);
  ASSERT_EQ(db.AddPickup(given, 2, false), 0);
  EXPECT_EQ(given.Number, 5);
  EXPECT_EQ(given.PickupKey, "KEY5");
  std::string rec = RawRecord(db, I32(5), 0, 276);
  // Offset 66 holds the date as eight characters with a two-digit year. No hour is stored, so the
  // 8 o'clock given above cannot come back.
  EXPECT_EQ(rec.substr(66, 8), "11/30/12");
  // Keys are exact to the second, so without moving the clock this pickup would be given the same
  // key as the first one.
  qclock::PinNow(qclock::FromLocal(2007, 3, 5, 14, 2, 10));
  CPickup next;
  ASSERT_EQ(db.AddPickup(next, 0, true), 0);
  // Numbers 0 and 5 are in use and the new one gets 1, so numbering does not continue from the
  // highest number stored.
  EXPECT_EQ(next.Number, 1);

  CPickup back;
  ASSERT_EQ(db.GetPickup(back, 5, false), 0);
  EXPECT_EQ(back.PickupDate, qclock::FromLocal(2012, 11, 30, 12));  // the date, at noon
  // The search key is upper-cased before the lookup, so "key5" finds KEY5.
  ASSERT_EQ(db.GetPickupByKey(back, "key5", false), 0);
  EXPECT_EQ(back.Number, 5);
  EXPECT_EQ(db.GetPickup(back, 9, false), 4);
}

TEST_F(Pickups, LinesAreLoadedSavedAndDeletedWithTheirPickup) {
  CreateBoth();
  CPickupDB db;
  ASSERT_EQ(db.Open(), 0);
  // Two pickups are filled alike so that the deletes further down can show that one pickup's lines
  // go without the other's header.
  for (int n : {0, 1}) {
    CPickup p;
    p.Number = n;
    p.PickupKey = CString::Formatted("K%d", n);
    ASSERT_EQ(db.AddPickup(p, 0, false), 0);
    for (int q : {2, 0, 3}) {
      CPickupItem l;
      l.Quantity = q;
      l.PickupNumber = 99;  // the pickup's number is the one stored
      ASSERT_EQ(db.AddPickupItem(p, l), 0);
    }
  }
  CPickup p;
  ASSERT_EQ(db.GetPickup(p, 0, true), 0);
  // The line of quantity 0 does not come back. The last line still has line number 2, so a
  // position in Items must not be taken for a line number.
  ASSERT_EQ(p.GetItemCount(), 2);
  EXPECT_EQ(p.Items[0]->Quantity, 2);
  EXPECT_EQ(p.Items[1]->LineNumber, 2);
  EXPECT_EQ(p.Items[1]->PickupNumber, 0);
  EXPECT_TRUE(p.LinesChanged);

  // The copy keeps PickupNumber 0 and LineNumber 2, the pair that finds the stored record;
  // changing either would aim the update at another line.
  CPickupItem change = *p.Items[1];
  change.Quantity = 8;
  ASSERT_EQ(db.UpdatePickupItem(change), 0);
  ASSERT_EQ(db.GetPickup(p, 0, true), 0);
  EXPECT_EQ(p.Items[1]->Quantity, 8);

  // Passing true deletes the stored lines along with rewriting the header. The two lines still
  // held in p are not written back, which the next load shows by returning none.
  ASSERT_EQ(db.UpdatePickup(p, 10, true), 0);
  ASSERT_EQ(db.GetPickup(p, 0, true), 0);
  EXPECT_EQ(p.GetItemCount(), 0);
  EXPECT_EQ(p.PieceCount, 10);

  ASSERT_EQ(db.DeletePickup(1), 0);
  EXPECT_EQ(db.GetPickup(p, 1, false), 4);
  CPickupItemDB items;
  ASSERT_EQ(items.Open(), 0);
  // A count of 0 covers both paths: the lines of pickup 1 went with DeletePickup, those of pickup
  // 0 with the update before it.
  EXPECT_EQ(items.GetRecordCount(), 0);
  ASSERT_EQ(db.DeletePickup(0), 0);  // no lines left: still success
  // The header itself is gone now, and that is what decides the status; missing lines alone gave 0
  // just above.
  EXPECT_EQ(db.DeletePickup(0), 4);

  CPickup walk;
  EXPECT_EQ(db.GetFirstPickup(walk, false), 9);
  items.Close();
  ASSERT_EQ(RecMgrDeleteFile("PCKITEM.DB"), 0);
  CPickup q;
  q.Number = 4;
  q.PickupKey = "K4";
  ASSERT_EQ(db.AddPickup(q, 0, false), 0);
  EXPECT_EQ(db.UpdatePickup(q, 0, true), 0);  // a missing line file has no lines to delete
  EXPECT_EQ(db.GetPickup(q, 4, true), 12);    // but loading them needs it
}

TEST_F(Pickups, TransmissionLines) {
  CPickup p = SamplePickup();
  // Texts are sent in the case they are held in: the lines below keep lower-case values and appear
  // that way in the output, unlike in the stored record.
  p.CustomerNumber = "AB1234";
  p.Code = "DM";
  // Tabs separate the fields of a transmitted line, so one inside a text is sent as a blank;
  // otherwise every later field would shift by one.
  p.Instructions = "ring\tbell";
  p.Items.push_back(std::make_unique<CPickupItem>(SampleLine()));
  // Unset values show what a sparse line sends: empty texts leave empty fields, the flag is N and
  // the amount is 0.000000, so the number of fields stays the same.
  CPickupItem bare;
  bare.ItemKey = "XYZ         EA ";
  bare.InvoiceNumber = "INV1";
  bare.Quantity = 1;
  p.Items.push_back(std::make_unique<CPickupItem>(bare));
  // Here the year has four digits, unlike the stored date, and the header ends with the number of
  // lines that follow. Each item key is split into item and unit with the blanks trimmed: "XYZ
  // EA " becomes XYZ and EA.
  EXPECT_EQ(Written([&](FILE* f) { p.WriteTransmitLines(f); }),
            "PCKUPHDR\t030507140209\tAB1234\tCorner Deli\tDM\t03/06/2007\tring bell\t02\tBack dock\tPat\t"
            "1 Main St\t\t\tSpringfield\tIL\tIL001\t62701-1234\t(217) 555-\t\t2\n"
            "PCKUPITM\t030507140209\tabc123\tinv00042\t7\tY\t5\t12.750000\tcs\tdm\tdamaged box\t3\n"
            "PCKUPITM\t030507140209\tXYZ\tINV1\t0\tN\t1\t0.000000\tEA\t\t\t\n");
}

TEST_F(Pickups, LinesDifferInWhatThePickupProgramEdits) {
  const CPickupItem base = SampleLine();
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(CPickupItem&);
    bool different;
  };
  const Case cases[] = {
      {"amount", [](CPickupItem& l) { l.Amount = 1; }, true},
      {"invoice", [](CPickupItem& l) { l.InvoiceNumber = "X"; }, true},
      {"line flag", [](CPickupItem& l) { l.LineFlag = false; }, true},
      {"line value", [](CPickupItem& l) { l.LineValue = 0; }, true},
      {"description", [](CPickupItem& l) { l.Description = "x"; }, false},
      {"line number", [](CPickupItem& l) { l.LineNumber = 4; }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so exactly one value differs when the comparison runs.
    CPickupItem other = base;
    c.change(other);
    EXPECT_EQ(other.IsDifferent(base), c.different) << c.name;
  }
  CPickup p;
  CPickupItem l = base;
  l.LineKey = 1;
  // The source is a temporary copy, which keeps it apart from the target being overwritten. The
  // merges that follow then compare values already in upper case.
  l.CopyFrom(CPickupItem(l));  // keys in their stored case
  EXPECT_EQ(l.InvoiceNumber, "INV00042");
  p.MergeItem(l);
  // Adding the line was an edit, so the mark is reset; merging an identical line must leave it
  // off, and merging a changed amount under the same key replaces the line and sets it.
  p.LinesChanged = false;
  p.MergeItem(l);
  EXPECT_FALSE(p.LinesChanged);
  l.Amount = 2;
  p.MergeItem(l);
  EXPECT_TRUE(p.LinesChanged);
  EXPECT_FLOAT_EQ(p.Items[0]->Amount, 2);
  p.Clear();
  EXPECT_EQ(p.GetItemCount(), 0);
  EXPECT_EQ(p.TransmitState, 'Y');
  EXPECT_EQ(p.PieceCount, -1);
}

// ---- the pickup program's in-memory edits -----------------------------------

namespace {
// A pickup of two lines (keys 10 and 20), saved: nothing marked.
CPickup TwoLinePickup() {
  CPickup p = SamplePickup();
  // Arguments are positional: after the invoice comes LineValue (4), and after the category come
  // the line key (10), the quantity (2) and the amount (3.5). Key 10 is new to the pickup, so the
  // call adds a line.
  p.SetLine("abc123      cs ", "inv1", 4, false, 0, "Flour", "bk", 10, 2, 3.5f, "DM", "wet");
  p.SetLine("xyz         ea ", "inv2", 1, true, -1, "Salt", "sp", 20, 1, 0.5f, "OS", "");
  // Adding lines marks the pickup, so without this no test could tell its own edit from the setup.
  p.MarkSaved();
  return p;
}
}  // namespace

// A line key already on the pickup takes only the new quantity: a reason or
// comment passed along is not the line's edit (SetLineReason is).
TEST_F(Pickups, SetLineChangesOnlyTheQuantityOfAKnownLine) {
  CPickup p = TwoLinePickup();
  ASSERT_EQ(p.GetItemCount(), 2);
  CPickupItem first;
  ASSERT_TRUE(p.GetLineAt(0, first));
  EXPECT_EQ(first.ItemKey, "ABC123      CS ");
  EXPECT_EQ(first.InvoiceNumber, "INV1");
  EXPECT_EQ(first.Category, "BK");
  EXPECT_EQ(first.LineValue, 4);
  // A line made in memory has no line number or display sequence yet; -1 stands for not assigned.
  EXPECT_EQ(first.LineNumber, -1);
  EXPECT_EQ(first.Sequence, -1);

  p.SetLine("abc123      cs ", "inv1", 4, false, 0, "Flour", "bk", 10, 2, 3.5f, "XX", "other");
  EXPECT_FALSE(p.LinesChanged);  // same quantity: nothing changes
  p.SetLine("abc123      cs ", "inv1", 4, false, 0, "Flour", "bk", 10, 6, 3.5f, "XX", "other");
  EXPECT_TRUE(p.LinesChanged);
  CPickupItem line;
  ASSERT_TRUE(p.GetLineByKey(10, line));
  EXPECT_EQ(line.Quantity, 6);
  EXPECT_TRUE(line.Changed);
  EXPECT_EQ(line.ReasonCode, "DM");
  EXPECT_EQ(line.Comment, "wet");
  EXPECT_EQ(p.GetItemCount(), 2);

  EXPECT_TRUE(p.SetLineReason(10, "OS", "torn"));
  ASSERT_TRUE(p.GetLineByKey(10, line));
  EXPECT_EQ(line.ReasonCode, "OS");
  EXPECT_EQ(line.Comment, "torn");
  EXPECT_FALSE(p.SetLineReason(99, "OS", "torn"));  // no such line: the caller beeps
}

// Removing by key is an edit of the pickup; by position and of the empty
// lines it is the program's own tidying, which marks nothing.
TEST_F(Pickups, RemovalsMarkThePickupOnlyWhenByKey) {
  CPickup p = TwoLinePickup();
  EXPECT_FALSE(p.RemoveLineByKey(99));
  EXPECT_FALSE(p.LinesChanged);
  // Two lines have positions 0 and 1, so 2 is just past the end and is refused.
  EXPECT_FALSE(p.RemoveLineAt(2));
  EXPECT_TRUE(p.RemoveLineAt(1));
  EXPECT_FALSE(p.LinesChanged);
  EXPECT_EQ(p.GetLineIndexByKey(20), -1);
  EXPECT_TRUE(p.RemoveLineByKey(10));
  EXPECT_TRUE(p.LinesChanged);
  EXPECT_EQ(p.GetItemCount(), 0);

  CPickup q = TwoLinePickup();
  q.SetLine("abc123      cs ", "inv1", 4, false, 0, "Flour", "bk", 10, 0, 3.5f, "DM", "wet");
  // Setting the quantity to 0 keeps the line and counts as an edit, so the mark is reset before
  // the tidying is checked.
  q.MarkSaved();
  q.RemoveEmptyLines();
  EXPECT_FALSE(q.LinesChanged);
  ASSERT_EQ(q.GetItemCount(), 1);
  EXPECT_EQ(q.GetLineIndexByKey(20), 0);
}

// The display sequence goes to the line that is the same line, whatever its
// position; a line that differs in any compared value is another line.
TEST_F(Pickups, SequencesFollowTheSameLine) {
  CPickup p = TwoLinePickup();
  CPickupItem second;
  ASSERT_TRUE(p.GetLineAt(1, second));
  EXPECT_TRUE(p.SetLineSequence(second, 7));
  EXPECT_EQ(p.Items[1]->Sequence, 7);
  EXPECT_EQ(p.Items[0]->Sequence, -1);
  // The line is found although its sequence is now 7 and the copy still holds -1, so the sequence
  // takes no part in the comparison.
  EXPECT_TRUE(p.SetLineSequenceAndKey(second, 30));
  EXPECT_EQ(p.Items[1]->LineKey, 30);
  // The copy takes over the new key, leaving the comment as the one difference that can make the
  // call fail.
  second.LineKey = 30;
  second.Comment = "x";
  EXPECT_FALSE(p.SetLineSequence(second, 1));
  p.ClearLineSequences();
  p.ClearLineKeys();
  EXPECT_EQ(p.Items[1]->Sequence, -1);
  EXPECT_EQ(p.Items[1]->LineKey, -1);
  EXPECT_FALSE(p.LinesChanged);
}

// The header dialog's values: unchanged values leave the pickup as it was;
// one changed value stores them all, typed texts cleaned for the host.
TEST_F(Pickups, ScheduleAndPickupFromStoreOnlyWhatChanged) {
  CPickup p = TwoLinePickup();
  EXPECT_FALSE(p.SetSchedule(p.PickupDate, p.Instructions, p.Code));
  EXPECT_FALSE(p.LinesChanged);
  // 86400 seconds move the date by one day. In the instructions the comma and the tab each become
  // a blank, which gives the two blanks expected below.
  EXPECT_TRUE(p.SetSchedule(p.PickupDate + 86400, "back door,\tbell", "DM"));
  EXPECT_TRUE(p.LinesChanged);
  EXPECT_EQ(p.Instructions, "back door  bell");

  p.MarkSaved();
  // All but the first address line and the state are passed as the pickup holds them at that
  // moment, so a call changes just what its two arguments change.
  auto from = [&p](const CString& address1, const CString& state) {
    return p.SetPickupFrom(p.AddressCode, p.AddressName, p.Attention, address1, p.Address[1], p.Address[2], p.City,
                           state, p.TaxJurisdiction, p.Zip, p.Phone, p.Fax);
  };
  EXPECT_FALSE(from(p.Address[0], p.State));
  EXPECT_FALSE(p.LinesChanged);
  EXPECT_TRUE(from("2 Side St\r\n", p.State));
  EXPECT_TRUE(p.LinesChanged);
  // Carriage return and line feed are replaced one for one, which leaves two trailing blanks; they
  // are not trimmed.
  EXPECT_EQ(p.Address[0], "2 Side St  ");
  EXPECT_EQ(p.AddressName, "Back dock");
  // The state alone is a change too, and is stored.
  p.MarkSaved();
  EXPECT_TRUE(from(p.Address[0], "WI"));
  EXPECT_TRUE(p.LinesChanged);
  EXPECT_EQ(p.State, "WI");
}

// A copy over a pickup that held another pickup's lines keeps none of them.
TEST_F(Pickups, CopyFromReplacesTheLines) {
  CPickup other = SamplePickup();
  other.SetLine("old         ea ", "inv9", 1, false, 0, "Old", "", 1, 1, 1.0f, "", "");
  other.SetLine("old2        ea ", "inv9", 2, false, 0, "Old", "", 2, 1, 1.0f, "", "");
  CPickup source = TwoLinePickup();
  source.Code = "RT";
  other.CopyFrom(source);
  EXPECT_EQ(other.Code, "RT");
  EXPECT_EQ(other.State, "IL");
  ASSERT_EQ(other.GetItemCount(), 2);
  EXPECT_EQ(other.Items[0]->LineKey, 10);
  EXPECT_EQ(other.Items[1]->LineKey, 20);
  // The copy owns lines of its own, so editing them cannot reach the source pickup.
  EXPECT_NE(other.Items[0].get(), source.Items[0].get());
}
