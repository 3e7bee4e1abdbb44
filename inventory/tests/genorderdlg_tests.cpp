/*
 * Builds the order review dialog over a real document in which one row stands below its par level,
 * then checks the full list, the below-par filter and the controls that go with it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "genorderdlg.h"
#include "inventoryfixture.h"
#include "msgbox.h"

using namespace invfixture;

TEST_F(InventoryTest, ReviewDialogListsRowsAndSwitchesModes) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name};
  QApplication app(argc, argv);
  msgbox::Script answers;
  Open();
  m_doc->OnParLevels();
  // OnParLevels toggles what the setter writes: 10 becomes the par level while the mode is on, 7
  // the count once it is off, so the filtered row orders 10 - 7 = 3.
  m_doc->SetLineQuantity(RowOf(scenario::kPlain), 10);
  m_doc->OnParLevels();
  m_doc->SetLineQuantity(RowOf(scenario::kPlain), 7);
  CGenOrderModel model(*m_doc);
  model.Init();
  inventory::CGenOrderDlg dlg(model, nullptr);
  auto* list = qobject_cast<QTreeWidget*>(dlg.Control(inventory::CGenOrderDlg::kIdList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItemCount(), m_doc->RowCount());
  EXPECT_EQ(list->columnCount(), 7);
  EXPECT_EQ(list->headerItem()->text(4), "ORDER QTY");
  qobject_cast<QRadioButton*>(dlg.Control(inventory::CGenOrderDlg::kIdBelowPar))->setChecked(true);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(4), "3");
  EXPECT_TRUE(dlg.Control(inventory::CGenOrderDlg::kIdCreate)->isEnabled());
  EXPECT_TRUE(
      qobject_cast<QLabel*>(dlg.Control(inventory::CGenOrderDlg::kIdTotal))->text().startsWith("Order Total: $"));
}
