// The system parameters page and its dialogs offscreen: what only the views
// do (which control shows what, that a typed value and a click reach the
// model, Apply's state, OK, Cancel and a refused total), with the real
// dialogs played from a timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "configdlg.h"
#include "mainpage.h"
#include "msgbox.h"
#include "paramdlgs.h"
#include "scratchtest.h"
#include "settings.h"
#include "suitepassword.h"
#include "testapp.h"
#include "valuehelpers.h"

namespace {

const CString kProfile = "Profiles\\ID0\\";
const CString kGeneric = kProfile + "Generic";

template <class T>
T* Control(QWidget& parent, int id) {
  T* w = parent.findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// Plays the modal dialogs that open: each step gets the next one, once it
// is the active modal widget.
class DialogPlayer {
 public:
  using Step = std::function<void(QWidget& dialog)>;
  explicit DialogPlayer(std::deque<Step> steps) : m_steps(std::move(steps)) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == m_last || m_steps.empty()) return;
      m_last = w;
      Step step = std::move(m_steps.front());
      m_steps.pop_front();
      m_titles.push_back(w->windowTitle());
      step(*w);
    });
    m_timer.start();
  }
  const QStringList& Titles() const { return m_titles; }
  bool Done() const { return m_steps.empty(); }

  static Step Type(std::initializer_list<std::pair<int, const char*>> texts, int button = 1) {
    std::vector<std::pair<int, const char*>> t(texts);
    return [t, button](QWidget& d) {
      for (const auto& [id, text] : t) Control<QLineEdit>(d, id)->setText(QString::fromLatin1(text));
      if (button == 1002) {  // the password entry's OK is its default button
        QTest::keyClick(Control<QLineEdit>(d, 1002), Qt::Key_Return);
        return;
      }
      Control<QPushButton>(d, button)->click();
    };
  }
  static Step Click(int id, int button = 1) {
    return [id, button](QWidget& d) {
      Control<QRadioButton>(d, id)->click();
      Control<QPushButton>(d, button)->click();
    };
  }

 private:
  QTimer m_timer;
  std::deque<Step> m_steps;
  // A guarded pointer: the next dialog may take the address of one gone.
  QPointer<QWidget> m_last;
  QStringList m_titles;
};

class Page : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    ScratchTest::SetUp();
    settings::WriteProfileString(kGeneric, "CompanyName", "Lakeshore");
    settings::WriteProfileString(kGeneric, "LaptopId", "LAP01");
    settings::WriteProfileInt(kGeneric, "MinOrderTotal", 50);
    settings::WriteProfileString("Security", "AccessCode", suitepassword::Hash("OPENSESAME"));
  }
  // The libraries' side: this profile, the level, the host's control; the
  // dialogs are the real ones.
  MainPagePorts Ports(bool host = false) {
    MainPagePorts p;
    p.currentProfile = [] { return kProfile; };
    p.costLevel = [] { return 0; };
    p.hostControlsState = [host] { return host; };
    p.manageProfiles = [this] { ++m_managed; };
    return p;
  }
  static CString StoredStatus() {
    CString s = settings::GetProfileString("Generic", "Status", "<none>");
    if (s != "<none>") UnscrambleText(s);
    return s;
  }
  CString m_profile = kProfile;
  int m_managed = 0;
};

}  // namespace

// The page shows the stored values and the texts; a typed company enables
// Apply, which writes it; the contact alone leaves Apply off, yet OK writes
// it and closes.
TEST_F(Page, ShowsTheValuesAndAppliesWhatIsTyped) {
  CConfigDlg sheet(ParseConfigCommandLine("SYSTEMPARAMS"), m_profile, Ports());
  sheet.show();
  EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.MainPage());
  auto* apply = Control<QPushButton>(sheet, CConfigDlg::kIdApply);
  EXPECT_EQ(Control<QLineEdit>(sheet, CMainPage::kIdCompanyName)->text(), "Lakeshore");
  EXPECT_EQ(Control<QLineEdit>(sheet, CMainPage::kIdLaptopId)->maxLength(), 7);
  EXPECT_EQ(Control<QLineEdit>(sheet, CMainPage::kIdMinOrderTotal)->text(), "50");
  EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdProfileText)->text(), "For Profile ID: Profiles\\ID0\\");
  EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdStateText)->text(), "Customer - State changes allowed.");
  EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdPasswordText)->text(), "Disabled");
  EXPECT_TRUE(Control<QPushButton>(sheet, CMainPage::kIdChangeState)->isEnabled());
  EXPECT_FALSE(apply->isEnabled());

  QTest::keyClicks(Control<QLineEdit>(sheet, CMainPage::kIdCompanyName), " Foods");
  EXPECT_TRUE(apply->isEnabled());
  apply->click();
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(settings::GetProfileString(kGeneric, "CompanyName"), "Lakeshore Foods");

  QTest::keyClicks(Control<QLineEdit>(sheet, CMainPage::kIdContactName), "Pat Doyle");
  EXPECT_FALSE(apply->isEnabled());
  Control<QPushButton>(sheet, CMainPage::kIdManageProfiles)->click();
  EXPECT_EQ(m_managed, 1);
  Control<QPushButton>(sheet, CConfigDlg::kIdOk)->click();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(settings::GetProfileString(kGeneric, "ContactName"), "Pat Doyle");
}

