// Shared by the report tests: a scratch registry with one profile whose
// database folder is a scratch folder (never the current directory), the
// library's services faked, scripted dialogs, fixture tables and orders,
// and print runs onto the recording canvas.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "customer.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"
#include "printdriver.h"
#include "recordingcanvas.h"
#include "records.h"
#include "report.h"
#include "reportapp.h"
#include "reportbase.h"
#include "reportmodels.h"
#include "settings.h"

// Dialog answers in order of asking; each may change the model first.
class ScriptedReportUi : public ReportUi {
 public:
  std::function<int(CRptSelModel&)> selection = [](CRptSelModel&) { return kDialogCancel; };
  std::function<int(CRptTitleModel&)> title = [](CRptTitleModel&) { return kDialogOk; };
  std::function<int(CSelCustModel&)> customer = [](CSelCustModel&) { return kDialogCancel; };
  std::function<int(CDateRangeModel&)> dates = [](CDateRangeModel&) { return kDialogCancel; };
  std::function<int(CGuideSelModel&)> guide = [](CGuideSelModel&) { return kDialogCancel; };
  std::function<CString(const CString&)> exportFile = [](const CString&) { return CString(); };
  std::vector<std::string> asked;
  std::vector<void*> parents;

  int RunSelection(CRptSelModel& m, void* parent) override {
    asked.push_back("selection");
    parents.push_back(parent);
    return selection(m);
  }
  int RunTitle(CRptTitleModel& m, void* parent) override {
    asked.push_back("title");
    parents.push_back(parent);
    return title(m);
  }
  int RunCustomer(CSelCustModel& m, void* parent) override {
    asked.push_back("customer");
    parents.push_back(parent);
    return customer(m);
  }
  int RunDateRange(CDateRangeModel& m) override {
    asked.push_back("dates");
    return dates(m);
  }
  int RunGuideSelection(CGuideSelModel& m, void* parent) override {
    asked.push_back("guide");
    parents.push_back(parent);
    return guide(m);
  }
  CString AskExportFile(const CString& name, void* parent) override {
    asked.push_back("export file");
    parents.push_back(parent);
    return exportFile(name);
  }
};

// Chooses the report of that name in the selection list.
inline std::function<int(CRptSelModel&)> Choose(const char* name) {
  return [name](CRptSelModel& m) {
    for (size_t i = 0; i < m.Entries().size(); ++i)
      if (m.Entries()[i].Name == name) m.Select(static_cast<int>(i));
    return m.Ok() ? kDialogOk : kDialogCancel;
  };
}

