// The library as its caller sees it: the exported names, the calling
// order of the print exports, and the guard around every export.
#include <dlfcn.h>

#include <QCoreApplication>
#include <set>

#include "exportcheck.h"
#include "listings.h"
#include "reporttest.h"

TEST(ReportLibrary, ShowsOnlyItsSevenExports) {
  const std::set<std::string> declared = {"SelectReport", "SelectPaymentReport", "InitPrint",
                                          "PrintReport",  "AtEndOfReport",       "CleanupPrint",
                                          "ReloadReportParameters"};
  // Compares whole sets, so an additional exported name fails the test just as a missing one does.
  EXPECT_EQ(testsupport::ExportedFunctions(REPORT_LIBRARY_FILE), declared);
}

using ReportExports = ReportTest;

// The built library, loaded as a program loads it, before any selection.
TEST_F(ReportExports, TheLoadedLibraryHasNoReportAtFirst) {
  // RTLD_NOW resolves all symbols here, so an unresolved one fails at the load and not in a later
  // call. RTLD_LOCAL keeps the library's names out of the lookup of libraries loaded afterwards.
  void* lib = dlopen(REPORT_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  // Looked up by plain name, so the exports need C linkage. The casts restore signatures the
  // compiler can't check; they must be kept in step with the exports by hand.
  auto atEnd = reinterpret_cast<bool (*)()>(dlsym(lib, "AtEndOfReport"));
  auto init = reinterpret_cast<int (*)(CPrintInfo*)>(dlsym(lib, "InitPrint"));
  auto print = reinterpret_cast<int (*)(ReportCanvas*, CPrintInfo*)>(dlsym(lib, "PrintReport"));
  auto cleanup = reinterpret_cast<int (*)(ReportCanvas*, CPrintInfo*)>(dlsym(lib, "CleanupPrint"));
  auto reload = reinterpret_cast<void (*)()>(dlsym(lib, "ReloadReportParameters"));
  ASSERT_TRUE(atEnd && init && print && cleanup && reload);
  CPrintInfo info;
  RecordingCanvas canvas;
  // Without a report the answer is false, not true. A caller therefore can't tell "no report" from
  // "pages left" by this export alone.
  EXPECT_FALSE(atEnd());
  EXPECT_EQ(init(&info), 0);
  EXPECT_EQ(print(&canvas, &info), 0);
  EXPECT_EQ(cleanup(nullptr, nullptr), 0);
  reload();
  EXPECT_TRUE(canvas.Pages().empty());
  // Left loaded: its Qt libraries stay until the process ends.
}

// Each step of the calling order, with the state it leaves.
TEST_F(ReportExports, CallingOrder) {
  CReportOrder order = MakeOrder(1);
  CPrintInfo info;
  info.DrawRect = {0, 0, 800, 1100};
  RecordingCanvas canvas;
  // The steps share order, info and canvas by reference, and each one relies on the state left by
  // those before it. Rows can't be moved or dropped without changing what later rows expect.
  struct Step {
    const char* what;
    std::function<int()> call;
    int expected;
  };
  const std::vector<Step> steps = {
      // No report yet: the print exports do nothing.
      {"end without report", [] { return AtEndOfReport() ? 1 : 0; }, 0},
      {"begin without report", [&] { return InitPrint(&info); }, 0},
      {"page without report", [&] { return PrintReport(&canvas, &info); }, 0},
      {"clean-up without report", [] { return CleanupPrint(nullptr, nullptr); }, 0},
      {"nothing drawn", [&] { return static_cast<int>(canvas.Pages().size()); }, 0},
      // The selection makes the report and posts the print command.
      {"select", [&] { return SelectReport(&order); }, 0},
      {"posted", [&] { return static_cast<int>(posted.size()); }, 1},
      {"not at end", [] { return AtEndOfReport() ? 1 : 0; }, 0},
      {"begin", [&] { return InitPrint(&info); }, 0},
      {"page", [&] { return PrintReport(&canvas, &info); }, 0},
      {"at end after the last page", [] { return AtEndOfReport() ? 1 : 0; }, 1},
      {"clean-up", [] { return CleanupPrint(nullptr, nullptr); }, 0},
      {"no report after clean-up", [] { return AtEndOfReport() ? 1 : 0; }, 0},
      {"no report left", [] { return ReportApp().Current() ? 1 : 0; }, 0},
  };
  ui.selection = Choose("Current Order");
  // The lambdas read sizes and state only when called here, which is why the table could be built
  // before the selection was scripted.
  for (const Step& s : steps) EXPECT_EQ(s.call(), s.expected) << s.what;
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], &window);
  EXPECT_EQ(ui.asked, (std::vector<std::string>{"selection", "title"}));
  // Both dialogs were opened over the caller's window, the same one that received the print
  // command.
  EXPECT_EQ(ui.parents, (std::vector<void*>{&window, &window}));
}

