// The order program's guide, small, summary, outs and payment dialogs: thin
// Qt views over their models (guidemodels.h, smalldlgmodels.h,
// summarymodels.h, outpaymodels.h). Every rule lives in the model; a view
// shows the model's state and hands each event to it.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "guidemodels.h"
#include "outpaymodels.h"
#include "smalldlgmodels.h"
#include "summarymodels.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class CTreeListCtrl;

class CGuideSelDlg : public QDialog {
  Q_OBJECT
 public:
  CGuideSelDlg(const CString& customer, const CString& franchise, const CString& chain, const CString& currentGuide,
               int currentType, int currentSort, QWidget* parent = nullptr);
  CGuideSelModel& Model() { return m_model; }
  QTreeWidget* List() const { return m_list; }
  QComboBox* Sort() const { return m_sort; }
  QPushButton* DeleteButton() const { return m_delete; }
  void UseGuide();
  void DeleteGuide();

 private:
  void Refresh();
  CGuideSelModel m_model;
  QTreeWidget* m_list;
  QComboBox* m_sort;
  QPushButton* m_delete;
};

class CGuideSaveDlg : public QDialog {
  Q_OBJECT
 public:
  CGuideSaveDlg(std::vector<CLineItem*> lines, const GuideOwner& owner, QWidget* parent = nullptr);
  CGuideSaveModel& Model() { return m_model; }
  QRadioButton* ScopeButton(int scope) const { return m_scopes[scope]; }
  QRadioButton* ReplaceButton() const { return m_replace; }
  QLineEdit* Description() const { return m_description; }
  QTreeWidget* List() const { return m_list; }
  void SaveGuide();

 private:
  void Refresh();
  CGuideSaveModel m_model;
  QRadioButton* m_replace;
  QRadioButton* m_create;
  QRadioButton* m_scopes[4];
  QTreeWidget* m_list;
  QLineEdit* m_description;
};

class CGuideSortDlg : public QDialog {
  Q_OBJECT
 public:
  CGuideSortDlg(std::vector<CLineItem*> lines, QWidget* parent = nullptr);
  // After exec: the lines in the order arranged (OK) or as handed in.
  std::vector<CLineItem*> Lines() const { return m_model.Result(result() == QDialog::Accepted); }
  QTreeWidget* List() const { return m_list; }
  // The list's order taken into the model (a drag ended).
  void TakeListOrder();

 private:
  CGuideSortModel m_model;
  QTreeWidget* m_list;
};

class CLineComments : public QDialog {
  Q_OBJECT
 public:
  CLineComments(const CString& comment, int kind, QWidget* parent = nullptr);
  CString Comment() const { return m_model.Comment(); }
  int Kind() const { return m_model.Kind(); }
  QLineEdit* Edit() const { return m_edit; }
  QRadioButton* KindButton(int kind) const;

 private:
  CLineCommentsModel m_model;
  QLineEdit* m_edit;
  QRadioButton* m_all;
  QRadioButton* m_invoice;
  QRadioButton* m_pick;
};

class CInvItemDlg : public QDialog {
  Q_OBJECT
 public:
  CInvItemDlg(CLineItem& line, const CItem& item, QWidget* parent = nullptr);
  QPushButton* UnitButton(int i) const { return m_units[i]; }
  QLabel* NewUnit() const { return m_newUnit; }
  void Answer(int code);

 private:
  CInvItemModel m_model;
  QPushButton* m_units[3];
  QLabel* m_newUnit;
};

class CMailSelDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CMailSelDlg(QWidget* parent = nullptr);
  // IDCANCEL at once (after the message) when nothing is listed.
  int exec() override;
  const std::vector<CString>& Result() const { return m_model.Result(); }
  QTreeWidget* List() const { return m_list; }
  void XmitAll();
  void XmitSelected();

 private:
  CMailSelModel m_model;
  QTreeWidget* m_list;
};

class COpenOrderListDlg : public QDialog {
  Q_OBJECT
 public:
  explicit COpenOrderListDlg(QWidget* parent = nullptr);
  int OrderNumber() const { return m_model.OrderNumber(); }
  QTreeWidget* List() const { return m_list; }
  void ViewOrder();

 private:
  COpenOrderListModel m_model;
  QTreeWidget* m_list;
};

class CDailySummaryDlg : public QDialog {
  Q_OBJECT
 public:
  // The cost level is the Price library's unless given.
  explicit CDailySummaryDlg(QWidget* parent = nullptr, int costLevel = -1);
  CDailySummaryModel& Model() { return m_model; }
  QTreeWidget* Orders() const { return m_orders; }
  QTreeWidget* Totals() const { return m_totals; }
  QLabel* Count() const { return m_count; }
  QDateEdit* Date() const { return m_date; }

 private:
  void Refill();
  void ShowRows();
  CDailySummaryModel m_model;
  QDateEdit* m_date;
  QLabel* m_count;
  QTreeWidget* m_orders;
  QTreeWidget* m_totals;
};

class CCommMatrixDlg : public QDialog {
  Q_OBJECT
 public:
  CCommMatrixDlg(double merchandise, double salesmanCost, double officeCost, double orderSize,
                 QWidget* parent = nullptr);
  explicit CCommMatrixDlg(const CommissionMatrix& matrix, QWidget* parent = nullptr);
  QLabel* Cell(int b, int c) const { return m_cells[b + 3 * c]; }
  QLabel* Text() const { return m_text; }

 private:
  void Build();
  CCommMatrixModel m_model;
  QLabel* m_text = nullptr;
  QLabel* m_cells[9] = {};
};

class COutSubListDlg : public QDialog {
  Q_OBJECT
 public:
  explicit COutSubListDlg(QWidget* parent = nullptr);
  COutSubListModel& Model() { return m_model; }
  QTreeWidget* List() const { return m_list; }
  QLabel* Info() const { return m_info; }
  void RangeChanged();

 private:
  void ShowRows();
  COutSubListModel m_model;
  QDateEdit* m_from;
  QDateEdit* m_to;
  QTreeWidget* m_list;
  QLabel* m_info;
};

class CPaymentViewDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPaymentViewDlg(QWidget* parent = nullptr);
  CPaymentViewModel& Model() { return m_model; }
  CTreeListCtrl* Tree() const { return m_tree; }
  void RangeChanged();
  // The payment listing of the range through the Report library.
  void PrintReport();

 private:
  void ShowTree();
  CPaymentViewModel m_model;
  QDateEdit* m_from;
  QDateEdit* m_to;
  CTreeListCtrl* m_tree;
};

struct COrderPorts;
// Points the order document's guide ports at these dialogs: the guide
// selection for a new order, the guide save over the document's rows.
void UseOrderGuideDialogs(COrderPorts& ports);
// Every port of the document that these dialogs serve: the guide ports
// above, the unit of an invalid guide row, the guide sort, the commission
// matrix after a save, the saving popup, and the main window that the
// report selection opens over.
void UseOrderDialogs(COrderPorts& ports);
