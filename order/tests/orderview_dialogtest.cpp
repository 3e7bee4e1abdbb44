// The order view with the dialogs library's dialogs installed: Add Comment
// opens the real line comment dialog over the selected line, offscreen.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "orderdialogs.h"
#include "orderfixture.h"
#include "orderview.h"
#include "testapp.h"
#include "viewdialogs.h"

using namespace orderfixture;

namespace {

class OrderViewDialogTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    testsupport::EnsureApp();
    msgbox::SetHandler(msgbox::AnswerOnStderr);
    COrderViewPorts ports = COrderViewPorts::Defaults();
    ports.priceCodes = [] { return std::vector<CString>{}; };
    m_view = std::make_unique<COrderView>(m_doc.get(), ports);
    m_doc->Ports().updateAllViews = [this](DocHint hint, int arg) { m_view->OnUpdate(hint, arg); };
    m_view->resize(1000, 500);
    m_view->show();
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    m_view.reset();
    msgbox::SetHandler({});
    OrderTest::TearDown();
  }

  std::unique_ptr<COrderView> m_view;
};

}  // namespace

// The dialog opens with the line's comment and kind; what is typed and the
// kind clicked reach the line on OK.
TEST_F(OrderViewDialogTest, AddCommentOpensTheLineCommentDialog) {
  OpenNew();
  const int a = Add(scenario::kPlain);
  m_doc->SetLineComment(a, "OLD", 0);
  m_view->OnUpdate(DocHint::RowsRebuilt, 0);
  m_view->SelectRow(a);
  ASSERT_FALSE(m_view->IsCommandEnabled(kCmdAddComment));
  UseOrderViewDialogs(*m_view);
  ASSERT_TRUE(m_view->IsCommandEnabled(kCmdAddComment));

  CString opened;
  bool allChecked = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CLineComments*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = CString::FromQString(dialog->Edit()->text());
    allChecked = dialog->KindButton(0)->isChecked();
    dialog->Edit()->selectAll();
    QTest::keyClicks(dialog->Edit(), "CALL FIRST");
    dialog->KindButton(2)->click();
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    box->button(QDialogButtonBox::Ok)->click();
    if (dialog->isVisible()) dialog->reject();  // never leave the test waiting
  });
  ASSERT_TRUE(m_view->OnCommand(kCmdAddComment));
  EXPECT_EQ(opened, "OLD");
  EXPECT_TRUE(allChecked);
  CLineItem line;
  ASSERT_TRUE(m_doc->CopyRow(a, line));
  EXPECT_EQ(line.m_comment, "CALL FIRST");
  EXPECT_EQ(line.m_commentKind, 2);
}