TEST_F(ReportExports, WithoutAnOpenOrderOnlyTheCustomerReportsAreOffered) {
  for (bool open : {false, true}) {
    CReportOrder order = MakeOrder(0);
    order.OrderOpen = open;
    // Declared inside the loop, so the names of the first pass don't leak into the second.
    std::vector<std::string> names;
    ui.selection = [&](CRptSelModel& m) {
      for (const auto& e : m.Entries()) names.push_back(e.Name.str());
      return kDialogCancel;
    };
    // Cancelling the list is an ordinary outcome and gives 0; -1 is kept for failures.
    EXPECT_EQ(SelectReport(&order), 0);
    if (open)
      EXPECT_EQ(names, (std::vector<std::string>{"A/R Listing", "Current Order", "Order Quote", "Reorder Sheets"}));
    else
      EXPECT_EQ(names, (std::vector<std::string>{"A/R Listing", "Reorder Sheets"}));
  }
  EXPECT_TRUE(posted.empty());
}

TEST_F(ReportExports, CancelledOptionsKeepTheReportUntilTheNextSelection) {
  CReportOrder order = MakeOrder(1);
  ui.title = [](CRptTitleModel&) { return kDialogCancel; };
  Select(order, "Current Order");
  EXPECT_TRUE(posted.empty());
  // The report is made before its options are asked for, so cancelling the title dialog leaves it
  // current but posts no command.
  ASSERT_NE(ReportApp().Current(), nullptr);
  EXPECT_FALSE(AtEndOfReport());
  // The next selection, also one cancelled, leaves no report of the last.
  ui.selection = [](CRptSelModel&) { return kDialogCancel; };
  EXPECT_EQ(SelectReport(&order), 0);
  EXPECT_NE(ReportApp().Current(), nullptr);  // a cancelled list makes nothing new
  // The title script still cancels, so the new quote becomes current without being posted.
  Select(order, "Order Quote");
  EXPECT_EQ(ReportApp().Current()->AtEnd(), false);
  EXPECT_TRUE(posted.empty());
}

TEST_F(ReportExports, NoDatabaseFolderPrintsNothingAndSaysNothing) {
  SetProfile("Directories", "DatabaseDir", "");
  msgbox::Script messages;
  CReportOrder order = MakeOrder(2);
  for (const char* name : {"Current Order", "Order Quote"}) {
    Select(order, name);
    // True here proves two things: a report exists, since none would give false, and it is already
    // at its end. The page loop therefore has nothing to draw.
    EXPECT_TRUE(AtEndOfReport()) << name;
  }
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(ui.asked, (std::vector<std::string>{"selection", "selection"}));  // no title asked
  EXPECT_TRUE(PrintAll().empty());
}

TEST_F(ReportExports, CodesWithoutAReportLeaveNone) {
  CReportOrder order = MakeOrder(1);
  for (int code : {0, 6, -1}) {
    // A valid report is made first in each pass. The null afterwards then shows that an unknown
    // code drops the old report, not merely that it makes no new one.
    ReportApp().CreateReport(kReportCurrentOrder, &order);
    ReportApp().CreateReport(code, &order);
    EXPECT_EQ(ReportApp().Current(), nullptr) << code;
  }
  // Every code from 1 to 5 makes its report.
  for (int code = 1; code <= 5; ++code) {
    ReportApp().CreateReport(code, &order);
    EXPECT_NE(ReportApp().Current(), nullptr) << code;
  }
  // The payment listing stays current when its date dialog is cancelled,
  // and nothing is posted.
  EXPECT_EQ(SelectPaymentReport(&order), 0);
  // The cast gives null for no report and for a report of another type, so this checks the type as
  // well as the presence.
  EXPECT_NE(dynamic_cast<CPaymentListing*>(ReportApp().Current()), nullptr);
  EXPECT_TRUE(posted.empty());
}

