/*
 * Holds three small dialogs that keep their rules elsewhere. The find box and the "Add To?"
 * question run modally and are read after they close, the question through a choice index that is
 * -1 for no answer. The progress window is driven the other way: it hooks itself into its model's
 * changed callback and redraws from the model's state at each call, until its destructor unhooks
 * it.
 */
#include "smalldlgs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "popupdlg.h"

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

// ---- Find -------------------------------------------------------------------

CItemNameDlg::CItemNameDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("id2004"));
  // A box without a caption of its own.
  setWindowTitle(QStringLiteral(" "));
  auto* label = new QLabel(QStringLiteral("Find:"), this);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(IdName(1264));
  m_edit->setMinimumWidth(36 * m_edit->fontMetrics().averageCharWidth());
  label->setBuddy(m_edit);
  auto* box = new QDialogButtonBox(this);
  QPushButton* search = box->addButton(QStringLiteral("Search"), QDialogButtonBox::AcceptRole);
  search->setObjectName(IdName(1));
  // Enter in the edit field starts the search.
  search->setDefault(true);
  box->addButton(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_edit, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(box);
  adjustSize();
  framework::CentreOverOwner(this);
}

// The text is still there after Cancel, so the caller must look at the dialog's result before
// using it.
CString CItemNameDlg::Text() const { return CString::FromQString(m_edit->text()); }

// ---- Add To? ------------------------------------------------------------------

CItemAddSell::CItemAddSell(const pricebook::AddToQuestion& question, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add To?"));
  setObjectName(QStringLiteral("id102"));
  auto* prompt = new QLabel(QStringLiteral("Add to current Order, Pickup, or Inventory?"), this);
  prompt->setObjectName(IdName(kIdPrompt));
  m_group = new QButtonGroup(this);
  auto* radios = new QHBoxLayout;
  const char* const names[pricebook::kTakers] = {"Order", "Pickup", "Inventory"};
  // The index i ties four things together: the name, the enabled flag, the control id (1016 to
  // 1018, so the enum must stay consecutive) and the button id that accept returns as the choice.
  for (int i = 0; i < pricebook::kTakers; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(names[i]), this);
    radio->setObjectName(IdName(kIdOrder + i));
    radio->setEnabled(question.enabled[static_cast<size_t>(i)]);
    // A preselected index outside 0 to 2 checks no button.
    radio->setChecked(i == question.preselected);
    m_group->addButton(radio, i);
    radios->addWidget(radio);
  }
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(IdName(1));
  ok->setDefault(true);
  box->addButton(QStringLiteral("CANCEL"), QDialogButtonBox::RejectRole)->setObjectName(IdName(2));
  connect(box, &QDialogButtonBox::accepted, this, &CItemAddSell::accept);
  connect(box, &QDialogButtonBox::rejected, this, &CItemAddSell::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(radios);
  layout->addWidget(box);
  adjustSize();
  framework::CentreOverOwner(this);
}

void CItemAddSell::accept() {
  // checkedId is -1 when no button is checked, so OK without a selection gives the same answer as
  // Cancel.
  m_choice = m_group->checkedId();
  QDialog::accept();
}

// Esc and the window's close button come through here too, not just CANCEL.
void CItemAddSell::reject() {
  m_choice = -1;
  QDialog::reject();
}

int CItemAddSell::Ask(const pricebook::AddToQuestion& question, QWidget* parent) {
  CItemAddSell dlg(question, parent);
  // The result of exec can be ignored because accept and reject both set the choice.
  dlg.exec();
  return dlg.Choice();
}

// ---- Searching ... ---------------------------------------------------------------

CSearchProgress::CSearchProgress(pricebook::CSearchProgressModel& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Searching ..."));
  setObjectName(QStringLiteral("id2010"));
  setModal(false);
  m_message = new QLabel(this);
  m_message->setObjectName(IdName(kIdMessage));
  // Plain text shows a message with characters such as "<" as it is, instead of reading it as
  // markup.
  m_message->setTextFormat(Qt::PlainText);
  m_message->setMinimumWidth(40 * m_message->fontMetrics().averageCharWidth());
  m_bar = new QProgressBar(this);
  m_bar->setObjectName(IdName(kIdBar));
  m_bar->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_message);
  layout->addWidget(m_bar);
  // Set last, because Follow uses the label and the bar. The model has room for one listener, so
  // this replaces an earlier one, and the model must outlive the window.
  m_model.changed = [this] { Follow(); };
}

// The callback holds this; left in place, the model's next change would call into a destroyed
// window.
CSearchProgress::~CSearchProgress() { m_model.changed = nullptr; }

// Runs on each model change, shown or not, so the message and bar are already up to date when the
// window appears.
void CSearchProgress::Follow() {
  const QString message = m_model.Message().ToQString();
  const bool newMessage = message != m_message->text();
  if (newMessage) m_message->setText(message);
  // An upper end below the lower one is raised to it. The range goes first because the position is
  // then clamped to the bar's new limits: 120 in a range of 0 to 100 shows as 100.
  m_bar->setRange(m_model.Low(), std::max(m_model.Low(), m_model.High()));
  // The bar repaints itself when its value moves visibly.
  m_bar->setValue(std::clamp(m_model.Pos(), m_bar->minimum(), m_bar->maximum()));
  if (!m_model.Created()) {
    if (isVisible()) hide();
    return;
  }
  // Sizing and centring happen just when the window appears; later changes leave it where the user
  // has moved it.
  const bool shown = !isVisible();
  if (shown) {
    adjustSize();
    framework::CentreOverOwner(this);
    show();
  }
  // The fill keeps the event loop busy: paint now.
  if (shown || newMessage) repaint();
}
