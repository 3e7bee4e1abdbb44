/*
 * Shows the model's status and progress in a dialog and turns its buttons into calls on the model,
 * which does the work in the GUI thread. RunBackupDBDlg builds the ports, lets the model's Start()
 * settle the folder, and opens the dialog only if that succeeds. During a copy the model calls
 * back through `changed` to repaint and through `yield` to let clicks in, so the dialog's slots
 * can run while OnBegin is still on the stack.
 */
#include "backupdlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "ipcwindow.h"
#include "msgbox.h"
#include "popupdlg.h"

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

CBackupDBDlg::CBackupDBDlg(CBackupDBModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  using Model = CBackupDBModel;
  setWindowTitle(m_model.Caption().ToQString());

  // Descriptions come from the catalogue, which may come from anywhere:
  // never read as rich text.
  m_status = new QLabel(this);
  m_status->setObjectName(IdName(Model::kIdStatus));
  m_status->setTextFormat(Qt::PlainText);
  m_status->setWordWrap(true);
  m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QFontMetrics metrics(m_status->font());
  // Room for 48 characters by three lines: "Please Wait..." takes the first, and a long step and
  // description can wrap over the other two.
  m_status->setMinimumSize(metrics.horizontalAdvance(QString(48, QLatin1Char('x'))), metrics.lineSpacing() * 3);

  m_progress = new QProgressBar(this);
  m_progress->setObjectName(IdName(Model::kIdProgress));
  m_progress->setRange(0, 100);

  m_begin = new QPushButton(m_model.BeginText().ToQString(), this);
  m_begin->setObjectName(IdName(Model::kIdBegin));
  m_begin->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(IdName(Model::kIdCancel));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_begin);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_status, 1);
  layout->addWidget(m_progress);
  layout->addLayout(buttons);

  connect(m_begin, &QPushButton::clicked, this, &CBackupDBDlg::OnBegin);
  connect(m_cancel, &QPushButton::clicked, this, &CBackupDBDlg::reject);
  // The handler holds `this`, so the model must report no change once the dialog is gone.
  m_model.SetChangedHandler([this] { Refresh(); });
  Refresh();

  adjustSize();
  framework::CentreOverOwner(this);
}

void CBackupDBDlg::Refresh() {
  m_status->setText(m_model.StatusText().ToQString());
  m_progress->setValue(m_model.Progress());
}

void CBackupDBDlg::OnBegin() {
  // Runs the whole operation; the event loop turns inside it, so this is
  // entered again by a second click (which only beeps).
  m_model.OnBegin();
  // A nested click returns while the outer call is still busy, so only the outer one closes the
  // dialog. Result 0 means the operation did not start, and the dialog stays open for another try.
  if (!m_model.Busy() && m_model.Result() != 0) done(m_model.Result() == msgbox::IdOk ? Accepted : Rejected);
}

void CBackupDBDlg::reject() {
  // While an operation runs, OnCancel() returns false even after a Yes; the copy loop then sees
  // the flag before its next block, and OnBegin closes the dialog.
  if (m_model.OnCancel()) QDialog::reject();
}

void CBackupDBDlg::closeEvent(QCloseEvent* event) {
  // The window's close box is Cancel.
  event->ignore();
  reject();
}

BackupPorts BackupWindowPorts(QWidget* parent, std::function<void()> closeTables) {
  BackupPorts ports;
  ports.chooseFile = [parent](bool save, const QString& suggested, QString& chosen) {
    QFileDialog dialog(parent, save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Backup Detail Files (BACKUP.TXT)"));
    // The overwrite question is the backup's own, about the whole backup.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = dialog.selectedFiles().constFirst();
    return true;
  };
  // Without this turn, no click on Cancel could arrive before the copy ends.
  ports.yield = [] { QCoreApplication::processEvents(); };
  ports.beep = [] { QApplication::beep(); };
  ports.closeTables = std::move(closeTables);
  ports.programRunning = [](const char* windowClass) {
    return !qipc::FindWindow(QString::fromLatin1(windowClass)).IsNull();
  };
  return ports;
}

int RunBackupDBDlg(bool backup, const CString& profileSection, QWidget* parent, std::function<void()> closeTables) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("the backup and restore need a QApplication");
  // `changed` is still empty here; the dialog's constructor sets it.
  CBackupDBModel model(backup, profileSection, BackupWindowPorts(parent, std::move(closeTables)));
  if (!model.Start()) return model.Result();
  CBackupDBDlg dialog(model, parent);
  dialog.exec();
  // The model outlives the dialog, so its result can still be read; an undecided 0 is reported as
  // a cancel.
  return model.Result() == 0 ? msgbox::IdCancel : model.Result();
}