// Change Password and Change State through the real dialogs (the access
// code typed in lower case) show their marks; Cancel then writes neither.
// The same changes and OK write both, the password as its hash.
TEST_F(Page, CancelAfterBothChangesWritesNeitherAndOkWritesBoth) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const QByteArray before = SettingsText();
    CConfigDlg sheet(ParseConfigCommandLine("SYSTEMPARAMS"), m_profile, Ports());
    sheet.show();
    DialogPlayer player({
        DialogPlayer::Type(
            {{CChangePasswordDlg::kIdNewPassword, "Secret1"}, {CChangePasswordDlg::kIdConfirmPassword, "Secret1"}}),
        DialogPlayer::Type({{1002, "opensesame"}}, 1002),
        DialogPlayer::Click(CStateSelDlg::ButtonId(1)),
    });
    Control<QPushButton>(sheet, CMainPage::kIdChangePassword)->click();
    EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdPasswordText)->text(), "Disabled - Modified but not yet saved.");
    Control<QPushButton>(sheet, CMainPage::kIdChangeState)->click();
    EXPECT_TRUE(player.Done());
    EXPECT_EQ(player.Titles(), (QStringList{"Change Password", "Enter Password", "Select Cost Level"}));
    EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdStateText)->text(), "Sales - State changes allowed.");
    EXPECT_TRUE(Control<QPushButton>(sheet, CConfigDlg::kIdApply)->isEnabled());
    Control<QPushButton>(sheet, ok ? CConfigDlg::kIdOk : CConfigDlg::kIdCancel)->click();
    if (!ok) {
      EXPECT_EQ(sheet.result(), QDialog::Rejected);
      EXPECT_EQ(SettingsText(), before);
    } else {
      EXPECT_EQ(sheet.result(), QDialog::Accepted);
      EXPECT_EQ(StoredStatus(), "SALESREP");
      EXPECT_EQ(suitepassword::Check("Secret1", suitepassword::Stored()), suitepassword::Match::Yes);
    }
  }
}

// With the host in control the state cannot be changed: the text says so
// and the button is off.
TEST_F(Page, HostControlledStateDisablesChangeState) {
  CConfigDlg sheet(ParseConfigCommandLine("SYSTEMPARAMS"), m_profile, Ports(true));
  sheet.show();
  EXPECT_EQ(Control<QLabel>(sheet, CMainPage::kIdStateText)->text(),
            "Customer - Controlled from main system.  State changes not allowed.");
  EXPECT_FALSE(Control<QPushButton>(sheet, CMainPage::kIdChangeState)->isEnabled());
}

// OK from the display page with a total that is no number: the message, the
// sheet stays open on the system parameters page, nothing of it is written.
TEST_F(Page, TotalThatIsNoNumberKeepsTheSheetOpenOnThePage) {
  CConfigDlg sheet(ParseConfigCommandLine("SYSTEMPARAMS"), m_profile, Ports());
  sheet.show();
  auto* total = Control<QLineEdit>(sheet, CMainPage::kIdMinOrderTotal);
  total->selectAll();
  QTest::keyClicks(total, "fifty");
  QTest::keyClicks(Control<QLineEdit>(sheet, CMainPage::kIdCompanyName), " Foods");
  sheet.Tabs()->setCurrentIndex(1);
  msgbox::Script script;
  Control<QPushButton>(sheet, CConfigDlg::kIdOk)->click();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Please enter an integer.");
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.MainPage());
  EXPECT_EQ(settings::GetProfileString(kGeneric, "CompanyName"), "Lakeshore");
  EXPECT_EQ(settings::GetProfileInt(kGeneric, "MinOrderTotal", 0), 50);
}

// The new password's dialog: entries that differ are refused and it stays
// open; equal ones close it with the password.
TEST(ParamDialogs, ChangePasswordStaysOpenUntilTheEntriesMatch) {
  testsupport::EnsureApp();
  CChangePasswordDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Change Password");
  auto* password = Control<QLineEdit>(dlg, CChangePasswordDlg::kIdNewPassword);
  auto* confirmation = Control<QLineEdit>(dlg, CChangePasswordDlg::kIdConfirmPassword);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(confirmation->echoMode(), QLineEdit::Password);
  password->setText("abc");
  confirmation->setText("abd");
  msgbox::Script script;
  Control<QPushButton>(dlg, CChangePasswordDlg::kIdOk)->click();
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_TRUE(dlg.isVisible());
  confirmation->setText("abc");
  Control<QPushButton>(dlg, CChangePasswordDlg::kIdOk)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Model().Password(), "abc");
}

// The level dialog opens with the level's button pressed (level 0's for
// any other) and takes the clicked one.
TEST(ParamDialogs, StateSelectionPressesTheLevelAndTakesTheClick) {
  testsupport::EnsureApp();
  const struct { int level, pressed; } cases[] = {{0, 1007}, {1, 1006}, {2, 1005}, {3, 1008}, {9, 1007}};
  for (const auto& c : cases) {
    CStateSelDlg dlg(c.level);
    dlg.show();
    for (int id : {1005, 1006, 1007, 1008})
      EXPECT_EQ(Control<QRadioButton>(dlg, id)->isChecked(), id == c.pressed) << c.level << " " << id;
  }
  CStateSelDlg dlg(2);
  dlg.show();
  EXPECT_EQ(Control<QRadioButton>(dlg, 1008)->text(), "Cost Level 3 - Invoice Cost");
  Control<QRadioButton>(dlg, 1008)->click();
  EXPECT_EQ(dlg.Model().Selection(), 3);
}
