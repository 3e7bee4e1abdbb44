/*
 * Puts Qt controls over the dialog model and carries signals both ways. Clicks, Esc and the
 * window's close button go to m_model, which answers through the ports bound in PortsOf: a refresh
 * copies its state to the controls, an idle call takes a paced turn of the event loop, and an end
 * call closes the dialog with a result. Run performs the model's set-up before the modal loop, so
 * the set-up can end the dialog without exec being entered.
 */
#include "halcrestdlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "popupdlg.h"

using halcrest::CHalcrestDlgModel;

namespace {

QString Q(const char* text) { return CString(text).ToQString(); }

// Names the widget after its control id, so an id of 7 can be found as "id7", and hands it back
// with its own type for the member assignment.
template <class W>
W* Control(W* widget, int id) {
  widget->setObjectName(QStringLiteral("id%1").arg(id));
  return widget;
}

halcrest::DialogPorts PortsOf(CHalcrestDlg* dlg, const std::function<void()>& show, const std::function<void()>& turn) {
  halcrest::DialogPorts p;
  p.info.showInfo = [dlg](const CString& text) {
    dlg->InfoPopup().SetMessage(text.c_str());
    dlg->InfoPopup().Show(nullptr);
  };
  p.info.setInfo = [dlg](const CString& text) { dlg->InfoPopup().SetMessage(text.c_str()); };
  p.info.closeInfo = [dlg] { dlg->InfoPopup().Close(); };
  p.refresh = show;
  p.idle = turn;
  // done() closes the dialog directly; reject() is overridden to ask the model and would lead back
  // to OnCancel.
  p.end = [dlg](int result) { dlg->done(result); };
  return p;
}

}  // namespace

