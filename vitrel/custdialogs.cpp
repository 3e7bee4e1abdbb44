// The customer dialogs' Qt windows behind the rules (InstallQtCustomerUi).
#include <QApplication>
#include <QFileDialog>
#include <QWidget>
#include <stdexcept>

#include "custinfodlg.h"
#include "custnotesdlg.h"
#include "custseldlg.h"
#include "custui.h"
#include "itemdialogs.h"
#include "price.h"
#include "qtdialogs.h"
#include "quotecustdlg.h"
#include "vitrel.h"

namespace {

// The cast is unchecked, so `parent` must have been a QWidget pointer when it became void*; null
// gives a dialog without a parent. The throw comes while the constructor arguments are evaluated,
// before any dialog exists.
QWidget* Widget(void* parent) {
  if (!qApp) throw std::runtime_error("no application");
  return static_cast<QWidget*>(parent);
}

// A dialog closed by its window's close box or Escape ends with Cancel.
int Result(int exec) { return exec == QDialog::Rejected ? VITREL_IDCANCEL : exec; }

// Each dialog lives on the stack for one modal run. Those given *this can open further dialogs
// through the same interface.
class CQtCustomerUi : public vitrel::CCustomerUi {
 public:
  int SelectCustomer(const vitrel::CustSelectArgs& args, void* parent, CString& chosen) override {
    CGetCustDlg dlg(args, *this, Widget(parent));
    const int r = Result(dlg.Run());
    // `chosen` keeps the caller's value unless the dialog ended with OK.
    if (r == VITREL_IDOK) chosen = dlg.Model().Chosen();
    return r;
  }
  int CustomerInfo(const CString& customer, void* parent, bool* scheduleChanged) override {
    CCustInfoDlg dlg(customer, *this, Widget(parent));
    const int r = Result(dlg.exec());
    // Reported whatever the result, so a schedule changed before a Cancel still reaches the
    // caller. A null pointer means the caller doesn't want to know.
    if (scheduleChanged) *scheduleChanged = dlg.Model().ScheduleChanged();
    return r;
  }
  int CustomerNotes(const CString& customer, void* parent) override {
    CCustNotesDlg dlg(customer, *this, Widget(parent));
    return Result(dlg.exec());
  }
  int NotesList(void* parent) override {
    CNotesListDlg dlg(*this, Widget(parent));
    return Result(dlg.Run());
  }
  int VisitSchedule(const CString& customer, void* parent) override {
    CCustSched dlg(customer, Widget(parent));
    return Result(dlg.exec());
  }
  int AddQuoteCustomer(void* parent) override {
    CCustAddDlg dlg(Widget(parent));
    return Result(dlg.exec());
  }
  bool HasOrderHistory() const override { return true; }
  int OrderHistory(const CString& customer, void* parent) override {
    return vitrel::ItemDialogs().OrderHist(customer, parent);
  }
  void Calculator(void* parent) override {
    // The calculator starts at 0 and its final value is dropped here.
    double value = 0.0;
    DisplayCalculator(&value, Widget(parent));
  }
  CString AskSaveFile(void* parent, const CString& defaultName) override {
    QFileDialog dlg(Widget(parent));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "notes" comes back as "notes.txt".
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")});
    dlg.selectFile(defaultName.ToQString());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    // The path is returned in the byte encoding Qt uses for file names on the platform, ready for
    // byte-based file calls; an empty string means nothing was chosen.
    return CString(QFile::encodeName(dlg.selectedFiles().first()).toStdString());
  }
  void Beep() override { QApplication::beep(); }
};

}  // namespace

void InstallQtCustomerUi() {
  // The installed pointer must outlive this call, hence the static object. Calling again installs
  // the same one.
  static CQtCustomerUi ui;
  vitrel::InstallCustomerUi(&ui);
}
