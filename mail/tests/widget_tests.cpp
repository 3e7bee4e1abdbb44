// Mail's start-up with the libraries faked, a second start against a
// running Mail, and the windows offscreen: the box, a message written,
// saved and printed, host texts shown as plain text, the line rule and the
// recipient dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "childprocess.h"
#include "destseldlg.h"
#include "mailapp.h"
#include "mailfixture.h"
#include "mailwindows.h"
#include "msgbox.h"
#include "scratchruntime.h"
#include "testapp.h"

using namespace mail;

namespace {

class MailStartup : public MailFolderTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    MailFolderTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    m_db = m_dir.path() + "/db";
    settings::WriteProfileString(kProfile + "Directories", "DatabaseDir", CString::FromQString(m_db));
  }
  void TearDown() override {
    m_runtime.reset();
    MailFolderTest::TearDown();
  }

  MailPorts Recording(int select, int gate) {
    MailPorts p;
    p.startup.profileLocation = [] { return CString(); };
    p.startup.selectProfile = [this, select](int, char* section, void*) {
      m_calls.push_back("select");
      std::snprintf(section, 30, "Profiles\\ID0\\");
      return select;
    };
    p.startup.reloadSystemParameters = [this] { m_calls.push_back("system"); };
    p.startup.reloadDisplayParameters = [this] { m_calls.push_back("display"); };
    p.startup.reloadReportParameters = [this] { m_calls.push_back("report"); };
    p.startup.validatePassword = [this, gate] {
      m_calls.push_back("gate in " + QDir::current().dirName().toStdString());
      return gate;
    };
    p.activateWindow = [this](qipc::WindowRef) {
      m_calls.push_back("activate");
      return true;
    };
    p.createMainWindow = [this] {
      m_calls.push_back("window");
      return true;
    };
    return p;
  }

  std::unique_ptr<ScratchRuntime> m_runtime;
  QString m_db;
  std::vector<std::string> m_calls;
};

TEST_F(MailStartup, StepsInOrder) {
  struct Case {
    int select, gate;
    std::vector<std::string> calls;
    int result;
  } cases[] = {
      {-1, 1, {"select"}, 0},
      {0, 0, {"select", "system", "display", "report", "gate in db"}, 0},
      {0, 1, {"select", "system", "display", "report", "gate in db", "window"}, 1},
  };
  for (const Case& c : cases) {
    m_calls.clear();
    QDir::setCurrent(m_dir.path());
    CMailApp app(Recording(c.select, c.gate));
    EXPECT_EQ(app.InitInstance(), c.result);
    EXPECT_EQ(m_calls, c.calls);
  }
}

// The recipients come from the database folder's ID.DB, not from the
// folder the program was started in.
TEST_F(MailStartup, RecipientsAreReadInTheDatabaseFolder) {
  QDir().mkpath(m_db);
  QDir::setCurrent(m_db);
  PutIds({{"ALICE", "Alice Archer"}});
  QDir::setCurrent(m_dir.path());
  CMailApp app(Recording(0, 1));
  ASSERT_EQ(app.InitInstance(), 1);
  ASSERT_EQ(app.Destinations().Recipients().size(), 1u);
  EXPECT_EQ(app.Destinations().Recipients()[0].Name, CString("Alice Archer"));
}

// A second start asks for the profile, brings the running Mail forward and
// ends without its gate.
TEST_F(MailStartup, SecondStartBringsTheRunningOneForward) {
  testsupport::LineProcess running("qipc_peer", {"serve", kMailAppClass});
  ASSERT_TRUE(running.WaitFor("ready"));
  MailPorts ports = Recording(0, 1);
  ports.activateWindow = MailPorts::Default().activateWindow;
  CMailApp app(ports);
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"select", "system", "display", "report"}));
  EXPECT_EQ(app.GetReceiver(), nullptr);
  EXPECT_TRUE(running.WaitFor("activate 1"));
}

// The program's windows over the scratch folder as its database folder.
class MailWindows : public MailFolderTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    MailFolderTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    settings::WriteProfileString(kProfile + "Directories", "DatabaseDir", CString::FromQString(m_dir.path()));
    MailPorts ports;
    ports.startup.selectProfile = [](int, char* section, void*) {
      std::snprintf(section, 30, "Profiles\\ID0\\");
      return 0;
    };
    ports.startup.validatePassword = [] { return 1; };
    ports.createMainWindow = [this] {
      m_frame = std::make_unique<CMainFrame>(*m_app);
      return true;
    };
    ports.openMessage = [this](const CString& id) { m_frame->OpenMessage(id); };
    m_app = std::make_unique<CMailApp>(ports);
    ASSERT_EQ(m_app->InitInstance(), 1);
  }
  void TearDown() override {
    m_frame.reset();
    m_app.reset();
    m_runtime.reset();
    MailFolderTest::TearDown();
  }
  std::unique_ptr<ScratchRuntime> m_runtime;
  std::unique_ptr<CMailApp> m_app;
  std::unique_ptr<CMainFrame> m_frame;
};