// m_model is built before m_info and the controls, and the ports keep only the dialog's pointer,
// so no port may be called while the model is being constructed.
CHalcrestDlg::CHalcrestDlg(const HalcrestFolders& folders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_model(folders.newFolder, folders.oldFolder, folders.programFolder, folders.profilePrefix,
              PortsOf(
                  this, [this] { ShowMembers(); }, [this] { TakeTurn(); })),
      m_info(std::make_unique<CInfoDlg>()) {
  setWindowTitle(Q(CHalcrestDlgModel::kCaption));
  setWindowIcon(QApplication::windowIcon());

  m_upperText = Control(new QLabel(this), CHalcrestDlgModel::kIdUpperText);
  m_upperText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_upperText->setWordWrap(true);
  m_statusLine = Control(new QLabel(this), CHalcrestDlgModel::kIdStatusLine);
  m_statusLine->setAlignment(Qt::AlignCenter);
  m_tableBar = Control(new QProgressBar(this), CHalcrestDlgModel::kIdTableBar);
  m_tableBar->setTextVisible(false);
  auto* recordLabel = new QLabel(Q(CHalcrestDlgModel::kRecordBarLabel), this);
  recordLabel->setAlignment(Qt::AlignCenter);
  m_recordBar = Control(new QProgressBar(this), CHalcrestDlgModel::kIdRecordBar);
  // %v prints the bar's value itself and the last % is literal: a value of 40 reads "40%".
  m_recordBar->setFormat(QStringLiteral("%v%"));
  m_backout = Control(new QPushButton(QStringLiteral("BackoutUpgrade"), this), CHalcrestDlgModel::kIdBackout);
  m_start = Control(new QPushButton(QStringLiteral("Start Upgrade"), this), CHalcrestDlgModel::kIdOk);
  m_cancel = Control(new QPushButton(QStringLiteral("Cancel Upgrade"), this), CHalcrestDlgModel::kIdCancel);
  m_start->setDefault(true);
  // Push buttons in a dialog are auto-default and would take over Enter on gaining focus;
  // switching that off for the other two keeps Enter with the start button.
  for (QPushButton* b : {m_backout, m_start, m_cancel}) b->setAutoDefault(false);
  m_start->setAutoDefault(true);

  // Room for the upper text with the backout request (seven lines at this
  // width), so that the window keeps its size from state to state.
  const QFontMetrics fm(font());
  m_upperText->setMinimumHeight(fm.lineSpacing() * 7);
  setMinimumWidth(fm.averageCharWidth() * 90);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_backout);
  buttons->addSpacing(12);
  buttons->addWidget(m_start);
  buttons->addSpacing(12);
  buttons->addWidget(m_cancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->addWidget(m_upperText);
  layout->addSpacing(10);
  layout->addWidget(m_statusLine);
  layout->addWidget(m_tableBar);
  layout->addSpacing(10);
  layout->addWidget(recordLabel);
  layout->addWidget(m_recordBar);
  layout->addSpacing(18);
  layout->addLayout(buttons);

  connect(m_start, &QPushButton::clicked, this, [this] { m_model.OnOK(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.OnCancel(); });
  connect(m_backout, &QPushButton::clicked, this, [this] { m_model.OnBackoutUpgrade(); });
  ShowMembers();
}

// Defined here because unique_ptr needs the complete CInfoDlg to delete it, and the header only
// declares that class.
CHalcrestDlg::~CHalcrestDlg() = default;

int CHalcrestDlg::Run(const std::function<void(CHalcrestDlg&)>& shown) {
  if (m_onCreate) m_onCreate(this);
  m_model.OnInitDialog();
  // A done() called during the set-up would not stop a later exec(), so the model is asked first.
  if (m_model.Ended()) return m_model.Result();
  if (shown) QTimer::singleShot(0, this, [this, shown] { shown(*this); });
  return exec();
}

void CHalcrestDlg::ShowMembers() {
  m_upperText->setText(m_model.UpperText().ToQString());
  m_statusLine->setText(m_model.StatusLine().ToQString());
  // A bar of no tables would be a busy indicator: it shows empty instead.
  m_tableBar->setRange(0, std::max(1, m_model.TableBarMaximum()));
  // QProgressBar ignores a value outside its range, so the range is set before the value.
  m_tableBar->setValue(m_model.TableBarPosition());
  m_recordBar->setRange(m_model.RecordBarMinimum(), m_model.RecordBarMaximum());
  // With a minimum of 1, a position of 0 passed to setValue would be ignored and could leave the
  // previous fill standing.
  if (m_model.RecordBarPosition() < m_model.RecordBarMinimum())
    m_recordBar->reset();  // nothing converted yet: empty
  else
    m_recordBar->setValue(m_model.RecordBarPosition());
  m_start->setEnabled(m_model.StartEnabled());
  m_backout->setEnabled(m_model.BackoutEnabled());
  m_cancel->setEnabled(m_model.CancelEnabled());
}

void CHalcrestDlg::TakeTurn() {
  // The timer is invalid until the first turn ends, so the first call passes; after that a call at
  // 30 ms returns at once and one at 50 ms goes on.
  if (m_sinceTurn.isValid() && m_sinceTurn.elapsed() < kPaceMs) return;
  ShowMembers();
  // Repaints and input: a Cancel asks its question here, holding the run.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Restarted after the events, so time spent in a question does not count towards the next
  // interval.
  m_sinceTurn.start();
}

// Esc arrives here; the base version would close the dialog without asking the model.
void CHalcrestDlg::reject() { m_model.OnCancel(); }

void CHalcrestDlg::closeEvent(QCloseEvent* event) {
  // The window goes only as the model ends it.
  event->ignore();
  m_model.OnCancel();
}

QMenu* CHalcrestDlg::ContextMenu() {
  // Made on first use and kept; the dialog owns it as its parent.
  if (!m_menu) {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("contextMenu"));
    m_menu->addAction(Q(CHalcrestDlgModel::kAboutItem), this, &CHalcrestDlg::OnAbout);
  }
  return m_menu;
}

void CHalcrestDlg::contextMenuEvent(QContextMenuEvent* event) { ContextMenu()->exec(event->globalPos()); }

void CHalcrestDlg::OnAbout() {
  CAboutDlg about(framework::CAboutModel(CHalcrestDlgModel::kAboutCaption, CHalcrestDlgModel::kAboutText), this);
  about.setWindowIcon(windowIcon());
  about.exec();
}
