// The item dialogs' Qt views: thin windows over the models of itemsearch.h,
// iteminfo.h, itemnotes.h, itemhist.h and itemcusthist.h. Each control's
// object name is "id<number>" after its control id.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "itemcusthist.h"
#include "itemhist.h"
#include "iteminfo.h"
#include "itemnotes.h"
#include "itemsearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

// The widget a window handle stands for, when it is a live widget.
QWidget* LiveWidget(void* handle);

// Holds the controls by id.
class CIdDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;
  QWidget* Control(int id) const;

 protected:
  template <class W>
  W* Add(int id, W* w) {
    m_controls[id] = w;
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
  }
  // Centres the dialog over its owner's window (else leaves it where the
  // window system puts it).
  void CentreOverOwner();

 private:
  std::map<int, QWidget*> m_controls;
};

// "Unit Selection": a button per unit of the item (1266, 1267, 1268).
class CUnitSel : public CIdDialog {
  Q_OBJECT
 public:
  CUnitSel(const CItem& item, QWidget* parent);
  const CString& Selected() const { return m_selected; }
  // The chooser the models take: runs the dialog over the parent.
  static vitrel::UnitChooser Chooser(QWidget* parent);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CString m_selected;
};

// The find pop-up: "Find Item:" and edit 111, without caption.
class CFindItemDlg : public CIdDialog {
  Q_OBJECT
 public:
  static constexpr int kIdText = 111;
  // host: the window the search runs over (its handle, for the questions).
  CFindItemDlg(void* host, QWidget* parent);
  const CFindItemModel& Model() const { return m_model; }
  void done(int r) override;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Enter();

  CFindItemModel m_model;
  QLineEdit* m_text = nullptr;
  bool m_choosing = false;
  bool m_closing = false;
};

class CItemInfoDlg : public CIdDialog {
  Q_OBJECT
 public:
  // The column ids: date 1212, cost 1215, cube 1218, pack 1221, stock 1224
  // and 1227, suffix 1230, size unit 1233, caption 1236, weight 1245; each
  // plus the column (0 to 2).
  CItemInfoDlg(const CString& itemNo, const CString& categoryText, QWidget* parent, void* host, int costLevel);
  CItemInfoModel& Model() { return m_model; }

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Refresh();
  void UpdateButtons();
  void Step(int direction);
  void AddFromList(int listId);

  CItemInfoModel m_model;
  QComboBox* m_subs = nullptr;
  QComboBox* m_sugs = nullptr;
  QTextBrowser* m_notes = nullptr;
};

class CItemNotesDlg : public CIdDialog {
  Q_OBJECT
 public:
  static constexpr int kIdHeading = 1034;
  static constexpr int kIdNotes = 1033;
  CItemNotesDlg(const CString& itemNo, QWidget* parent);
  const CItemNotesModel& Model() const { return m_model; }

 private:
  CItemNotesModel m_model;
};

class COrderHistDlg : public CIdDialog {
  Q_OBJECT
 public:
  static constexpr int kIdList = 282, kIdCustomer = 284, kIdAddress = 236, kIdView = 1272;
  COrderHistDlg(const CString& customer, QWidget* parent);
  COrderHistModel& Model() { return m_model; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ViewOrder();
  COrderHistModel m_model;
  QTreeWidget* m_list = nullptr;
};

class CItemHistDlg : public CIdDialog {
  Q_OBJECT
 public:
  static constexpr int kIdList = 299, kIdItem = 111, kIdCustomer = 297, kIdAddress = 236;
  static constexpr int kIdCostHeading = 1260, kIdMarginHeading = 457;
  CItemHistDlg(const CString& customer, const CString& item, QWidget* parent, int costLevel);
  const CItemHistModel& Model() const { return m_model; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CItemHistModel m_model;
};

class CItemCustHist : public CIdDialog {
  Q_OBJECT
 public:
  static constexpr int kIdHeading = 111, kIdList = 641;
  CItemCustHist(const CString& itemNo, QWidget* parent, int costLevel);
  const CItemCustHistModel& Model() const { return m_model; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CItemCustHistModel m_model;
};
