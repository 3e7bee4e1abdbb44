// The configuration sheet: "Quintar Configuration", its pages as tabs, and
// OK, Cancel and Apply. Apply is enabled while a page has changes; Apply and
// OK apply every page that was shown (OK then writes the system parameters
// once more and closes); Cancel closes and writes nothing more.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "configapp.h"
#include "mainpagemodel.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class CMainPage;

// One page of the sheet. A page reads what it shows when it is first shown
// (OnFirstShow) and tells the sheet when its changes come or go.
class CConfigPage : public QWidget {
 public:
  explicit CConfigPage(QWidget* parent = nullptr) : QWidget(parent) {}

  virtual QString Title() const = 0;
  virtual bool IsModified() const = 0;
  // Writes the page's values; false when they could not be written (the
  // sheet then stays open).
  virtual bool OnApply() = 0;
  bool WasShown() const { return m_shown; }

  // Set by the sheet: called after each change of the page.
  std::function<void()> onChanged;

 protected:
  virtual void OnFirstShow() = 0;
  void showEvent(QShowEvent* event) override;
  void NotifyChanged() {
    if (onChanged) onChanged();
  }

 private:
  bool m_shown = false;
};

class CConfigDlg : public QDialog {
 public:
  // The control ids of the sheet's buttons.
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdApply = 12321 };

  // The pages in their order, the system parameters page and the display
  // page; the sheet opens on the page the start asks for. profileLocation:
  // the program's profile prefix, which the system parameters page reads
  // its values with (and replaces when the profile changed meanwhile).
  CConfigDlg(const ConfigStart& start, CString& profileLocation, MainPagePorts mainPorts = MainPagePorts::Default(),
             QWidget* parent = nullptr);

  CConfigPage* Page(int index) const { return m_pages[static_cast<size_t>(index)]; }
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  QTabWidget* Tabs() const { return m_tabs; }

  CMainPage* MainPage() const { return m_mainPage; }

  // Applies every page that was shown, then saves the system parameters
  // once more, and closes; stays open on a page that could not be written.
  void accept() override;
  // Applies every page that was shown; false when one could not be written
  // (the first such page is then the current one).
  bool ApplyPages();

 private:
  void AddPage(CConfigPage* page);
  void UpdateApply();

  QTabWidget* m_tabs = nullptr;
  QPushButton* m_apply = nullptr;
  std::vector<CConfigPage*> m_pages;
  CMainPage* m_mainPage = nullptr;
};
