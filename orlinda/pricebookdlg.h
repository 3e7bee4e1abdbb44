// The price book's window ("Item Selection"): a thin modeless view over
// CPriceBookModel, with its category, find, "Add To?" and progress dialogs.
// When the window first shows, the categories are counted and the word
// search opens (when the ports say so); a double
// click on an entry adds it as Add To Order does. Cancel (Escape) and the
// close box minimise it; Close ends the program. About is in its context
// menu. Each control's object name is
// "id<number>" after its control id (CPriceBookModel::ControlId).
#pragma once

#include <QDialog>
#include <map>

#include "mainwindow.h"
#include "pricebookmodel.h"

class QLabel;
class QPushButton;
class CPriceBookListView;
class CSearchProgress;

class CPriceBookDlg;

// The main window's ports over the dialog: its show commands, bringing it
// forward, and `endProgram` for WM_CLOSE.
pricebook::MainWindowPorts DialogWindowPorts(CPriceBookDlg& dialog, std::function<void()> endProgram);

class CPriceBookDlg : public QDialog {
  Q_OBJECT
 public:
  // host: the handle the display dialogs get as their host (the main
  // window's); may be null.
  CPriceBookDlg(const CString& profileSection, pricebook::PriceBookPorts ports, void* host = nullptr,
                QWidget* parent = nullptr);

  pricebook::CPriceBookModel& Model() { return m_model; }
  QWidget* Control(int id) const;
  CPriceBookListView* ListView() const { return m_listView; }

  // The main window's commands.
  void ShowAs(pricebook::Shown shown);
  void RaiseToTop();
  void BringForward();

  // Shows the model's heading, count and list afresh.
  void ShowAll();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPushButton* AddButton(int id, const QString& text);
  void FitWidth();

  pricebook::CPriceBookModel m_model;
  void* m_host;
  std::map<int, QWidget*> m_controls;
  QLabel* m_label = nullptr;
  QLabel* m_heading = nullptr;
  QLabel* m_count = nullptr;
  CPriceBookListView* m_listView = nullptr;
  CSearchProgress* m_progress = nullptr;
  bool m_opened = false;
};
