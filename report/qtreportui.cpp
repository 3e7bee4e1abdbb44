// The Qt views behind the library's dialog models.
#include <QApplication>

#include "qtmsgbox.h"
#include "reportdlgs.h"

namespace {

QWidget* ParentOf(void* window) { return static_cast<QWidget*>(window); }

class QtReportUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel& model, void* parent) override {
    if (!qApp) return kDialogCancel;
    CRptSelDlg dialog(model, ParentOf(parent));
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  }
  int RunTitle(CRptTitleModel& model, void* parent) override {
    if (!qApp) return kDialogCancel;
    CRptTitleDlg dialog(model, ParentOf(parent));
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  }
  int RunCustomer(CSelCustModel& model, void* parent) override {
    if (!qApp || !model.Load()) return kDialogCancel;
    CSelCustDlg dialog(model, ParentOf(parent));
    const int result = dialog.exec();
    return result == QDialog::Rejected ? kDialogCancel : result;
  }
  int RunDateRange(CDateRangeModel& model) override {
    if (!qApp) return kDialogCancel;
    CDateRangeSelect dialog(model);
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  }
};

}  // namespace

void InstallQtReportUi() {
  static QtReportUi ui;
  msgbox::UseQtMessageBoxes();
  SetReportUi(&ui);
}