class ReportTest : public ::testing::Test {
 protected:
  static constexpr const char* kLocation = "Profiles\\ID1\\";

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(m_dir.path() + "/Quintar 32.ini"));
    settings::SetSettingsFile(QString());
    m_db = m_dir.path() + "/db";
    QDir().mkpath(m_db);
    m_cwd = QDir::currentPath();
    SetProfile("Directories", "DatabaseDir", m_db);
    SetProfile("Generic", "LaptopId", "LAP07");
    SetProfile("Generic", "CompanyName", "Morvenith Foods");
    SetProfile("Generic", "ContactName", "Dana Reyes");
    SetProfile("Generic", "ContactPhone", "(312) 555-0188");
    qclock::PinNow(qclock::FromLocal(2024, 6, 15, 9, 5, 7));

    ReportServices s;
    s.profileLocation = [this] { return location; };
    s.profileDatabaseLocation = [this] { return CString(Db()); };
    s.costLevel = [this] { return costLevel; };
    s.postPrintCommand = [this](void* window) { posted.push_back(window); };
    ReportApp().SetServices(s);
    ReportApp().ResetForTests();
    SetReportUi(&ui);
  }
  void TearDown() override {
    CleanupPrint(nullptr, nullptr);
    SetReportUi(nullptr);
    ReportApp().SetServices({});
    ReportApp().ResetForTests();
    qclock::SetNowForTests({});
    qunsetenv("QUINTAR_SETTINGS_FILE");
    settings::SetSettingsFile(QString());
    // No step of the library may move the process.
    EXPECT_EQ(QDir::currentPath(), m_cwd);
  }

  static void SetProfile(const char* section, const char* name, const QString& value) {
    settings::WriteProfileString(CString(kLocation) + section, name, CString::FromQString(value));
  }
  std::string Db() const { return m_db.toStdString(); }
  std::string DbFile(const char* name) const { return Db() + "/" + name; }
  // Opens the table's file in the database folder, made when missing.
  template <class Table>
  void OpenOrCreate(Table& table, const char* fileName = nullptr) {
    testdata::OpenOrCreate(table, DbFile(fileName ? fileName : table.GetFileName()).c_str());
  }

  // Fixture tables in the database folder.
  // Item numbers are stored blank-padded to 12, as the host sends them.
  void AddItem(const char* shortNumber, const char* unit, const char* brand, const char* altDescription,
               const char* packSize, float weight = 0) {
    const CString number = testdata::Code(shortNumber, 12);
    CItemDB items;
    OpenOrCreate(items);
    CItem item = testdata::Item(number, "");
    const int read = items.GetRecord(item, number);
    if (read == kStatusKeyNotFound) {
      item = testdata::Item(number, "");
      item.Brand = brand;
      item.Description2 = altDescription;
      ASSERT_EQ(items.InsertRecord(item), 0);
    } else {
      ASSERT_EQ(read, 0);
    }
    CItemUnit u = testdata::Unit(number, unit);
    u.PricingKey = CString(number) + unit;
    u.Description = packSize;
    u.Weight = weight;
    testdata::Put<CItemUnitDB>(u, DbFile("ITEMUNIT.DB").c_str());
  }
  void AddCustomer(const CCustomer& c) { testdata::Put<CCustomerDB>(c, DbFile("CUST.DB").c_str()); }
  // Harbor Street Deli (C00042: chain CH01, terms N3) and Alder Cafe
  // (C00050: no chain, terms not on file).
  void AddTwoCustomers() {
    CCustomer c = testdata::Customer("C00042", "Harbor Street Deli");
    c.Chain = "CH01";
    c.Franchise = "FR000001";
    c.TermsCode = "N3";
    AddCustomer(c);
    c.CustomerNumber = "C00050";
    c.Name = "Alder Cafe";
    c.Chain = "";
    c.Franchise = "";
    c.TermsCode = "ZZ";
    AddCustomer(c);
  }
  void SetControlFlag(const char* key, bool flag) {
    CControl c;
    c.Key = key;
    c.Type = 'B';
    c.Flag = flag;
    testdata::Put<CControlDB>(c, DbFile("CONTROL.DB").c_str());
  }

  // An order line as order entry leaves it.
  static void AddLine(CReportOrder& order, const char* item, const char* unit, const char* description, int quantity,
                      float price, const char* code = "MX  ", char tax = 'N', const char* comment = "") {
    auto line = std::make_unique<COrderItem>();
    CString key = CString(item);
    while (key.GetLength() < 12) key += ' ';
    line->ItemKey = key + unit;
    line->Description = description;
    line->Quantity = quantity;
    line->ManualPrice = line->CurrentPrice = price;
    line->ManualPriceCode = line->CurrentPriceCode = code;
    line->TaxFlag = tax;
    line->Comment = comment;
    order.Items.push_back(std::move(line));
  }
  CReportOrder MakeOrder(int lines) {
    CReportOrder order;
    order.Number = 17;
    order.CustomerNumber = "C00042";
    order.CustomerName = "Harbor Street Deli   ";
    order.Status = 'Y';
    order.ShipDate = qclock::FromLocal(2024, 6, 18);
    order.OrderOpen = true;
    order.CurrentOrder = true;
    order.CallerWindow = &window;
    for (int i = 0; i < lines; ++i)
      AddLine(order, ("ITEM" + std::to_string(i)).c_str(), "CS ", "LINE", i + 1, 1.25f);
    return order;
  }

  // Selects the report of that name with the title dialog's answer.
  void Select(CReportOrder& order, const char* name) {
    ui.selection = Choose(name);
    ASSERT_EQ(SelectReport(&order), 0);
  }
  // Runs the print loop over the recording canvas: the pages drawn.
  std::vector<std::vector<RecordingCanvas::Item>> PrintAll(int pageHeight = 1100, int maxPages = 50) {
    RecordingCanvas canvas;
    CPrintInfo info;
    info.DrawRect = {0, 0, 800, pageHeight};
    EXPECT_EQ(InitPrint(&info), 0);
    int pages = 0;
    for (;;) {
      info.Continue = !AtEndOfReport();
      if (!info.Continue || pages == maxPages) break;
      canvas.NewPage();
      EXPECT_EQ(PrintReport(&canvas, &info), 0);
      ++pages;
      ++info.CurrentPage;
    }
    EXPECT_LT(pages, maxPages) << "the report never ended";
    EXPECT_EQ(CleanupPrint(nullptr, &info), 0);
    return canvas.Pages();
  }

  CString location = kLocation;
  int costLevel = 0;
  int window = 0;  // stands for the caller's window
  std::vector<void*> posted;
  ScriptedReportUi ui;

 private:
  QTemporaryDir m_dir;
  QString m_db;
  QString m_cwd;
};

// The head of the listings and the reorder sheets on the test page, with
// the title and the third line's left text.
inline std::string ListingHead(const std::string& title, const std::string& thirdLeft) {
  return "T 400 -14 C - Morvenith Foods\nT 765 -14 R - PAGE:\nT 795 -14 R -  1\nT 5 -28 L - LAP07\n"
         "T 400 -28 C - " +
         title + "\nT 790 -28 R - 06/15/24\n" + (thirdLeft.empty() ? "" : "T 5 -42 L - " + thirdLeft + "\n") +
         "T 400 -42 C - Saturday June 15, 2024\nT 790 -42 R - 09:05:07\n";
}

// The page's items whose text is the given one.
inline std::vector<RecordingCanvas::Item> Find(const std::vector<RecordingCanvas::Item>& page, const char* text) {
  std::vector<RecordingCanvas::Item> out;
  for (const auto& i : page)
    if (!i.isLine && i.text == text) out.push_back(i);
  return out;
}
inline bool Has(const std::vector<RecordingCanvas::Item>& page, const char* text) { return !Find(page, text).empty(); }
