// Shows a line-list view with quantity cells beside the tree-list control, to
// look at them as a user would (not a test).
#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include "testview.h"
#include "treelistctrl.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.resize(1100, 500);
  CTestDoc doc(40);
  // The quantities run from 0 to 6 and start again, so row 9 shows 2.
  for (int i = 0; i < 40; ++i) doc.quantities[i] = i % 7;
  CTestView view(&doc, Layout({1, 2, 3, 4}));
  // The view is a local declared after w, so it is destroyed first and leaves its parent before w
  // would delete its children.
  view.setParent(&w);
  view.setGeometry(0, 0, 480, 500);
  view.OnInitialUpdate();
  view.show();
  view.SelectRow(3);
  CTreeListCtrl tree;
  tree.Create(0x07 | 0x1000, QRect(490, 0, 600, 500), &w, 630);
  tree.InsertColumn(0, "Cust/Inv", 0, 150);
  tree.InsertColumn(1, "Due Date", 0, 75);
  tree.InsertColumn(2, "Details", 0, 300);
  // The columns before this one take 150 + 75 + 300 = 525 of the 600 pixels; this one gets no
  // fixed width.
  tree.InsertColumn(3, "Payments", 0, -1);
  tree.SetExtendedStyle(0, 0x70000);
  for (int c = 0; c < 6; ++c) {
    HTREEITEM root = tree.InsertItem(CString::Formatted("%06d", 1000 + c));
    tree.SetItem(root, 2, "Cash $20.00, Check #1234 $100.00");
    tree.SetItem(root, 3, "$120.00");
    for (int i = 0; i < 2; ++i) {
      // Invoice numbers stay unique across roots: root 2 gets INV00020 and INV00021.
      HTREEITEM inv = tree.InsertItem(CString::Formatted("INV%05d", c * 10 + i), root);
      tree.SetItem(inv, 1, "12/01/26");
      tree.SetItem(inv, 2, "Shipped 11/20/26");
      tree.SetItem(inv, 3, "$60.00");
    }
    tree.Expand(root, treelist::Expand::Expand);
  }
  w.show();
  return app.exec();
}
