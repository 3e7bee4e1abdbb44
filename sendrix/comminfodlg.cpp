/*
 * Draws a modeless status window from a model it doesn't own and sends its one button back to it.
 * The install function registers a static factory; when the model is shown, the factory makes a
 * view that holds the dialog. Afterwards the model calls Refresh, and the dialog rereads texts,
 * range and levels through the getters, keeping no figures of its own. The window goes when the
 * view is destroyed, or earlier with its owner widget.
 */
#include "comminfodlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "dlu.h"
#include "placement.h"
#include "qtmsgbox.h"

namespace {

using Model = CCommInfoModel;

// Returns the widget itself, so it can be made and named in one expression; Control finds it again
// by the same name pattern.
template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QStringLiteral("id%1").arg(id));
  return w;
}

QLabel* Label(QWidget* parent, int id, QRect where, Qt::Alignment align) {
  auto* label = Named(new QLabel(parent), id);
  label->setGeometry(where);
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

QProgressBar* Bar(QWidget* parent, int id, QRect where, Qt::Orientation orientation, int high) {
  auto* bar = Named(new QProgressBar(parent), id);
  bar->setGeometry(where);
  bar->setOrientation(orientation);
  bar->setTextVisible(false);
  bar->setRange(0, high);
  bar->setValue(0);
  return bar;
}

// A widget pointer the caller gave as the owner, when it really is a live
// widget (a handle may be anything the caller bound).
QWidget* LiveWidget(void* handle) {
  if (!handle || !qApp) return nullptr;
  // The handle is only compared with the list, not followed, so a stale or foreign pointer gives
  // null.
  const QWidgetList all = QApplication::allWidgets();
  auto it = std::find(all.begin(), all.end(), static_cast<QWidget*>(handle));
  return it == all.end() ? nullptr : *it;
}

}  // namespace

CCommInfoDlg::CCommInfoDlg(CCommInfoModel& model, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_model(model) {
  setWindowTitle(QStringLiteral("Communication Status"));
  setModal(false);
  setFixedSize(Dlu(0, 0, 260, 67).size());
  QFont small(QStringLiteral("Arial"));
  small.setPointSize(7);

  m_title = Label(this, Model::kIdTitle, Dlu(7, 2, 172, 8), Qt::AlignLeft);
  m_idle = Label(this, Model::kIdIdle, Dlu(197, 4, 62, 8), Qt::AlignRight);
  m_info = Label(this, Model::kIdInfo, Dlu(5, 17, 254, 8), Qt::AlignHCenter);
  m_progress = Bar(this, Model::kIdProgress, Dlu(5, 29, 249, 15), Qt::Horizontal, 100);
  m_sendBar = Bar(this, Model::kIdSendBar, Dlu(2, 49, 8, 14), Qt::Vertical, Model::kMaxLevel);
  m_receiveBar = Bar(this, Model::kIdReceiveBar, Dlu(9, 49, 8, 14), Qt::Vertical, Model::kMaxLevel);
  m_totals = Label(this, Model::kIdTotals, Dlu(18, 49, 74, 17), Qt::AlignLeft);
  // The totals take two lines, so the vertical centring that Label adds is replaced by the top.
  m_totals->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_activity = Label(this, Model::kIdActivity, Dlu(74, 51, 125, 8), Qt::AlignRight);
  for (QLabel* label : {m_idle, m_totals, m_activity}) label->setFont(small);
  m_cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), Model::kIdCancel);
  m_cancel->setGeometry(Dlu(205, 50, 50, 14));
  // Enter could otherwise press Cancel, as push buttons in a QDialog are auto-default.
  m_cancel->setAutoDefault(false);
  connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.OnCancelTransfer(); });
  Refresh();
  qdialogs::CentreOverOwner(*this);
}

// Refuses close requests from the window system. The view hides and deletes the dialog instead of
// closing it, so this doesn't stand in its way.
void CCommInfoDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CCommInfoDlg::Refresh() {
  m_title->setText(m_model.TitleText().ToQString());
  m_idle->setText(m_model.IdleText().ToQString());
  m_info->setText(m_model.InfoText().ToQString());
  m_totals->setText(m_model.TotalsText().ToQString());
  m_activity->setText(m_model.ActivityText().ToQString());
  // The range goes first because QProgressBar ignores a value outside it: going from 0-100 to
  // 0-5000 at position 300, a value set first would be lost.
  if (m_progress->minimum() != m_model.ProgressLow() || m_progress->maximum() != m_model.ProgressHigh())
    m_progress->setRange(m_model.ProgressLow(), m_model.ProgressHigh());
  m_progress->setValue(m_model.ProgressPos());
  m_sendBar->setValue(m_model.SendLevel());
  m_receiveBar->setValue(m_model.ReceiveLevel());
}

QWidget* CCommInfoDlg::Control(int id) const { return findChild<QWidget*>(QStringLiteral("id%1").arg(id)); }

namespace {

// The shown window. Taken down later, not at once: Erase may come while the
// window's own Cancel click is being handled (inside its question).
class CQtCommInfoView : public CCommInfoView {
 public:
  CQtCommInfoView(CCommInfoModel& model, void* owner) : m_dlg(new CCommInfoDlg(model, LiveWidget(owner))) {
    m_dlg->show();
  }
  ~CQtCommInfoView() override {
    // A null pointer means the dialog is already deleted; without an application object no widget
    // may be touched.
    if (m_dlg && qApp) {
      m_dlg->hide();
      m_dlg->deleteLater();
    }
  }
  void Refresh() override {
    if (m_dlg) m_dlg->Refresh();
  }
  void Focus() override {
    if (!m_dlg) return;
    m_dlg->raise();
    m_dlg->activateWindow();
    m_dlg->setFocus();
  }

 private:
  QPointer<CCommInfoDlg> m_dlg;  // gone with its owner, if the owner goes first
};

class CQtCommWindowUi : public CCommWindowUi {
 public:
  std::unique_ptr<CCommInfoView> Create(CCommInfoModel& model, void* owner) override {
    // A plain QCoreApplication can't have widgets, so the model then gets no view and runs on
    // without a window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<CQtCommInfoView>(model, owner);
  }
};

}  // namespace

void InstallQtCommWindowUi() {
  // Static because the model's side keeps only the address. Message boxes are switched to Qt as
  // well, since Cancel asks its question through msgbox.
  static CQtCommWindowUi ui;
  msgbox::UseQtMessageBoxes();
  InstallCommWindowUi(&ui);
}
