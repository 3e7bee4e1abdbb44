/*
 * Builds the viewer window around a model that has already read the file when the constructor body
 * starts, so the widgets are filled once and never reloaded. RunFileViewDlg checks the application
 * object before it creates any widget, then blocks in exec until the dialog is closed.
 */
#include "fileviewerdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "popupdlg.h"

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

CFileViewDlg::CFileViewDlg(const CString& path, QWidget* parent) : QDialog(parent), m_model(path) {
  using Model = CFileViewModel;
  setWindowTitle(m_model.Caption().ToQString());

  m_path = new QLabel(m_model.Path().ToQString(), this);
  m_path->setObjectName(IdName(Model::kIdPath));
  // Lets the user select the path and copy it.
  m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel(QStringLiteral("Filename:"), this));
  pathRow->addWidget(m_path, 1);

  // The confirmations are fixed-layout reports: a fixed-pitch font keeps
  // their columns, and lines are never wrapped.
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(IdName(Model::kIdText));
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(m_model.Lines().size()));
  for (const CString& line : m_model.Lines()) lines.append(line.ToQString());
  m_text->setPlainText(lines.join(QLatin1Char('\n')));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName(IdName(Model::kIdClose));
  // Close has the reject role in a button box, so it arrives as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pathRow);
  layout->addWidget(m_text, 1);
  layout->addWidget(buttons);

  // Room for a report's 80 columns and 30 lines, within the screen.
  const QFontMetrics metrics(m_text->font());
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // The fixed 800 by 600 area serves only when no screen is known.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  resize(std::min(metrics.horizontalAdvance(QString(84, QLatin1Char('M'))) + 60, area.width()),
         std::min(metrics.lineSpacing() * 30 + 100, area.height()));
  // Comes after resize, since the centred position depends on the final size.
  framework::CentreOverOwner(this);
}

void RunFileViewDlg(const CString& path, QWidget* parent) {
  // The cast also refuses a plain QCoreApplication, under which widgets cannot be created.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("the file viewer needs a QApplication");
  CFileViewDlg dialog(path, parent);
  dialog.exec();
}