// A message written in its window, given recipients and saved: the id
// label and the window's title take the new ID and the out box lists it.
TEST_F(MailWindows, WrittenMessageSavedShowsInTheOutBox) {
  PutIds({{"ALICE", "Alice Archer"}, {"BOB", "Bob Baker"}});
  m_app->Destinations().Load();
  m_frame->OpenInOutBox();
  CBoxView* box = m_frame->FirstBoxView();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->OutList()->count(), 0);

  CMailView* view = m_frame->NewMessage();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget()->windowTitle(), "Mail1");
  EXPECT_EQ(view->IdLabel()->text(), "Not Saved");
  QTest::keyClicks(view->SubjectEdit(), "Truck schedule");
  QTest::keyClicks(view->TextEdit(), "Monday at six");
  m_app->Ports().runDestinationDialog = [](CDestinationSelectionModel& model) {
    model.SelectAvailable(0);
    model.Add();
    model.Ok();
    return true;
  };
  view->SelectDestButton()->click();
  ASSERT_EQ(view->RecipientList()->count(), 1);
  EXPECT_EQ(view->RecipientList()->item(0)->text(), "Alice Archer");

  view->Save();
  EXPECT_EQ(view->IdLabel()->text(), "DEM043026081500");
  EXPECT_EQ(view->Doc()->GetText(), CString("Monday at six"));
  ASSERT_EQ(box->OutList()->count(), 1);
  EXPECT_EQ(box->OutList()->item(0)->text().toStdString(),
            std::string("008222445099\tALICE    \t04/30/26\t08:15\tTruck schedu\t   "));

  // The second In/Out Box command opens nothing, also while it is minimised.
  m_frame->Area()->subWindowList().first()->showMinimized();
  m_frame->OpenInOutBox();
  EXPECT_EQ(m_frame->Area()->subWindowList().size(), 2);
}

// Subjects, names and ids come from the host: markup in them shows as it
// stands.
TEST_F(MailWindows, HostTextsShowLiterally) {
  PutMessage(Received("<b>id</b>", "<i>y</i>", "<b>x</b>", kApril30));
  CMailView* view = m_frame->OpenMessage("<b>id</b>");
  ASSERT_NE(view, nullptr);
  for (QLabel* label : {view->IdLabel(), view->SenderLabel()}) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(view->IdLabel()->text(), "<b>id</b>");
  EXPECT_TRUE(view->SenderLabel()->text().startsWith("<i>y</i>\n"));
  EXPECT_EQ(view->SubjectEdit()->text(), "<b>x</b>");
  // Received and unread: read-only and no recipients to choose.
  EXPECT_TRUE(view->TextEdit()->isReadOnly());
  EXPECT_FALSE(view->SelectDestButton()->isEnabled());
}

// The box: View Message follows the list the focus entered; a double click
// opens the message in a window of its own.
TEST_F(MailWindows, BoxViewsTheFocusedListsMessage) {
  PutMessage(Received("A1", "HOST", "hello", kApril30));
  m_frame->show();
  m_frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
  m_frame->OpenInOutBox();
  CBoxView* box = m_frame->FirstBoxView();
  ASSERT_EQ(box->InList()->count(), 1);
  box->OutList()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(box->OutList()->hasFocus());
  EXPECT_FALSE(box->ViewButton()->isEnabled());
  box->InList()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(box->ViewButton()->isEnabled());
  box->InList()->setCurrentRow(0);
  box->ViewMessage();
  CMailView* view = m_frame->ActiveMailView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Doc()->GetId(), CString("A1"));
}

// At 70 characters the line takes only Enter, Backspace and the full stop.
TEST_F(MailWindows, TextLineStopsAtSeventyCharacters) {
  CMailView* view = m_frame->NewMessage();
  CMailEdit* edit = view->TextEdit();
  QTest::keyClicks(edit, QString(75, 'a'));
  EXPECT_EQ(edit->toPlainText().size(), 70);
  QTest::keyClicks(edit, ".");
  EXPECT_EQ(edit->toPlainText().size(), 71);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "b");
  EXPECT_EQ(view->Doc()->GetText(), CString(std::string(70, 'a') + ".\r\nb"));
}

TEST_F(MailWindows, PrintsToPdf) {
  CMailView* view = m_frame->NewMessage();
  const QString pdf = m_dir.path() + "/message.pdf";
  EXPECT_EQ(view->Print({pdf, false}), 0);  // no text: no page
  QTest::keyClicks(view->TextEdit(), "Hello");
  EXPECT_EQ(view->Print({pdf, false}), 1);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The recipient dialog: ADD moves the selected entry right, OK gives the
// chosen ids.
TEST_F(MailWindows, RecipientDialogAddsAndAccepts) {
  PutIds({{"ALICE", "Alice Archer"}, {"BOB", "Bob Baker"}});
  CDestinationSelectionModel model;
  model.Load();
  model.Init("");
  CDestinationSelectionDlg dlg(model);
  auto* add = dlg.findChild<QPushButton*>("id1018");
  EXPECT_FALSE(add->isEnabled());
  dlg.AvailableList()->setCurrentRow(1);
  EXPECT_TRUE(add->isEnabled());
  add->click();
  ASSERT_EQ(dlg.ChosenList()->count(), 1);
  EXPECT_EQ(dlg.ChosenList()->item(0)->text(), "Bob Baker");
  EXPECT_EQ(dlg.AvailableList()->count(), 1);
  dlg.accept();
  EXPECT_EQ(model.Destinations(), CIdDB::PadId("BOB"));
}

}  // namespace
