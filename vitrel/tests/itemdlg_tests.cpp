// The item dialogs as a program opens them, through the exports, offscreen,
// with the host played by another process (vitrel_fakehost): the questions
// and added items travel through the inter-program layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>

#include "childprocess.h"
#include "itemdialogs.h"
#include "itemdlgs.h"
#include "itemtables.h"
#include "price.h"
#include "qipc.h"
#include "qtdialogs.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QStringLiteral("/tmp/vitrel-dlg-XXXXXX"));
  return dir;
}

// The host program and the lines it printed.
class FakeHost : public testsupport::LineProcess {
 public:
  explicit FakeHost(const QString& cls, int delayMs = 0)
      : LineProcess("vitrel_fakehost", {cls, QString::number(delayMs)}, End::CloseInput) {}
};

// Opens a dialog through `open` and works it with `act` once it is up (the
// modal widget) and idle in its own event loop; a guard cancels it should the
// test forget to. While the dialog waits for the host's answer (a deeper
// loop, which runs timers too) nothing is typed, as a user's keys wait then.
int RunDialog(const std::function<int()>& open, const std::function<void(QWidget*)>& act) {
  bool acted = false;
  QTimer poll;
  const int dialogLoop = QThread::currentThread()->loopLevel() + 1;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || acted || QThread::currentThread()->loopLevel() != dialogLoop) return;
    acted = true;
    act(w);
  });
  poll.start(10);
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  guard.start(15000);
  return open();
}

