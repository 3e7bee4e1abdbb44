// The tree-list control: a tree whose items carry a text in each column
// under a header, drawn by a QTreeView over CTreeListStore. The interface is
// the part of a tree control the suite uses: create, columns, items with
// their column texts, delete, expand, the extended style.
#pragma once

#include <QTreeView>
#include <memory>

#include "treeliststore.h"

class CTreeListModel;

class CTreeListCtrl : public QTreeView {
  Q_OBJECT

 public:
  explicit CTreeListCtrl(QWidget* parent = nullptr);
  ~CTreeListCtrl() override;

  // Creates the control over the rectangle of the parent with the window
  // style bits (buttons, lines, lines at the root, full-row select).
  bool Create(uint32_t style, const QRect& rect, QWidget* parent, int id);
  // A width below 0 makes the column fill the rest of the control. Answers
  // the new column's index or -1.
  int InsertColumn(int column, const CString& heading, int format, int width);
  // Sets the text (and parameter) of an item's cell; column 0 is the tree column.
  bool SetItem(HTREEITEM item, int column, const CString& text);
  HTREEITEM InsertItem(const CString& text, HTREEITEM parent = treelist::kRoot,
                       HTREEITEM after = treelist::kLast, TLPARAM param = 0);
  bool DeleteItem(HTREEITEM item);
  bool DeleteAllItems() { return DeleteItem(treelist::kRoot); }
  bool Expand(HTREEITEM item, treelist::Expand code);
  uint32_t SetExtendedStyle(uint32_t mask, uint32_t style);
  int SetItemHeight(int height);

  CTreeListStore& Store() { return *m_store; }
  const CTreeListStore& Store() const { return *m_store; }
  int Id() const { return m_id; }
  // The row height in use.
  int ItemHeight() const;
  // The row of an item in the display, -1 when it is not reachable.
  int RowOf(HTREEITEM item) const { return m_store->VisibleIndex(item); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void Refresh();
  void ApplyStyle();
  void SyncExpanded();

  std::unique_ptr<CTreeListStore> m_store;
  std::unique_ptr<CTreeListModel> m_model;
  uint32_t m_style = 0;
  int m_id = 0;
};
