// The windows of the override prices and of the cost manager.
#pragma once

#include <QDialog>

#include "overrideui.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Override Prices": the customer's overrides, edited in place.
class CQuoteList : public QDialog {
  Q_OBJECT

 public:
  CQuoteList(vitrel::COverrideListModel& list, QWidget* parent = nullptr);

  QTableWidget* List() const { return m_table; }
  QLineEdit* TypeEdit() const { return m_type; }
  QLineEdit* AmountEdit() const { return m_amount; }
  int EditRow() const { return m_editRow; }
  void BeginEdit();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void accept() override;
  void reject() override;

 private:
  void Fill();
  void FillRow(int row);
  bool CommitEdit();
  void EndEdit();
  void CopyFrom();

  vitrel::COverrideListModel& m_list;
  QLabel* m_heading;
  QTableWidget* m_table;
  QLineEdit* m_type = nullptr;
  QLineEdit* m_amount = nullptr;
  int m_editRow = -1;
};

// "Copy Price Overrides From ...": another customer whose overrides to copy.
class CopyPricesDlg : public QDialog {
  Q_OBJECT

 public:
  CopyPricesDlg(vitrel::COverrideListModel& list, QWidget* parent = nullptr);
  QTreeWidget* List() const { return m_tree; }
  void accept() override;

 private:
  vitrel::COverrideListModel& m_list;
  QTreeWidget* m_tree;
};

// "Cost Manager": modeless, one per process; Escape hides it, Close ends it.
class CCostManagerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCostManagerDlg(vitrel::CCostManagerModel& manager, QWidget* parent = nullptr);
  void Select(int line);
  QTreeWidget* List() const { return m_tree; }
  QLabel* Total() const { return m_total; }
  bool Cancelled() const { return m_cancelled; }
  void ClearCancelled() { m_cancelled = false; }

 protected:
  void reject() override;

 private:
  // Shows the manager's lines and total (its notice runs it).
  void Show();
  void FillItem(QTreeWidgetItem* item, int line);
  void OnEdited(QTreeWidgetItem* item, int column);
  void OnContextMenu(const QPoint& at);

  vitrel::CCostManagerModel& m_manager;
  QTreeWidget* m_tree;
  QLabel* m_total;
  CChangeNotice::Connection m_shown;
  bool m_cancelled = false;
};