template <class W>
W* Find(QWidget* dlg, int id) {
  auto* w = dlg->findChild<W*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

void Click(QWidget* dlg, int id) {
  if (auto* b = Find<QPushButton>(dlg, id)) QTest::mouseClick(b, Qt::LeftButton);
}

class ItemDialogs : public ItemTablesTest {
 protected:
  void SetUp() override {
    InstallQtVitrelDialogs();
    // The libraries take their folder once, before the test enters its own.
    VitrelApp();
    CostLevel();
    ItemTablesTest::SetUp();
    if (HasFatalFailure()) return;
    AddItem(Item("ITEM1       ", "Tomatoes", {"EA "}));
    AddUnit("ITEM1       ", "EA ", 1);
    AddItem(Item("ITEM2       ", "Basil", {"EA ", "CS "}));
    AddUnit("ITEM2       ", "EA ", 1);
    AddUnit("ITEM2       ", "CS ", 6);
    AddItem(Item("ITEM3REF    ", "Refused", {"EA "}));
    AddItem(Item("ITEM4       ", "Oregano", {"EA "}));
    AddCategory("VEG01", "Vegetables");
  }
  // The library's boxes are answered here and kept.
  msgbox::Script boxes;
  void TearDown() override {
    qipc::UnbindWindowHandle(&handle);
    ItemTablesTest::TearDown();
  }
  // Starts the host and binds the handle the exports are given to it.
  std::unique_ptr<FakeHost> StartHost(const char* cls = "PriceBookAppClass", int delayMs = 0) {
    auto host = std::make_unique<FakeHost>(cls, delayMs);
    EXPECT_TRUE(host->WaitFor("ready"));
    qipc::BindWindowHandle(&handle, qipc::FindWindow(cls));
    return host;
  }
  int handle = 0;
};

// Every keystroke that leaves text asks the host in the other program to
// move to the item; emptying the text asks nothing; Enter adds the item.
TEST_F(ItemDialogs, ItemSearchAsksTheHostProgramOnEveryKeystrokeAndAddsOnEnter) {
  auto host = StartHost();
  const int result = RunDialog([&] { return FindByItem(&handle); },
                         [](QWidget* dlg) {
                           auto* edit = Find<QLineEdit>(dlg, CFindItemDlg::kIdText);
                           QTest::keyClicks(edit, "it");
                           QTest::keyClick(edit, Qt::Key_Backspace);
                           QTest::keyClick(edit, Qt::Key_Backspace);
                           QTest::keyClicks(edit, "ITEM1");
                           QTest::keyClick(edit, Qt::Key_Return);
                         });
  EXPECT_EQ(result, VITREL_IDOK);
  EXPECT_EQ(VitrelApp().HostWindow(), &handle);
  ASSERT_TRUE(host->WaitFor("add ITEM1       EA "));
  EXPECT_EQ(host->Lines(), (QList<QByteArray>{"ready", "find i 1", "find it 1", "find i 1", "find I 1", "find IT 1",
                                               "find ITE 1", "find ITEM 1", "find ITEM1 1", "add ITEM1       EA "}));
}

TEST_F(ItemDialogs, ItemSearchEnterWithoutTextOrEscapeAddsNothing) {
  auto host = StartHost();
  EXPECT_EQ(RunDialog([&] { return FindByItem(&handle); },
                [](QWidget* dlg) { QTest::keyClick(Find<QLineEdit>(dlg, CFindItemDlg::kIdText), Qt::Key_Return); }),
            VITREL_IDOK);
  EXPECT_EQ(RunDialog([&] { return FindByItem(&handle); },
                [](QWidget* dlg) {
                  auto* edit = Find<QLineEdit>(dlg, CFindItemDlg::kIdText);
                  QTest::keyClicks(edit, "X");
                  QTest::keyClick(edit, Qt::Key_Escape);
                }),
            VITREL_IDCANCEL);
  ASSERT_TRUE(host->WaitFor("find X 1"));
  EXPECT_EQ(host->Lines(), (QList<QByteArray>{"ready", "find X 1"}));
}

// The unit selection asks for the unit of an item with two; the unit
// chosen is the one added.
TEST_F(ItemDialogs, ItemSearchAsksForTheUnitOfAnItemWithTwo) {
  auto host = StartHost();
  const int result = RunDialog([&] { return FindByItem(&handle); },
                         [](QWidget* dlg) {
                           QTimer::singleShot(50, [] {
                             QWidget* sel = QApplication::activeModalWidget();
                             ASSERT_NE(qobject_cast<CUnitSel*>(sel), nullptr);
                             EXPECT_EQ(Find<QPushButton>(sel, 1266)->text(), "EA ");
                             EXPECT_FALSE(Find<QPushButton>(sel, 1268)->isEnabled());
                             EXPECT_EQ(Find<QPushButton>(sel, 1268)->text(), "N/A");
                             Click(sel, 1267);
                           });
                           auto* edit = Find<QLineEdit>(dlg, CFindItemDlg::kIdText);
                           QTest::keyClicks(edit, "item2");
                           QTest::keyClick(edit, Qt::Key_Return);
                         });
  EXPECT_EQ(result, VITREL_IDOK);
  EXPECT_TRUE(host->WaitFor("add ITEM2       CS "));
}

// The host's answers drive the buttons; Next skips what the host refuses.
// The host answers slowly, as on a loaded machine: the dialog asks it again
// when it comes to the front and waits for the answers.
TEST_F(ItemDialogs, ItemInformationStepsThroughWhatTheHostAcceptsAndAdds) {
  auto host = StartHost("PriceBookAppClass", 30);
  const int result = RunDialog([&] { return VitrelItemInfo("ITEM1       CS ", "Produce", nullptr, &handle); },
                         [&](QWidget* dlg) {
                           using M = CItemInfoModel;
                           EXPECT_EQ(dlg->windowTitle(), "Detailed Item Data");
                           EXPECT_TRUE(Find<QPushButton>(dlg, M::kIdAddToOrder)->isEnabled());
                           EXPECT_TRUE(Find<QPushButton>(dlg, M::kIdHistory)->isEnabled());
                           EXPECT_FALSE(Find<QPushButton>(dlg, M::kIdAddSub)->isEnabled());
                           EXPECT_EQ(Find<QComboBox>(dlg, M::kIdSubstitutes)->currentText(), "None");
                           EXPECT_EQ(Find<QLabel>(dlg, M::kIdCategoryName)->text(), "Produce");
                           EXPECT_TRUE(Find<QLabel>(dlg, M::kIdItem)->text().startsWith("ITEM1       \nTomatoes"));
                           EXPECT_EQ(Find<QLabel>(dlg, 1236)->text(), "EA ");
                           Click(dlg, M::kIdAddToOrder);
                           Click(dlg, M::kIdNext);
                           EXPECT_TRUE(Find<QLabel>(dlg, M::kIdItem)->text().startsWith("ITEM2"));
                           Click(dlg, M::kIdNext);
                           EXPECT_TRUE(Find<QLabel>(dlg, M::kIdItem)->text().startsWith("ITEM4"));
                           Click(dlg, M::kIdClose);
                         });
  EXPECT_EQ(result, VITREL_IDCANCEL);
  ASSERT_TRUE(host->WaitFor("accept ITEM4"));
  const QList<QByteArray> lines = host->Lines();
  EXPECT_TRUE(lines.contains("add ITEM1       EA ")) << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains("accept ITEM3REF"));
  EXPECT_LT(lines.indexOf("accept ITEM2"), lines.indexOf("accept ITEM3REF"));
}

// Links in the notes reach the desktop only when they are web or mail links.
TEST_F(ItemDialogs, ItemNotesShowTheNotesAndOpenOnlyWebAndMailLinks) {
  CItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CItem item;
  ASSERT_EQ(items.GetRecord(item, "ITEM1       "), 0);
  item.Notes = "Spec: https://example.com/t.pdf <script> file:///etc/passwd";
  ASSERT_EQ(items.UpdateRecord(item), 0);
  items.Close();
  std::vector<QString> opened;
  vitrel::SetLinkOpener([&](const QString& l) {
    opened.push_back(l);
    return true;
  });
  const int result = RunDialog([&] { return VitrelItemNotes("ITEM1       ", nullptr); },
                         [](QWidget* dlg) {
                           EXPECT_EQ(dlg->windowTitle(), "Item Notes");
                           EXPECT_EQ(Find<QLabel>(dlg, CItemNotesDlg::kIdHeading)->text(),
                                     "Notes for Item: ITEM1       -Tomatoes");
                           auto* notes = Find<QTextBrowser>(dlg, CItemNotesDlg::kIdNotes);
                           EXPECT_TRUE(notes->toPlainText().contains("<script> file:///etc/passwd"));
                           EXPECT_TRUE(notes->toHtml().contains("href=\"https://example.com/t.pdf\""));
                           EXPECT_FALSE(notes->toHtml().contains("href=\"file:"));
                           emit notes->anchorClicked(QUrl("https://example.com/t.pdf"));
                           emit notes->anchorClicked(QUrl("file:///etc/passwd"));
                           Click(dlg, 2);
                         });
  vitrel::SetLinkOpener({});
  EXPECT_EQ(result, VITREL_IDCANCEL);
  EXPECT_EQ(opened, std::vector<QString>{"https://example.com/t.pdf"});
}

