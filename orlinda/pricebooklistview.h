// The price book's list on the screen: a list view over CPriceBookListBox,
// with a delegate that draws each row's texts where the model's cells put
// them (the display-8 layout's lines at the left, the prices at the right)
// and a heading of the cells' labels above it. The view holds no rule.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "pricebooklist.h"

class CPriceBookListView;

// The list's rows for the view: one per entry, its text the entry's.
class CPriceBookRows : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit CPriceBookRows(pricebook::CPriceBookListBox& list, QObject* parent = nullptr)
      : QAbstractListModel(parent), m_list(list) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The entries changed as a whole.
  void Reset();

 private:
  pricebook::CPriceBookListBox& m_list;
};

// Draws one row: opaque, each text clipped to its cell; a selected row in
// the highlight colours with a frame.
class CPriceBookRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  CPriceBookRowDelegate(pricebook::CPriceBookListBox& list, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), m_list(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  pricebook::CPriceBookListBox& m_list;
};

// The labels of the cells over the list.
class CPriceBookListHeading : public QWidget {
  Q_OBJECT
 public:
  CPriceBookListHeading(pricebook::CPriceBookListBox& list, QListView* view, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  pricebook::CPriceBookListBox& m_list;
  QListView* m_view;
};

// The list with its heading.
class CPriceBookListView : public QWidget {
  Q_OBJECT
 public:
  CPriceBookListView(pricebook::CPriceBookListBox& list, QWidget* parent = nullptr);

  QListView* List() const { return m_view; }
  // Shows the model's entries and selection afresh (after a fill or a new
  // layout).
  void Reload();
  // Selection and double clicks, by row.
  std::function<void(int row)> onSelect;
  std::function<void(int row)> onActivate;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  pricebook::CPriceBookListBox& m_list;
  CPriceBookRows* m_rows;
  QListView* m_view;
  CPriceBookListHeading* m_heading;
};
