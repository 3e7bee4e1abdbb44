// The windows of the choices before a host session, over their models
// (xmitselmodels.h): "Request Database Updates", "Select Orders To
// Transmit" and "Select Pickups To Transmit".
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "xmitselmodels.h"

class QCheckBox;
class QRadioButton;
class QTreeWidget;

class CReqDBDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CReqDBDlg(QWidget* parent = nullptr);
  // After OK: the choices, the masks and the flags.
  const CReqDBModel& Model() const { return m_model; }

  QCheckBox* TransmitOrders() const { return m_transmit; }
  QCheckBox* RequestOpenOrders() const { return m_openOrders; }
  QRadioButton* Incremental() const { return m_incremental; }
  QRadioButton* NewDatabases() const { return m_newDatabases; }
  void Ok();

 private:
  CReqDBModel m_model;
  QCheckBox* m_transmit;
  QCheckBox* m_openOrders;
  QRadioButton* m_incremental;
  QRadioButton* m_newDatabases;
};

// The order and pickup selections: one list of rows, all selected at the
// start, and the three buttons.
class CRecordSelDlg : public QDialog {
  Q_OBJECT
 public:
  // IDCANCEL at once (after the message) when there is nothing to list.
  int exec() override;
  // After OK: row by row the chosen record's number, else -1.
  const std::vector<int>& Selection() const { return m_model->Selection(); }
  QTreeWidget* List() const { return m_list; }
  void XmitAll();
  void XmitSelected();

 protected:
  CRecordSelDlg(std::unique_ptr<CRecordSelModel> model, const char* title, const QStringList& headings,
                QWidget* parent);
  // A control between the list and the buttons.
  void AddBelowList(QWidget* w);

 private:
  std::unique_ptr<CRecordSelModel> m_model;
  QTreeWidget* m_list;
  class QVBoxLayout* m_layout;
};

class CXmitSelDlg : public CRecordSelDlg {
  Q_OBJECT
 public:
  // writePendingLine: the order document's pending save, finished first.
  explicit CXmitSelDlg(const std::function<bool()>& writePendingLine = {}, QWidget* parent = nullptr);
  QCheckBox* RequestConfirmation() const { return m_confirm; }

 private:
  QCheckBox* m_confirm;
};

class CPickupSelDlg : public CRecordSelDlg {
  Q_OBJECT
 public:
  explicit CPickupSelDlg(QWidget* parent = nullptr);
};
