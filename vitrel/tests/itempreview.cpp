// The item dialogs over a small database made in a scratch folder, to look
// at them: itempreview find | info | units | notes | orders | itemhist | customers
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "catalogue.h"
#include "control.h"
#include "customer.h"
#include "historders.h"
#include "item.h"
#include "itemdlgs.h"
#include "itemrel.h"
#include "itemunit.h"
#include "qtdialogs.h"
#include "records.h"
#include "tax.h"
#include "velocity.h"

namespace {
// The file name is used only if Open fails, so a second Put for the same file adds to the table
// the first one made: ITEM.DB ends up with two items. Open is not repeated after CreateTable; the
// insert relies on the new table being ready for use.
template <class T, class R>
void Put(const char* file, R r) {
  T t;
  if (t.Open() != 0) testdata::Must(t.CreateTable(file));
  testdata::Must(t.InsertRecord(r));
}

void MakeDatabase() {
  CItem i;
  // Item numbers are padded with blanks to 12 characters, and main passes the same padded form
  // when it opens the dialogs.
  i.ItemNumber = "100245      ";
  i.Description = "Tomatoes, diced, in juice, #10 can";
  i.Category = "VEG01";
  i.MajorCategory = "PRD";
  i.ProductLine = "10";
  i.Code155 = 'c';
  i.Number76 = 42;
  i.VendorNumber = "V00017";
  i.VendorItemNumber = "RC-10-DICE";
  i.ManufacturerNumber = "7-33-0101";
  i.BuyerCode = "JS";
  i.Brand = "Red Crest";
  i.StockStatus = 'A';
  i.Stocked = true;
  i.Flag223 = true;
  i.Kosher = "OU";
  i.ServingQuantity = 24;
  i.ServingUnit = "OZ ";
  i.ServingSize = 4.5f;
  i.ShelfLife = 720;
  i.DueDate = qclock::FromLocal(2024, 7, 1, 12);
  i.PalletTie = 10;
  i.PalletHigh = 6;
  i.Units[0] = "CS ";
  i.Units[1] = "EA ";
  i.SizeUnit = "CN ";
  i.QtyOnHand = 30;
  i.QtyOnOrder = 120;
  i.QtyCommitted = 7;
  // Agrees with the quantities above: 30 on hand less 7 committed leaves 23.
  i.QtyAvailable = 23;
  // Holds one web link and one mail link on separate lines, so the notes dialog has both kinds to
  // show.
  i.Notes = "Packed in heavy juice.\r\nSpec sheet: https://example.com/specs/100245.pdf\r\nQuestions: mailto:buyer@example.com";
  Put<CItemDB>("ITEM.DB", i);
  // A copy, so the second item shares category, vendor, buyer and stock status with the first. It
  // lists the same units but gets no unit records of its own.
  CItem j = i;
  j.ItemNumber = "100246      ";
  j.Description = "Tomatoes, crushed, #10 can";
  j.Notes = "";
  Put<CItemDB>("ITEM.DB", j);
  CItemUnit cs;
  cs.ItemNumber = i.ItemNumber;
  cs.UnitCode = "CS ";
  cs.UnitSize = 24;
  cs.SellingUnit = true;
  cs.Description = "6/#10 CAN";
  cs.Bin = "A-12-03";
  cs.Barcode = "00012345678905";
  cs.PricingKey = "100245CS";
  cs.Cube = 0.8125f;
  cs.Weight = 42.5f;
  cs.SalesCost = 18.4f;
  cs.FutureCost = 19.1f;
  cs.OfficeCost = 17.9f;
  cs.InvoiceCost = 17.2f;
  cs.MinimumPrice = 21.5f;
  cs.NextCostChangeDate = "05/01/24";
  cs.Text48 = "07/01/24";
  Put<CItemUnitDB>("ITEMUNIT.DB", cs);
  // Copied from the case record: apart from the fields set below, the single can keeps the case's
  // barcode, weight and costs.
  CItemUnit ea = cs;
  ea.UnitCode = "EA ";
  ea.UnitSize = 1;
  ea.Description = "#10 CAN";
  ea.SalesCost = 3.1f;
  Put<CItemUnitDB>("ITEMUNIT.DB", ea);
  CCategory c;
  c.Category = "VEG01";
  c.Description = "Canned vegetables";
  Put<CCategoryDB>("CATEGORY.DB", c);
  CVendor v;
  v.VendorNumber = "V00017";
  v.Name = "Red Crest Canning";
  Put<CVendorDB>("VENDOR.DB", v);
  CBuyer b;
  b.BuyerCode = "JS";
  b.Name = "J. Smith";
  Put<CBuyerDB>("BUYER.DB", b);
  CStockStatus st;
  st.StatusCode = 'A';
  st.Description = "Active";
  Put<CStockStatusDB>("STOCKST.DB", st);
  CItemSub sub;
  sub.ItemNumber = i.ItemNumber;
  sub.SubstituteItem = j.ItemNumber;
  Put<CItemSubDB>("ITEMSUB.DB", sub);
  // No suggestions are stored; the table only has to exist.
  CItemSugDB sugs;
  testdata::Must(sugs.CreateTable("ITEMSUG.DB"));
  CCustomer cust;
  cust.CustomerNumber = "C00001";
  cust.Name = "Corner Deli";
  cust.Address[0] = "100 Main Street";
  cust.City = "Springfield";
  cust.Attention = "Pat";
  Put<CCustomerDB>("CUST.DB", cust);
  CSalesTax tax;
  Put<CSalesTaxDB>("SLSTAX.DB", tax);
  CHistOrderItemDB lines;
  testdata::Must(lines.CreateTable("HORDRITM.DB"));
  for (int n = 0; n < 4; ++n) {
    CHistOrderDB orders;
    if (orders.Open() != 0) testdata::Must(orders.CreateTable("HORDER.DB"));
    COrder o;
    // The line below takes its order number from o after the insert, not this 0, so the order must
    // be stored before its line is built.
    o.Number = 0;
    o.CustomerNumber = "C00001";
    o.PONumber = CString::Formatted("H0000012%d     ", n);
    // Picks one letter per order, U, O, P and C for n from 0 to 3; a fifth order would pick up the
    // string's closing zero.
    o.Status = "UOPC"[n];
    // Gives 100, 125.50, 151 and 176.50, each with a tax of 6 on top.
    o.MerchandiseTotal = 100 + 25.5 * n;
    o.TaxTotal = 6;
    // One week apart: March 4, 11, 18 and 25.
    o.ShipDate = qclock::FromLocal(2024, 3, 4 + 7 * n, 12);
    testdata::Must(orders.InsertOrderRecord(o));
    COrderItem l;
    l.OrderNumber = o.Number;
    l.ItemKey = "100245      CS ";
    l.Quantity = 2 + n;
    l.ManualPrice = 22.75f;
    l.Cost = 18.4f;
    l.ManualPriceCode = "MN";
    l.TaxFlag = 'N';
    testdata::Must(lines.Open());
    testdata::Must(lines.InsertLine(l));
  }
  CVelocity h;
  h.CustomerNumber = "C00001";
  h.ItemNumber = i.ItemNumber;
  h.UnitCode = "CS ";
  h.Price = 22.75f;
  h.SalesmanCost = 18.4f;
  h.OfficeCost = 17.9f;
  // Higher than the price of 22.75, so this margin is a loss: (22.75 - 24) / 22.75 is about -5.49
  // percent of the price.
  h.InvoiceCost = 24;
  h.YtdQuantity = 36;
  h.LastQuantity = 4;
  h.PurchaseDate = qclock::FromLocal(2024, 5, 2, 12);
  Put<CVelocityDB>("VELOCITY.DB", h);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtVitrelDialogs();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  MakeDatabase();
  QMainWindow main;
  main.setWindowTitle("Order");
  main.resize(900, 650);
  main.show();
  // No argument, or a word not matched below, shows the item information.
  const char* what = argc > 1 ? argv[1] : "info";
  if (!std::strcmp(what, "find")) {
    CFindItemDlg dlg(nullptr, &main);
    // Fires inside exec(), once the dialog is up. The text is the beginning of both item numbers;
    // with no host window given there is no program to move to the item.
    QTimer::singleShot(200, [&] { dlg.findChild<QLineEdit*>("id111")->setText("1002"); });
    dlg.exec();
  } else if (!std::strcmp(what, "units")) {
    CItemDB items;
    testdata::Must(items.Open());
    // This dialog is given the item record itself, so it is read here first; the other dialogs are
    // given the item number.
    CItem item;
    testdata::Must(items.GetRecord(item, "100245      "));
    CUnitSel dlg(item, &main);
    dlg.exec();
  } else if (!std::strcmp(what, "notes")) {
    CItemNotesDlg dlg("100245      ", &main);
    dlg.exec();
  } else if (!std::strcmp(what, "orders")) {
    COrderHistDlg dlg("C00001", &main);
    dlg.exec();
  } else if (!std::strcmp(what, "itemhist")) {
    CItemHistDlg dlg("C00001", "100245      ", &main, 3);
    dlg.exec();
  } else if (!std::strcmp(what, "customers")) {
    CItemCustHist dlg("100245      ", &main, 3);
    dlg.exec();
  } else {
    // The category text is left empty, which makes the dialog look the name up in the category
    // table. The last argument is the cost level, and 3 shows the sales, future, office and
    // invoice costs.
    CItemInfoDlg dlg("100245      ", "", &main, nullptr, 3);
    dlg.exec();
  }
  return 0;
}
