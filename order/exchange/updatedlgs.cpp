/*
 * Builds the windows of the database update and ties them to their models. In the progress and
 * status windows the controls pass the user's input to the model, and the model's notice calls
 * Refresh, which copies the state back into the widgets. Those two hold a reference, so the
 * caller's model must outlive them, while the log and purge windows own their models. The status
 * window opens the other two over itself. The purge runs in short slices on a timer, so that its
 * window can answer between them.
 */
#include "updatedlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "popupdlg.h"

namespace {

// 274 gives "id274", a name by which findChild can look the control up.
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class W>
W* Named(W* w, int id) {
  w->setObjectName(IdName(id));
  return w;
}

}  // namespace

// ---- Database Update -------------------------------------------------------

CUpdateDBDlg::CUpdateDBDlg(CUpdateDBModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Database Update"));
  setModal(false);
  m_source = Named(new QLabel(this), 274);
  m_database = Named(new QLabel(this), 273);
  m_progress = Named(new QProgressBar(this), 162);
  m_log = Named(new QListWidget(this), 364);
  m_log->setMinimumSize(420, 160);
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("File:"), this), 0, 0);
  form->addWidget(m_source, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("Database:"), this), 1, 0);
  form->addWidget(m_database, 1, 1);
  form->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_progress);
  layout->addWidget(m_log);
  layout->addLayout(buttons);
  // Nothing closes here. The click sets a flag in the model, and the window stays until the model
  // is no longer shown.
  connect(cancel, &QPushButton::clicked, this, [this] { m_model.RequestCancel(); });
  // Connected last, when the widgets that Refresh uses exist.
  m_connection = m_model.Notice().Connect([this] { Refresh(); });
}

// QDialog's own reject is not called, because it would hide the window while the import is still
// running. The title bar's close button arrives here as well.
void CUpdateDBDlg::reject() {
  // Escape asks to cancel too; the import closes the window.
  m_model.RequestCancel();
}

void CUpdateDBDlg::Refresh() {
  m_source->setText(m_model.SourceFile().ToQString());
  m_database->setText(m_model.CurrentDatabase().ToQString());
  // The range goes first, since QProgressBar ignores a value outside its current range.
  m_progress->setRange(m_model.RangeLow(), m_model.RangeHigh());
  m_progress->setValue(m_model.Position());
  const auto& log = m_model.Log();
  // A log shorter than what is listed means the model has started a new one. With 5 lines listed
  // and 2 in the model, the list is emptied and both are added afresh.
  if (log.size() < m_logShown) {
    m_log->clear();
    m_logShown = 0;
  }
  // Adds just the new lines: with 3 listed and 5 in the model, entries 3 and 4 are appended.
  for (; m_logShown < log.size(); ++m_logShown) m_log->addItem(log[m_logShown].ToQString());
  if (m_logShown) m_log->scrollToBottom();
  // Acts only when the model and the window disagree, so a refresh during the import does not move
  // a window the user has placed elsewhere.
  if (m_model.Shown() && !isVisible()) {
    // Sized before it is centred, because the centred position depends on the size.
    adjustSize();
    framework::CentreOverOwner(this);
    show();
  } else if (!m_model.Shown() && isVisible()) {
    hide();
  }
}

// ---- Update Status ---------------------------------------------------------

