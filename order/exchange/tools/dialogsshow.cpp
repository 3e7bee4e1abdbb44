// Shows one of the exchange's dialogs, to look at it:
//   exchange_dialogs_show xferconfirm
//   exchange_dialogs_show fileview [FILE]   (without FILE, a sample confirmation)
//   exchange_dialogs_show confirmations     (Review Confirmations over sample data)
//   exchange_dialogs_show review [xml]      (one sample confirmation's review)
//   exchange_dialogs_show backup|restore    (over a sample database of 150,000 customers)
//   exchange_dialogs_show request | orders | pickups   (over the transmission tests' orders and pickups)
#include "commprofiledlgs.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "backupdlg.h"
#include "confreviewdlgs.h"
#include "customer.h"
#include "fileviewerdlg.h"
#include "item.h"
#include "itemunit.h"
#include "orders.h"
#include "qtmsgbox.h"
#include "recmgr.h"
#include "records.h"
#include "settings.h"
#include "tests/xmitfixture.h"
#include "updatedlgs.h"
#include "xferconfirmdlg.h"
#include "xmitseldlgs.h"

namespace {

// Fills on the right with blanks up to the width. Text that is already as wide or wider comes back
// whole, never cut: "100100" at width 12 gets six blanks.
CString Pad(const char* s, int width) {
  CString t(s);
  while (t.GetLength() < width) t += ' ';
  return t;
}

// A text report line in its fixed columns.
std::string ReportLine(int n, const char* item, const char* unit, double quantity, double price, const char* code) {
  // snprintf cuts a line that would not fit here instead of writing past the end, so an overlong
  // code loses its tail.
  char line[128];
  // Item and unit are both padded and cut to fixed widths, 12 and 3, so the figures stay in their
  // columns. The sign goes behind the number: the magnitude is printed first, then '-' or a blank,
  // so a quantity of -2 reads "2.00-" and a positive one keeps the same width.
  std::snprintf(line, sizeof line, "%3d  %-12.12s %-3.3s   %9.2f%c %8.2f%c %s", n, item, unit,
                quantity < 0 ? -quantity : quantity, quantity < 0 ? '-' : ' ', price < 0 ? -price : price,
                price < 0 ? '-' : ' ', code);
  return line;
}

// A database folder as the current directory: a customer, items, two
// transmitted orders and two confirmations of them (text and XML) listed in
// CONFS\CONF.HDR.
void MakeSampleConfirmations() {
  // All file names here are relative, so the caller must have made the target folder the current
  // directory first.
  CCustomerDB customers;
  testdata::Must(customers.CreateTable("CUST.DB"));
  CCustomer c;
  // The order below and both confirmation files repeat this number; change it in all of them
  // together.
  c.CustomerNumber = "300001";
  c.Name = "Harbor Street Deli";
  testdata::Must(customers.InsertRecord(c));
  CItemDB items;
  testdata::Must(items.CreateTable("ITEM.DB"));
  CItemUnitDB units;
  testdata::Must(units.CreateTable("ITEMUNIT.DB"));
  // Covers the items ordered and the items confirmed. 500600 is there for the text confirmation
  // alone, and 300400 is neither ordered nor confirmed.
  const struct {
    const char* number;
    const char* description;
    const char* pack;
  } catalogue[] = {
      {"100100", "GREEN BEANS CUT FANCY", "6/#10 CAN"},        {"100200", "TOMATO PASTE", "6/#10 CAN"},
      {"200300", "CHICKEN BREAST BNLS SKNLS 6 OZ", "4/10 LB"}, {"300400", "PAPER NAPKIN 2 PLY WHITE", "6000 CT"},
      {"400500", "OLIVE OIL EXTRA VIRGIN", "4/1 GAL"},         {"500600", "FLOUR ALL PURPOSE", "50 LB"},
  };
  for (const auto& e : catalogue) {
    CItem item;
    item.ItemNumber = Pad(e.number, 12);  // as the host's update lines fill it
    item.Description = e.description;
    testdata::Must(items.InsertRecord(item));
    CItemUnit unit;
    unit.ItemNumber = Pad(e.number, 12);
    // Three characters wide with its trailing blank, the same text that ends the order lines'
    // ItemKey.
    unit.UnitCode = "CS ";
    unit.Description = e.pack;
    testdata::Must(units.InsertRecord(unit));
  }
  COrderDB orders;
  testdata::Must(orders.CreateTable("ORDER.DB"));
  COrderItemDB lines;
  testdata::Must(lines.CreateTable("ORDRITEM.DB"));
  COrder o;
  o.Number = 1;
  // The same fourteen digits stand in CONF.001 as the Remote Order ID and in CONF.002 as the
  // order's seed. They must stay equal for the confirmations to name this order.
  o.OrderKey = o.DateKey = "20240614093000";
  o.CustomerNumber = "300001";
  o.Status = 'N';
  testdata::Must(orders.AddOrder(o, 12, 250.0, 0.0, 0.0, 0.0, 0.0, false));
  // Chosen to differ from the text confirmation in several ways. 100100 agrees; 100200 is ordered
  // as 3 and confirmed as 2; 200300 goes from 42.10 with P2 to 43.99 with P1; 400500 is ordered
  // but not confirmed; 500600 is confirmed but not ordered.
  const struct {
    const char* item;
    int quantity;
    float price;
    const char* code;
  } ordered[] = {
      {"100100", 2, 18.45f, "MN"}, {"100200", 3, -1.0f, ""}, {"200300", 1, 42.10f, "P2"}, {"400500", 2, 31.00f, "MN"}};
  for (const auto& l : ordered) {
    COrderItem line;
    // Twelve characters of item number and three of unit make a key of 15. Without the padding the
    // unit would start at another position.
    line.ItemKey = Pad(l.item, 12) + "CS ";
    line.Quantity = l.quantity;
    line.ManualPrice = l.price;
    line.ManualPriceCode = l.code;
    testdata::Must(orders.AddOrderItem(o, line));
  }
  // An ofstream does not create folders, so CONFS has to exist before the first file in it is
  // opened.
  QDir().mkpath("CONFS");
  {
    // Binary mode keeps the \r\n pairs as written; text mode on Windows would turn each into
    // \r\r\n. The block closes the file before the next one is made.
    std::ofstream out("CONFS/CONF.001", std::ios::binary);
    out << "HOST ORDER LOAD\r\nStarted at: 06/15/24 10:30:15\r\nLoading: LAPTOP07 20240614093000\r\n"
        << "Loading: LAPTOP07 20240614110000\r\n**********\r\nRemote Order ID: LAPTOP07 20240614093000\r\n"
        << "Customer: 300001\r\nName: Harbor Street Deli\r\nShip Date: 06/17/2024\r\nOrder Number: 000123\r\n"
        << "Item 100200 is short: 2 shipped\r\nCredit limit reviewed by the office\r\n**--**--**\r\n*-*-*-*-*-\r\n"
        << "LINE ITEM\r\n---- ----\r\n"
        << ReportLine(1, "100100", "CS", 2, 18.45, "MN") << "\r\n"
        << ReportLine(2, "100200", "CS", 2, 21.304, "P2") << "\r\n"
        << ReportLine(3, "200300", "CS", 1, 43.99, "P1") << "\r\n"
        << ReportLine(4, "500600", "CS", 1, 17.25, "MN") << "\r\n"
        << "Processing Complete\r\n";
  }
  {
    // Confirms the same order as CONF.001 but lists just one item, 100100, with the ordered
    // quantity and price. numOrders has to agree with the single Order element.
    std::ofstream out("CONFS/CONF.002", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<Confirmation file=\"CONF0616.XML\" numOrders=\"1\" numPickups=\"0\" date=\"2024-06-16T08:05:00\" "
           "softwareVersion=\"1028\">\n"
        << "  <Order seed=\"20240614093000\" orderNumber=\"000123\" customer=\"300001\" shipDate=\"2024-06-17\">\n"
        << "    <Warning text=\"Ship date moved to the next route day\" seed=\"W1\"/>\n"
        << "    <Item itemNum=\"100100\" unit=\"CS\" qtyShip=\"2\" price=\"18.45\" priceCode=\"MN\"/>\n"
        << "  </Order>\n</Confirmation>\n";
  }
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The
  // stored paths and the original names must match the files written above, and they are the same
  // pairs that main passes to RunRevConfDlg.
  std::ofstream("CONFS/CONF.HDR", std::ios::binary) << "1NCONFS\\CONF.001 CONF0615.TXT\n"
                                                       "2YCONFS\\CONF.002 CONF0616.XML\n";
}

// A database folder as the current directory, large enough that the
// backup's progress can be watched: customers, items and a manual price.
void MakeSampleDatabase() {
  CCustomerDB customers;
  // A failure here or in the inserts below is not reported; the dialog then runs over whatever was
  // made.
  if (customers.CreateTable("CUST.DB") != 0) return;
  for (int i = 0; i < 150000; ++i) {
    CCustomer c;
    // Runs from 100000 to 249999, so each number has six digits and none repeats.
    c.CustomerNumber = CString::Formatted("%06d", 100000 + i);
    c.Name = CString::Formatted("Customer %d of the sample route", i);
    if (customers.InsertRecord(c) != 0) break;
  }
  (void)customers.Close();
  CItemDB items;
  if (items.CreateTable("ITEM.DB") != 0) return;
  for (int i = 0; i < 2000; ++i) {
    CItem item;
    // Gives 200000 to 201999, padded to twelve characters as in the sample confirmations.
    item.ItemNumber = Pad(CString::Formatted("%06d", 200000 + i), 12);
    item.Description = "SAMPLE ITEM";
    if (items.InsertRecord(item) != 0) break;
  }
  (void)items.Close();
  RecMgrStop();
}

}  // namespace

// Each known word has its own branch, which sets up its data, runs the dialog and returns 0
// whatever the dialog answered. Where a branch prints a number, that is the dialog's result.
int main(int argc, char** argv) {
  // Qt needs the application object before any widget is created.
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  // Without an argument this is empty, matches no branch and ends at the usage text.
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "xferconfirm") {
    std::printf("%d\n", RunFileXferConfirmDlg(nullptr));
    return 0;
  }
  if (what == "fileview") {
    // The folder is deleted when this object goes out of scope, which is after the dialog has
    // returned.
    QTemporaryDir scratch;
    std::string path = argc > 2 ? argv[2] : "";
    // An empty argument counts as none and also gets the sample.
    if (path.empty()) {
      path = scratch.filePath("CONF.001").toStdString();
      // Declared inside this block so that the text is flushed and the file closed before the
      // viewer opens it.
      std::ofstream out(path, std::ios::binary);
      out << "ORDER CONFIRMATION                                   HOST ORDER 000123\r\n"
          << "CUSTOMER 100100  HARBOR STREET DELI\r\n\r\n"
          << "LINE ITEM         DESCRIPTION                     ORDERED  SHIPPED  PRICE\r\n";
      // The addition binds tighter than <<, so i = 1 prints 200101 and i = 40 prints 200140. Forty
      // lines make the text long enough to scroll in a small window.
      for (int i = 1; i <= 40; ++i)
        out << "  " << i << "  200" << 100 + i << "     GREEN BEANS 6/10          CS   2        2      18.45\r\n";
      // Comes to 208 characters before the line end, far wider than the other lines.
      out << "MESSAGE: " << std::string(180, '*') << " END OF A LONG LINE\r\n";
    }
    RunFileViewDlg(CString(path), nullptr);
    return 0;
  }
  if (what == "confirmations" || what == "review") {
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    // Pinned before the data is made, so code that asks qclock sees 9:00 on 20 June 2024 on
    // whatever day this runs. That is four days after the date in the XML confirmation.
    qclock::PinNow(qclock::FromLocal(2024, 6, 20, 9, 0, 0));
    MakeSampleConfirmations();
    if (what == "confirmations")
      RunReviewConfirmations(nullptr);
    else if (argc > 2 && std::string(argv[2]) == "xml")
      RunRevConfDlg("CONFS\\CONF.002", "CONF0616.XML", nullptr);
    else
      RunRevConfDlg("CONFS\\CONF.001", "CONF0615.TXT", nullptr);
    // Windows does not remove a folder that is a process's current directory, so leave it before
    // the QTemporaryDir is destroyed.
    QDir::setCurrent(QDir::tempPath());
    return 0;
  }
  if (what == "backup" || what == "restore") {
    QTemporaryDir scratch;
    // Set before the database and the dialog, so that both work with a settings file in the
    // scratch folder.
    settings::SetSettingsFile(scratch.filePath("quintar.ini"));
    QDir::setCurrent(scratch.path());
    MakeSampleDatabase();
    if (what == "restore") {
      // A backup to restore from, made without the window.
      BackupPorts ports;
      // Takes the place of the file dialog: it accepts the suggested name and answers true, as if
      // the user had confirmed it.
      ports.chooseFile = [](bool, const QString& suggested, QString& chosen) {
        chosen = suggested;
        return true;
      };
      // The first argument is true for a backup, as in the RunBackupDBDlg call below. The folder
      // must be the same in both calls.
      CBackupDBModel model(true, "Profiles\\ID0\\", ports);
      if (model.Start()) model.OnBegin();
    }
    std::printf("%d\n", RunBackupDBDlg(what == "backup", "Profiles\\ID0\\", nullptr));
    QDir::setCurrent(QDir::tempPath());
    return 0;
  }
  if (what == "request" || what == "orders" || what == "pickups") {
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    xmitfixture::PutOrders();
    xmitfixture::PutPickups();
    // The base pointer lets one exec call serve three dialog classes. It is declared after the
    // scratch folder and so destroyed before it. The last else can only mean pickups, since the
    // outer condition admits just three words.
    std::unique_ptr<QDialog> dlg;
    if (what == "request")
      dlg = std::make_unique<CReqDBDlg>();
    else if (what == "orders")
      dlg = std::make_unique<CXmitSelDlg>();
    else
      dlg = std::make_unique<CPickupSelDlg>();
    std::printf("%d\n", dlg->exec());
    return 0;
  }
  if (what == "profiles" || what == "profile") {
    QTemporaryDir scratch;
    settings::SetSettingsFile(scratch.filePath("quintar.ini"));
    QDir::setCurrent(scratch.path());
    CModemProfileDB db;
    if (db.CreateTable(db.GetFileName()) == 0) {
      CModemProfile p;
      p.ProfileName = "Distributor (office network)";
      p.HostAddress = "192.168.10.20";
      p.FtpLoginName = "rep0042";
      p.FtpPassword = "secret";
      (void)db.AddProfile(p);
      // The same record is used again; the login name and password are not set a second time.
      p.ProfileName = "Distributor (hotel, VPN)";
      p.HostAddress = "ftp.distributor.example";
      p.UseDialUp = 1;
      p.DialUpEntry = "Office VPN";
      (void)db.AddProfile(p);
      // Closed before the dialogs below open the profiles for themselves.
      db.Close();
    }
    if (what == "profiles") {
      CString number;
      std::printf("%d %s\n", RunSelProfileDlg(nullptr, number), number.c_str());
    } else {
      std::printf("%d\n", CEditProfileDlg("000002").exec());
    }
    QDir::setCurrent(QDir::tempPath());
    return 0;
  }
  if (what == "updatepopup" || what == "updatestatus" || what == "updatelog") {
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    settings::SetSettingsFile(scratch.filePath(QStringLiteral("show.ini")));
    {
      // The name is the default path of CUpdateLogDlg, so both updatelog and the status dialog's
      // "View Log ..." find these lines. The block closes the file first.
      std::ofstream log("order.log", std::ios::binary);
      log << "06/20/24 09:00 -  **** Starting Customer Database ****\r\n"
          << "06/20/24 09:01 - Update completed successfully\r\n";
    }
    if (what == "updatepopup") {
      // Declared before the popup because the popup keeps a reference to it; locals are destroyed
      // in reverse order.
      CUpdateDBModel model;
      CUpdateDBDlg popup(model);
      model.SetSourceFile("UPDDEMO1.Z");
      model.SetProgressRange(0, 10000);
      model.SetCurrentDatabase("Customer");
      // Show() empties the log when the popup was hidden, so the log lines have to be added after
      // it.
      model.Show();
      model.AddLogLine(" ");
      model.AddLogLine("**** Starting Customer Database ****");
      // 4200 in the range 0 to 10000 draws the bar at 42 percent.
      model.SetProgressPos(4200);
      // The popup is modeless, so the application's own event loop has to run to keep it on
      // screen.
      app.exec();
    } else if (what == "updatestatus") {
      // "Generic" is the settings section for the purge days. The new settings file holds none, so
      // the dialog starts with the defaults 14, 30 and 7.
      RunUpdCompDlg("Update Completed without errors", "Generic", nullptr);
    } else {
      CUpdateLogDlg(nullptr).exec();
    }
    QDir::setCurrent(QDir::tempPath());
    return 0;
  }
  std::fprintf(stderr,
               "usage: exchange_dialogs_show xferconfirm | fileview [FILE] | confirmations | review [xml] | backup | "
               "restore | request | orders | pickups | profiles | profile | updatepopup | updatestatus | updatelog\n");
  return 2;
}
