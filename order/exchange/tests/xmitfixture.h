// The database of the transmission file's tests, seeded through the table
// classes: two saved orders of two lines with one on hold and one sent, a
// waiting pickup of two lines and a sent one, an outgoing message, a read
// received one and a sent one, a changed manual price and an unchanged one.
// The golden files (tests/golden) are what the host must receive for it.
// "Now" is 4 March 2026 10:00 local.
#pragma once

#include <stdexcept>
#include <string>

#include "clock.h"
#include "control.h"
#include "mailid.h"
#include "mnprice.h"
#include "orders.h"
#include "pickups.h"

namespace xmitfixture {

// Supplies the time that tests pin as now and the helpers that fill a test's tables. The
// single-record helpers open a table, or create it on first use, and pass the status of each write
// to Check, so a failed write ends the seeding with an exception. The plural helpers call them
// with fixed rows, and PutAll runs the whole set. The profile's database folder has to be set
// before the first call, because the tables are opened without a path.
inline qclock::Time Now() { return qclock::FromLocal(2026, 3, 4, 10, 0, 0); }

// Throws rather than using a test assertion, so the helpers can run from any function or lambda
// and a half-seeded database never reaches the checks.
inline void Check(int status, const char* what) {
  if (status != 0) throw std::runtime_error(std::string(what) + ": status " + std::to_string(status));
}

template <class DB>
void Create(DB& db) {
  // A failed Open is taken to mean that the table is missing. Callers write through the same
  // object straight afterwards, so creating the table must leave it open.
  if (db.Open() != 0) Check(db.CreateTable(db.GetFileName()), db.GetFileName());
}

inline COrderItem Line(const char* itemKey, int quantity, float price, const char* code, char tax, const char* comment,
                       int kind, int source, const char* description, float cost) {
  COrderItem l;
  l.ItemKey = itemKey;
  // Both quantities get the same value, so a line made here never shows a difference between them.
  l.Quantity = l.SecondQuantity = quantity;
  l.ManualPrice = price;
  l.ManualPriceCode = code;
  l.TaxFlag = tax;
  l.Comment = comment;
  l.CommentKind = kind;
  l.SourceIndex = source;
  l.Description = description;
  l.Cost = cost;
  return l;
}

// An order stored with its lines under its number and key.
inline void PutOrder(int32_t number, const char* key, char status, COrder o, const std::vector<COrderItem>& lines) {
  COrderDB db;
  // Both tables are created even when no lines are given. An order with an empty list therefore
  // still leaves an order line table that can be opened.
  Create(db);
  COrderItemDB items;
  Create(items);
  // The order was passed by value, so number, key and status are overwritten here without touching
  // the caller's template.
  o.Number = number;
  o.OrderKey = o.DateKey = key;
  o.Status = status;
  // The line count comes from the list itself, so the header agrees with the lines added after it:
  // two lines give a count of 2.
  Check(db.AddOrder(o, static_cast<int32_t>(lines.size()), 10, 0, 5, 5, 10, false), "order");
  for (const COrderItem& l : lines) Check(db.AddOrderItem(o, l), "order line");
}

inline void PutOrders() {
  COrder a;
  a.CustomerNumber = "400001";
  a.CustomerName = "Corner Deli, Inc";
  a.PONumber = "PO-1001";
  a.ShipInstructions = "Leave at door";
  a.ARInstructions = "Net 30";
  a.ShipDate = qclock::FromLocal(2026, 3, 5, 12, 0, 0);
  a.ShipToCode = "01";
  a.ShipToName = "Back Dock";
  a.ShipToAddress[0] = "12 Main St";
  a.ShipToCity = "Springfield";
  a.ShipToState = "IL";
  a.ShipToAttention = "Pat";
  a.ShipToTaxJurisdiction = "IL001";
  a.ShipToZip = "62701-1234";
  a.ShipToPhone = "(217) 555-0100";
  a.ShipToFax = "(217) 555-0199";
  // The second line's comment contains a tab, the character that also separates fields in the
  // transmission file.
  PutOrder(1, "20260304100001", 'Y', a,
           {Line("ITEM00001   CS ", 3, 12.5f, "MN  ", 'Y', "", 0, 0, "Tomatoes, diced", -1.0f),
            Line("ITEM00002   EA ", 1, -1.0f, "", 'N', "fragile\tglass", 2, -1, "Olive oil", 0.0f)});
  COrder b;
  b.CustomerNumber = "400002";
  // A single byte E9 stands for the accented letter, which the selection window must show as
  // U+00E9. The space after it ends the hex escape.
  b.CustomerName = "Caf\xe9 Rouge";
  // Without a ship date the order's row in the selection list starts with an empty column.
  b.ShipDate = qclock::kNoTime;
  // Together the four waiting lines carry prices 12.5, -1, 0 and 7.5, so the golden file covers
  // positive, negative and zero values.
  PutOrder(2, "20260304100002", 'Y', b,
           {Line("ITEM00003   BX ", 2, 0.0f, "", ' ', "", 0, 4, "Napkins", 4.25f),
            Line("ITEM00004   CS ", 10, 7.5f, "QU  ", 'Y', "Rush", 0, 1, "Flour 50 lb", -1.0f)});
  // Orders 3 and 4 share this template and differ in status, so the states in number order read Y,
  // Y, H, N.
  COrder held = b;
  PutOrder(3, "20260304100003", 'H', held, {Line("ITEM00001   CS ", 1, 1.0f, "", 'Y', "", 0, 0, "Held", -1.0f)});
  PutOrder(4, "20260304100004", 'N', held, {Line("ITEM00001   CS ", 1, 1.0f, "", 'Y', "", 0, 0, "Sent", -1.0f)});
}

inline CPickupItem PickupLine(const char* itemKey, const char* invoice, int invoiceLine, int quantity, float amount,
                              const char* reason, const char* comment, int source) {
  return CPickupItem(itemKey, invoice, invoiceLine, false, source, "", "", -1, quantity, amount, reason, comment);
}

inline void PutPickup(int32_t number, const char* key, char state, const std::vector<CPickupItem>& lines) {
  CPickupDB db;
  Create(db);
  CPickupItemDB items;
  Create(items);
  CPickup p;
  p.Number = number;
  p.PickupKey = key;
  p.TransmitState = state;
  p.CustomerNumber = "400001";
  p.CustomerName = "Corner Deli";
  p.Code = "DM";
  p.PickupDate = qclock::FromLocal(2026, 3, 6, 12, 0, 0);
  p.Instructions = "Ring bell";
  p.AddressCode = "01";
  p.AddressName = "Back Dock";
  p.Attention = "Pat";
  p.Address[0] = "12 Main St";
  p.City = "Springfield";
  p.State = "IL";
  p.TaxJurisdiction = "IL001";
  p.Zip = "62701-1234";
  p.Phone = "(217) 555-0100";
  // The header goes in before its lines and carries their count, as with orders.
  Check(db.AddPickup(p, static_cast<int32_t>(lines.size()), false), "pickup");
  for (const CPickupItem& l : lines) Check(db.AddPickupItem(p, l), "pickup line");
}

inline void PutPickups() {
  PutPickup(1, "030426100000", 'Y',
            {PickupLine("ITEM00001   CS ", "INV10021", 3, 2, 12.5f, "DM", "Box crushed", 0),
             PickupLine("ITEM00002   EA ", "INV10022", 1, 1, 3.25f, "OS", "", -1)});
  PutPickup(2, "030426100001", 'N', {PickupLine("ITEM00001   CS ", "INV10023", 1, 1, 1.0f, "DM", "", 0)});
}

inline void PutMail(const char* id, bool outgoing, bool transmitted, bool read, const char* subject = "Subject",
                    const char* text = "Text", const char* recipients = "OFFICE") {
  CMailMsgDB db;
  Create(db);
  CMailMsg m;
  m.MessageId = id;
  m.SenderId = "JSMITH";
  m.AddresseeId = "OFFICE";
  m.Subject = subject;
  m.Text = text;
  m.Recipients = recipients;
  m.Outgoing = outgoing;
  m.Transmitted = transmitted;
  Check(db.InsertRecord(m), "mail");  // an insert clears the read flag
  // The flag needs this second write; set before the insert it would be lost, and a read receipt
  // could not be seeded.
  m.Read = read;
  Check(db.UpdateRecord(m, false), "mail read flag");
}

inline void PutMails() {
  // The flags are outgoing, transmitted and read. The first message waits to be sent, the second
  // waits as a receipt because it was received and read, and the third is already done.
  PutMail("MSG000000000001", true, false, false, "Price list, March", "A\r\nB", "OFFICE,SALES");
  PutMail("MSG000000000002", false, false, true);
  PutMail("MSG000000000003", true, true, false);
}

inline void PutControl(const char* key, char type, bool flag) {
  CControlDB db;
  Create(db);
  CControl c;
  c.Key = key;
  c.Type = type;
  c.Flag = flag;
  // This inserts and does not replace, so a test that wants another value for the same key deletes
  // CONTROL.DB first.
  Check(db.InsertRecord(c), "control");
}

// A price changed here (stamped) and one as the host sent it.
inline void PutPrices() {
  CManualPriceDB db;
  Create(db);
  // The last argument makes the difference: true stamps the 11.25 price as changed, while the 2.0
  // price below stays unstamped.
  Check(db.SavePrice("", "", "400001", "ITEM00001", "CS", 11.25f, "", 'M', true), "stamped price");
  Check(db.SavePrice("", "", "400001", "ITEM00002", "EA", 2.0f, "", 'M', false), "price");
}

// Everything above, with the host letting quotes be edited.
inline void PutAll() {
  PutOrders();
  PutPickups();
  PutMails();
  PutPrices();
  // Without this record, or with its flag false, the build leaves out the changed price.
  PutControl("CALL_REMOTE.EDIT_QUOTE", 'B', true);
}

}  // namespace xmitfixture
