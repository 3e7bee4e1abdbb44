// The Qt views behind the library's dialog models.
#include <QApplication>
#include <QFileDialog>

#include "qtmsgbox.h"
#include "reportdlgs.h"

namespace {

// The window must be a QWidget pointer or null, as the cast checks nothing at run time.
QWidget* ParentOf(void* window) { return static_cast<QWidget*>(window); }

// Runs each dialog modally over the caller's model. Widgets need a QApplication; without one the
// dialogs answer as cancelled, the file name is empty and the cursor is left alone.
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
    // A model that fails to load counts as a cancel, before a dialog is built.
    if (!qApp || !model.Load()) return kDialogCancel;
    CSelCustDlg dialog(model, ParentOf(parent));
    const int result = dialog.exec();
    // Other results pass through unchanged, so that a caller can tell kDialogExport from
    // kDialogOk.
    return result == QDialog::Rejected ? kDialogCancel : result;
  }
  int RunGuideSelection(CGuideSelModel& model, void* parent) override {
    if (!qApp) return kDialogCancel;
    CGuideSelDlg dialog(model, ParentOf(parent));
    const int result = dialog.exec();
    return result == QDialog::Rejected ? kDialogCancel : result;
  }
  CString AskExportFile(const CString& fileName, void* parent) override {
    if (!qApp) return CString();
    QFileDialog dialog(ParentOf(parent), QString(), QString(), "Text Files (*.txt);;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting a file
    dialog.setDefaultSuffix("txt");
    dialog.selectFile(fileName.ToQString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return CString();
    return CString::FromQString(dialog.selectedFiles().first());
  }
  void SetBusy(bool busy) override {
    if (!qApp) return;
    // Qt stacks override cursors, so each call with true needs its own call with false.
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  int RunDateRange(CDateRangeModel& model) override {
    if (!qApp) return kDialogCancel;
    CDateRangeSelect dialog(model);
    return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
  }
};

}  // namespace

void InstallQtReportUi() {
  // SetReportUi is given a pointer, so the object is static and outlives this call; installing
  // again passes the same object.
  static QtReportUi ui;
  msgbox::UseQtMessageBoxes();
  SetReportUi(&ui);
}
