// Shows one of the order dialogs over sample data in a scratch folder:
// order_dialogs_show <guidesel|guidecopy|guidesave|guidesort|comments|invitem|
// mail|openorders|summary|matrix|outs|payments>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "customer.h"
#include "custside.h"
#include "guidecopydlg.h"
#include "guides.h"
#include "item.h"
#include "lineitem.h"
#include "mailid.h"
#include "orderdialogs.h"
#include "orders.h"
#include "qtmsgbox.h"
#include "records.h"
#include "velocity.h"

namespace {

// Adds one record through a table object that lives for this call only. DB must be named by the
// caller, R is deduced from the record. Without a file name the table's own default is used; guide
// headers pass kLocalFileName instead.
template <class DB, class R>
void Put(R& r, const char* file = nullptr) {
  DB db;
  const CString name = file ? CString(file) : CString(db.GetFileName());
  // A nonzero result from Open is taken to mean that the table does not exist yet, so the first
  // record of a kind creates it and later ones find it.
  if (db.Open(name) != 0) testdata::Must(db.CreateTable(name));
  testdata::Must(db.InsertRecord(r));
}

// Brings a text to exactly w characters, cutting or filling with blanks on the right:
// Pad("ITEM00001", 12) adds three blanks, and Pad("", 4) gives four blanks rather than an empty
// string.
CString Pad(const char* s, int w) {
  CString t = CString(s).Left(w);
  while (t.GetLength() < w) t += ' ';
  return t;
}

// Must run after main has changed to the scratch folder, because the tables are opened by name in
// the current directory.
void SampleData() {
  CCustomer c;
  c.CustomerNumber = "400001";
  c.Name = "Harbour Street Grill";
  c.Chain = Pad("", 4);
  c.Franchise = Pad("", 8);
  Put<CCustomerDB>(c);
  // The first guide has blank customer, chain and franchise fields; the second belongs to customer
  // 400001 alone.
  const char* guides[][3] = {{"000001", "", "Everyday staples"}, {"000002", "400001", "Weekend specials"}};
  for (auto& g : guides) {
    CGuideHdr h;
    h.GuideNumber = g[0];
    h.CustomerNumber = Pad(g[1], 6);
    h.Chain = Pad("", 4);
    h.Franchise = Pad("", 8);
    h.Description = g[2];
    Put<CGuideHdrDB>(h, CGuideHdrDB::kLocalFileName);
  }
  // Other customers' guides and a purchase history to copy from.
  const char* others[][4] = {{"400002", "Corner Deli", "CH01", ""}, {"400003", "Bayside Catering", "", ""}};
  for (auto& o : others) {
    CCustomer other;
    other.CustomerNumber = o[0];
    other.Name = o[1];
    other.Chain = Pad(o[2], 4);
    other.Franchise = Pad(o[3], 8);
    Put<CCustomerDB>(other);
  }
  // One guide is tied to customer 400002 by number, the other only to chain CH01, which is that
  // customer's chain. Customer 400003 gets no guide here, just the purchase record below.
  const char* otherGuides[][4] = {{"000003", "400002", "", "Deli favourites"}, {"000004", "", "CH01", "Chain basics"}};
  for (auto& g : otherGuides) {
    CGuideHdr h;
    h.GuideNumber = g[0];
    h.CustomerNumber = Pad(g[1], 6);
    h.Chain = Pad(g[2], 4);
    h.Franchise = Pad("", 8);
    h.Description = g[3];
    Put<CGuideHdrDB>(h, CGuideHdrDB::kLocalFileName);
  }
  CVelocity v;
  v.CustomerNumber = "400003";
  v.ItemNumber = Pad("ITEM00001", 12);
  v.UnitCode = "CS ";
  v.Description = "Tomatoes, diced";
  v.Active = true;
  Put<CVelocityDB>(v);
  const double orders[][3] = {{412.5, 300.1, 320.0}, {0, 0, 0}, {9.5, 5, 6}};
  int second = 0;
  for (auto& o : orders) {
    // Each pass pins the clock further ahead, by 1, 2 and then 3 seconds, so no two orders are
    // added at the same time.
    qclock::PinNow(qclock::Now() + ++second);
    COrderDB db;
    if (db.Open() != 0) testdata::Must(db.CreateTable(db.GetFileName()));
    COrder order;
    order.CustomerNumber = "40000" + CString::Formatted("%d", second);
    // The amounts are not passed in array order: the first order hands over 412.5, 0, 320.0, 300.1
    // and 412.5 again. The second order is all zeros, so the dialogs also meet an order without
    // sales.
    testdata::Must(db.AddOrder(order, 12 * second, o[0], 0, o[2], o[1], o[0], true));
  }
  qclock::SetNowForTests({});
  COut out;
  out.HostOrderNumber = "12345678";
  out.HostLineNumber = 3;
  out.CustomerNumber = "400001";
  out.ShipDate = qclock::Now() - 3600;
  out.ItemNumber = Pad("ITEM00001", 12);
  out.UnitCode = "CS ";
  // The three quantities agree: 4 ordered, 1 shipped, 3 out.
  out.QuantityOrdered = 4;
  out.QuantityShipped = 1;
  out.QuantityOut = 3;
  Put<COutDB>(out);
  CCustCollection p;
  p.CustomerNumber = "400001";
  p.CheckNumber = "1042";
  p.CheckAmount = 120.0;
  p.CashAmount = 15.5;
  // Four fields per invoice, separated by bars. The two amounts, 100.00 and 35.50, add up to the
  // check of 120.00 plus the cash of 15.50.
  p.PaidInvoices = "INV10021|12/01/26|12/31/26|$100.00|INV10022|12/05/26|01/04/27|$35.50";
  Put<CCustCollectionDB>(p);
  for (const char* id : {"M1", "M2"}) {
    CMailMsg m;
    m.MessageId = id;
    m.AddresseeId = "OFFICE";
    m.Subject = CString("Delivery change for ") + id;
    m.Outgoing = true;  // waiting to be sent
    Put<CMailMsgDB>(m);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  SampleData();
  const QString what = argc > 1 ? argv[1] : "summary";
  // Static, so the pointers collected in ptrs stay valid for as long as a dialog may use them.
  static CLineItem lines[3];
  std::vector<CLineItem*> ptrs;
  const char* items[3][3] = {{"ITEM00001", "CS ", "Tomatoes, diced"},
                             {"ITEM00002", "EA ", "Olive oil 1 l"},
                             {"ITEM00003", "BX ", "Napkins white"}};
  for (int i = 0; i < 3; ++i) {
    // The key is the item number filled to 12 characters followed by the 3-character unit, as in
    // "ITEM00001   CS "; without the filling the unit would start at the wrong place.
    lines[i].m_itemKey = Pad(items[i][0], 12) + items[i][1];
    lines[i].m_description = items[i][2];
    lines[i].m_category = "CAT01";
    lines[i].m_packSize = "6/10#";
    ptrs.push_back(&lines[i]);
  }
  CItem item;
  item.Units[0] = "CS ";
  // A blank unit between two used ones, so the item dialog is shown with a gap in the list.
  item.Units[1] = "   ";
  item.Units[2] = "EA ";
  CommissionMatrix m{};
  // The commas make all three assignments the body of the loop. The margins become 20, 25 and 30,
  // and the order margin of 22.3 set below falls between the first two.
  for (int i = 0; i < 3; ++i) m.BracketMargin[i] = 20.0f + 5 * i, m.BracketUsed[i] = 1, m.ColumnUsed[i] = 1;
  for (int i = 0; i < 9; ++i) m.CellCommission[i] = 12.5f + i;
  m.SizeColumns = 1;
  // ColumnSize[0] keeps the 0 from the initializer, so the size value of 412.5 lies between the
  // first two column sizes, 0 and 500.
  m.ColumnSize[1] = 500, m.ColumnSize[2] = 1000;
  m.SizeValue = 412.5f;
  m.OrderMargin = 22.3f;
  m.SizeIsSales = 1;

  // Declared after the sample data and the application object, so the dialog is destroyed before
  // anything it was given.
  std::unique_ptr<QDialog> dlg;
  if (what == "guidesel")
    dlg.reset(new CGuideSelDlg("400001", Pad("", 8), Pad("", 4), "", 0, 6));
  else if (what == "guidecopy")
    dlg.reset(new CGuideCopyDlg("400001"));
  else if (what == "guidesave")
    dlg.reset(new CGuideSaveDlg(ptrs, {"400001", "Harbour Street Grill", "", ""}));
  else if (what == "guidesort")
    dlg.reset(new CGuideSortDlg(ptrs));
  else if (what == "comments")
    dlg.reset(new CLineComments("Leave at the back door", 2));
  else if (what == "invitem")
    dlg.reset(new CInvItemDlg(lines[0], item));
  else if (what == "mail")
    dlg.reset(new CMailSelDlg);
  else if (what == "openorders")
    dlg.reset(new COpenOrderListDlg);
  else if (what == "summary")
    dlg.reset(new CDailySummaryDlg(nullptr, 2));
  else if (what == "matrix")
    dlg.reset(new CCommMatrixDlg(m));
  else if (what == "outs")
    dlg.reset(new COutSubListDlg);
  else if (what == "payments")
    dlg.reset(new CPaymentViewDlg);
  else {
    std::fprintf(stderr, "unknown dialog\n");
    // Returning from main still runs the destructors, so the scratch folder is removed on this
    // path too.
    return 2;
  }
  // Shown without blocking; app.exec() then runs the events and by default returns when the last
  // window is closed.
  dlg->show();
  return app.exec();
}