TEST_F(ReportExports, ReloadTakesTheFolderOnlyWhenTheProfileChanged) {
  // At load the profile was already the active one: the first reload finds
  // it unchanged.
  EXPECT_EQ(ReportApp().StoredLocation(), CString(kLocation));
  // The word serves as a marker: if it survives a reload, the folder was not read again.
  ReportApp().SetDatabaseFolder("elsewhere");
  ReloadReportParameters();
  EXPECT_EQ(ReportApp().DatabaseFolder(), CString("elsewhere"));
  // A different location makes the next reload read the folder from the profile, which replaces
  // the marker. The reload after that finds the location unchanged and leaves the marker alone, so
  // the new location must have been remembered.
  location = "Profiles\\ID2\\";
  ReloadReportParameters();
  EXPECT_EQ(ReportApp().DatabaseFolder(), CString(Db()));
  ReportApp().SetDatabaseFolder("elsewhere");
  ReloadReportParameters();
  EXPECT_EQ(ReportApp().DatabaseFolder(), CString("elsewhere"));
}

TEST_F(ReportExports, WithoutAProfileTheFolderIsQuintar32InDocuments) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  // Points the documents folder into a temporary home, so the folder created by the reload
  // disappears with it.
  qputenv("HOME", QFile::encodeName(home.path()));
  location = "";
  ReloadReportParameters();
  const QString expected = settings::DocumentsFolder().ToQString() + "/Quintar 32";
  // Restored only after expected has been worked out, because that path depends on HOME too.
  qputenv("HOME", oldHome);
  EXPECT_TRUE(expected.startsWith(home.path())) << expected.toStdString();
  EXPECT_EQ(ReportApp().DatabaseFolder().ToQString(), expected);
  EXPECT_TRUE(QDir(expected).exists());
}

TEST_F(ReportExports, ThePrintCommandIsPostedToTheCallersWindow) {
  struct Window : QObject {
    std::vector<std::pair<int, int>> commands;
    bool event(QEvent* e) override {
      // The type test has to come before the cast, as nothing else tells this event from others.
      // Other events go on to QObject.
      if (e->type() != ReportCommandEvent::EventType()) return QObject::event(e);
      auto* c = static_cast<ReportCommandEvent*>(e);
      commands.emplace_back(c->wParam, c->lParam);
      return true;
    }
  };
  // QCoreApplication keeps references to argc and argv, so they are declared before app and
  // outlive it.
  int argc = 1;
  char name[] = "report_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  ReportServices s = ReportApp().Services();
  s.postPrintCommand = nullptr;  // the library's own posting
  ReportApp().SetServices(s);
  Window caller;
  CReportOrder order = MakeOrder(1);
  order.CallerWindow = &caller;
  Select(order, "Current Order");
  EXPECT_TRUE(caller.commands.empty());  // posted, not sent
  // Delivers the queued event. A command sent directly would already have been seen by the check
  // above.
  QCoreApplication::processEvents();
  EXPECT_EQ(caller.commands, (std::vector<std::pair<int, int>>{{57607, 57607}}));
}

TEST_F(ReportExports, FailuresBecomeTheFailureValues) {
  CReportOrder order = MakeOrder(1);
  EXPECT_EQ(SelectReport(nullptr), -1);
  EXPECT_EQ(SelectPaymentReport(nullptr), -1);
  // The return type is spelled out because a lambda that only throws would be deduced as void and
  // not fit the script.
  ui.selection = [](CRptSelModel&) -> int { throw std::runtime_error("dialog failed"); };
  EXPECT_EQ(SelectReport(&order), -1);
  Select(order, "Current Order");
  ASSERT_NE(ReportApp().Current(), nullptr);
  EXPECT_EQ(InitPrint(nullptr), -1);
  EXPECT_EQ(PrintReport(nullptr, nullptr), -1);
  // The report stays after a failure; clean-up still ends it.
  EXPECT_NE(ReportApp().Current(), nullptr);
  ReportServices s = ReportApp().Services();
  // Throws a different kind of exception from a service, not a dialog; the guard must turn this
  // into -1 as well.
  s.costLevel = []() -> int { throw std::bad_alloc(); };
  ReportApp().SetServices(s);
  ui.selection = Choose("Current Order");
  EXPECT_EQ(SelectReport(&order), -1);
  EXPECT_EQ(CleanupPrint(nullptr, nullptr), 0);
}
