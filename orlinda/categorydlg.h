// The category dialog ("Category Selection"): letter tabs over a list of
// the categories of the tab shown (description, code, items), OK and
// Cancel. A thin modal view over CCategoryModel, which keeps the choice
// for the next opening. A letter typed in the list moves to its tab; a
// double click on a row is OK.
#pragma once

#include <QDialog>

#include "categorymodel.h"

class QTabBar;
class QTreeWidget;

class CCategoryDlg : public QDialog {
  Q_OBJECT
 public:
  CCategoryDlg(pricebook::CCategoryModel& model, QWidget* parent = nullptr);

  QTabBar* Tabs() const { return m_tabs; }
  QTreeWidget* List() const { return m_list; }

 protected:
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The model's tab and rows, afresh.
  void ShowRows();

  pricebook::CCategoryModel& m_model;
  QTabBar* m_tabs;
  QTreeWidget* m_list;
};
