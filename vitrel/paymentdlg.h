// The payment posting dialog and its invoice list: thin Qt views over
// CCustCollectEditModel and CArInvoiceList.
#pragma once

#include <QDialog>
#include <map>

#include "paymentmodel.h"
#include "styledlist.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The customer's open invoices, with the "Pay?" cells that a click toggles.
class CArListCtrl : public CListCtrlStyled {
  Q_OBJECT
 public:
  CArListCtrl(CArInvoiceList& invoices, QWidget* parent);

  // Rebuilds the rows from the invoices.
  void LoadRows();
  // A non-zero state makes a click in the column toggle the cell.
  void SetColumnState(int column, int state);
  void PayFromBracket(int k);

 signals:
  // The ticks changed.
  void TicksChanged();

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Clicked(QTreeWidgetItem* item, int column);
  void ShowTicks();

  CArInvoiceList& m_invoices;
  std::map<int, int> m_columnStates;
};

class CCustCollectEditDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId {
    kIdSave = 1,
    kIdCancel = 2,
    kIdNameBlock = 236,
    kIdAddressBlock = 460,
    kIdSelectCust = 1050,
    kIdDate = 1051,
    kIdCash = 1054,
    kIdCheckAmount = 1055,
    kIdCheckNumber = 1056,
    kIdList = 1057,
    kIdTotalPayment = 1058,
    kIdAllocation = 1059,
    kIdPayAll = 1063,  // then 1064 to 1067, the age buttons
  };

  // Each control's object name is "id<number>" after its control id.
  CCustCollectEditDlg(const CString& customer, QWidget* parent);

  CCustCollectEditModel& Model() { return m_model; }
  QWidget* Control(int id) const;
  CArListCtrl* List() const { return m_list; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeFields();
  void ShowFields();

  CCustCollectEditModel m_model;
  CArListCtrl* m_list = nullptr;
  QDateEdit* m_date = nullptr;
  QLineEdit* m_checkNumber = nullptr;
  QLineEdit* m_checkAmount = nullptr;
  QLineEdit* m_cash = nullptr;
  QLineEdit* m_allocation = nullptr;
  QLineEdit* m_total = nullptr;
  std::map<int, QWidget*> m_controls;
};