TEST_F(ItemDialogs, HistoriesOpenThroughTheirExportsAndAnOrderGoesToTheOrderProgram) {
  AddCustomer("C00001", "Corner Deli");
  CHistOrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder o;
  o.Number = 0;
  o.CustomerNumber = "C00001";
  o.PONumber = "H00000001     ";
  o.Status = 'P';
  ASSERT_EQ(orders.InsertOrderRecord(o), 0);
  orders.Close();
  CHistOrderItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  COrderItem l;
  l.OrderNumber = o.Number;
  l.ItemKey = "ITEM1       EA ";
  l.Quantity = 3;
  l.ManualPrice = 2.5f;
  ASSERT_EQ(lines.InsertLine(l), 0);
  lines.Close();

  EXPECT_EQ(RunDialog([&] { return ItemHist("C00001", "ITEM1       ", nullptr); },
                [](QWidget* dlg) {
                  EXPECT_EQ(dlg->windowTitle(), "Item History");
                  auto* list = Find<QTreeWidget>(dlg, CItemHistDlg::kIdList);
                  ASSERT_EQ(list->topLevelItemCount(), 1);
                  EXPECT_EQ(list->topLevelItem(0)->text(3).trimmed(), "3");
                  Click(dlg, 2);
                }),
            VITREL_IDCANCEL);
  EXPECT_EQ(RunDialog([&] { return ItemCustHist("ITEM1       ", nullptr); },
                [](QWidget* dlg) {
                  EXPECT_EQ(Find<QLabel>(dlg, CItemCustHist::kIdHeading)->text(), "ITEM1        Tomatoes");
                  Click(dlg, 1);
                }),
            VITREL_IDOK);

  auto host = StartHost("OrderAppClass");
  VitrelApp().SetHostWindow(&handle);
  const int result = RunDialog([&] { return vitrel::ItemDialogs().OrderHist("C00001", nullptr); },
                         [](QWidget* dlg) {
                           auto* list = Find<QTreeWidget>(dlg, COrderHistDlg::kIdList);
                           ASSERT_EQ(list->topLevelItemCount(), 1);
                           EXPECT_EQ(list->topLevelItem(0)->text(4), "Printed");
                           Click(dlg, COrderHistDlg::kIdView);  // nothing chosen: told, stays
                           EXPECT_TRUE(dlg->isVisible());
                           list->setCurrentItem(list->topLevelItem(0));
                           Click(dlg, COrderHistDlg::kIdView);
                         });
  EXPECT_EQ(result, VITREL_ORDER_OPENED);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "No Order Selected");
  const qipc::WindowRef sender = qipc::WindowOfHandle(&handle);
  EXPECT_TRUE(host->WaitFor("openorder " + QByteArray::number(o.Number) + " " +
                            QByteArray::number(static_cast<qlonglong>(sender.ToParam()))));
}

// Whatever a dialog throws stays inside the library: the export answers -1.
TEST_F(ItemDialogs, ExportsAnswerMinusOneWhenTheDialogFails) {
  struct Throwing : CItemDialogsUi {
    int FindByItem(void*) override { throw std::runtime_error("x"); }
    int ItemInfo(const char*, const char*, void*, void*) override { throw 1; }
    int ItemNotes(const char*, void*) override { throw std::bad_alloc(); }
    int ItemHist(const char*, const char*, void*) override { throw std::runtime_error("x"); }
    int ItemCustHist(const char*, void*) override { throw std::runtime_error("x"); }
    int OrderHist(const char*, void*) override { throw std::runtime_error("x"); }
  } throwing;
  CItemDialogsUi* installed = &vitrel::ItemDialogs();
  vitrel::InstallItemDialogs(&throwing);
  EXPECT_EQ(FindByItem(nullptr), -1);
  EXPECT_EQ(VitrelItemInfo(nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(VitrelItemNotes("X", nullptr), -1);
  EXPECT_EQ(ItemHist(nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(ItemCustHist("X", nullptr), -1);
  vitrel::InstallItemDialogs(installed);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The block and the endpoints live in a runtime folder of the test's own;
  // the library's Documents folder too.
  testsupport::IsolateUserFolders(Scratch().path());
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