CUpdCompDlg::CUpdCompDlg(CUpdCompModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Update Status"));
  // Read once, here. Refresh does not touch this label, so the text must be in the model before
  // the dialog is built.
  auto* status = Named(new QLabel(m_model.StatusText().ToQString(), this), 370);
  status->setWordWrap(true);
  m_transmitted = Named(new QCheckBox(QStringLiteral("Transmitted Orders"), this), 413);
  m_historical = Named(new QCheckBox(QStringLiteral("Historical orders"), this), 411);
  m_specials = Named(new QCheckBox(QStringLiteral("Specials"), this), 412);
  // The box has the same limits as the model's setters, so a value the user can enter is not
  // refused there.
  auto days = [this](int id) {
    auto* box = Named(new QSpinBox(this), id);
    box->setRange(0, CUpdCompModel::kMaxDays);
    box->setSuffix(QStringLiteral(" days"));
    return box;
  };
  m_transmittedDays = days(557);
  m_historicalDays = days(559);
  m_specialsDays = days(560);
  auto* viewLog = Named(new QPushButton(QStringLiteral("View Log ..."), this), 368);
  m_purge = Named(new QPushButton(QStringLiteral("Purge DB's"), this), 407);
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), 1);
  close->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(m_transmitted, 0, 0);
  grid->addWidget(m_transmittedDays, 0, 1);
  grid->addWidget(m_historical, 1, 0);
  grid->addWidget(m_historicalDays, 1, 1);
  grid->addWidget(m_specials, 2, 0);
  grid->addWidget(m_specialsDays, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(viewLog);
  buttons->addStretch();
  buttons->addWidget(m_purge);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(m_transmitted, &QCheckBox::toggled, this, [this](bool on) { m_model.SetTransmitted(on); });
  connect(m_historical, &QCheckBox::toggled, this, [this](bool on) { m_model.SetHistorical(on); });
  connect(m_specials, &QCheckBox::toggled, this, [this](bool on) { m_model.SetSpecials(on); });
  connect(m_transmittedDays, &QSpinBox::valueChanged, this, [this](int d) { m_model.SetTransmittedDays(d); });
  connect(m_historicalDays, &QSpinBox::valueChanged, this, [this](int d) { m_model.SetHistoricalDays(d); });
  connect(m_specialsDays, &QSpinBox::valueChanged, this, [this](int d) { m_model.SetSpecialsDays(d); });
  connect(viewLog, &QPushButton::clicked, this, [this] { CUpdateLogDlg(this).exec(); });
  connect(m_purge, &QPushButton::clicked, this, [this] {
    // Purge() stores the day counts and answers -1 for each unchecked kind. The result is passed
    // on as specials, historical, transmitted, which is not the order of the rows on screen. All
    // three are plain ints, so a swap would compile.
    const CUpdCompModel::PurgeDays d = m_model.Purge();
    CPurgeDlg(d.specials, d.historical, d.transmitted, this).exec();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  m_connection = m_model.Notice().Connect([this] { Refresh(); });
  adjustSize();
  framework::CentreOverOwner(this);
}

void CUpdCompDlg::Refresh() {
  const PurgeChoice& c = m_model.Choice();
  // Without the blockers, setChecked and setValue would emit their signals, call the model's
  // setters and raise further notices in the middle of this refresh.
  const QSignalBlocker b1(m_transmitted), b2(m_historical), b3(m_specials), b4(m_transmittedDays), b5(m_historicalDays),
      b6(m_specialsDays);
  m_transmitted->setChecked(c.transmitted);
  m_historical->setChecked(c.historical);
  m_specials->setChecked(c.specials);
  m_transmittedDays->setValue(c.transmittedDays);
  m_historicalDays->setValue(c.historicalDays);
  m_specialsDays->setValue(c.specialsDays);
  m_purge->setEnabled(m_model.PurgeEnabled());
}

void RunUpdCompDlg(const CString& summary, const CString& generic, QWidget* parent) {
  // The model is a named local and the dialog a temporary that ends with its statement, so the
  // dialog is gone before the model it refers to.
  CUpdCompModel model(generic);
  model.SetStatusText(summary);
  CUpdCompDlg(model, parent).exec();
}

// ---- Update Log ------------------------------------------------------------

CUpdateLogDlg::CUpdateLogDlg(QWidget* parent, const QString& path) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Update Log"));
  m_list = Named(new QListWidget(this), 372);
  m_list->setMinimumSize(520, 300);
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Loaded once while the window is built; lines written to the file later do not appear. A file
  // that cannot be opened leaves the list empty.
  m_model.Load(path);
  for (const CString& line : m_model.Lines()) m_list->addItem(line.ToQString());
  adjustSize();
  framework::CentreOverOwner(this);
}

// ---- Please Wait -----------------------------------------------------------

CPurgeDlg::CPurgeDlg(int specialsDays, int historyDays, int transmittedDays, QWidget* parent)
    : QDialog(parent), m_model(specialsDays, historyDays, transmittedDays) {
  setWindowTitle(QStringLiteral("Please Wait"));
  m_status = Named(new QLabel(this), 560);
  m_status->setMinimumWidth(260);
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  // What was deleted stays deleted.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(&m_timer, &QTimer::timeout, this, &CPurgeDlg::OnTick);
}

// When Start() refuses, it or the step below it has already told the user why, so the window never
// appears and the answer is Rejected.
int CPurgeDlg::exec() {
  if (!m_model.Start()) return QDialog::Rejected;
  // Set before adjustSize, so that the window is measured with its text.
  m_status->setText(m_model.StatusText().ToQString());
  adjustSize();
  framework::CentreOverOwner(this);
  m_timer.start(kTickMs);
  const int result = QDialog::exec();
  // Needed after Cancel, where OnTick has not stopped the timer.
  m_timer.stop();
  return result;
}

void CPurgeDlg::OnTick() {
  // A message box raised inside Tick runs its own event loop, in which the timer can fire again.
  // The flag keeps that second call from stepping the same tables.
  if (m_busy) return;
  m_busy = true;
  // With 200 ms of work in a 500 ms period, about 300 ms remain for painting and the Cancel
  // button.
  const bool goesOn = m_model.Tick(kSliceMs);
  m_status->setText(m_model.StatusText().ToQString());
  m_busy = false;
  // Comes after success and after a failure alike; the model has already shown the message for
  // either, so the window just closes.
  if (!goesOn) {
    m_timer.stop();
    accept();
  }
}
