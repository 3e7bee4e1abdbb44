#include "priceseldlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>

#include "dlu.h"
#include "msgbox.h"
#include "priceui.h"

namespace {

using Model = CPriceSelectionModel;

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

constexpr int kTextLimit = 9;

// Sets an edit's text only when it differs, keeping the cursor where it was,
// and lets a longer shown value stand whole while typing stays limited.
void SetEditText(QLineEdit* edit, const CString& text) {
  const QString q = text.ToQString();
  edit->setMaxLength(std::max<int>(kTextLimit, static_cast<int>(q.size())));
  if (edit->text() == q) return;
  const int cursor = edit->cursorPosition();
  edit->setText(q);
  if (edit->hasFocus()) edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(q.size())));
}

}  // namespace

CPriceDlg::CPriceDlg(const PriceDlgLine& line, QWidget* parent) : QDialog(parent), m_model(line) {
  setWindowTitle(QStringLiteral("Price Selection"));
  setFixedSize(Dlu(0, 0, 268, 199).size());
  m_model.Init();
  CreateControls();
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

void CPriceDlg::CreateControls() {
  auto* group = new QGroupBox(QStringLiteral("Pricing Method"), this);
  group->setObjectName(IdName(Model::kIdMethodGroup));
  group->setGeometry(Dlu(3, 10, 118, 162));

  auto* priceLabel = new QLabel(QStringLiteral("Price:"), this);
  priceLabel->setGeometry(Dlu(126, 1, 30, 8));
  m_price = new QLineEdit(this);
  m_price->setObjectName(IdName(Model::kIdPriceEdit));
  m_price->setGeometry(Dlu(130, 15, 58, 12));
  m_price->setMaxLength(kTextLimit);
  connect(m_price, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!m_model.Notice().Showing()) m_model.PriceTextChanged(CString::FromQString(text));
  });

  m_costText = new QLabel(this);
  m_costText->setObjectName(IdName(Model::kIdCostText));
  m_costText->setGeometry(Dlu(188, 12, 74, 16));
  m_costText->setAlignment(Qt::AlignRight | Qt::AlignTop);

  auto* marginLabel = new QLabel(QStringLiteral("Sales Margin:"), this);
  marginLabel->setGeometry(Dlu(128, 32, 56, 8));
  m_margin = new QLineEdit(this);
  m_margin->setObjectName(IdName(Model::kIdMarginEdit));
  m_margin->setGeometry(Dlu(132, 47, 52, 12));
  m_margin->setMaxLength(kTextLimit);
  connect(m_margin, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!m_model.Notice().Showing()) Beep(m_model.MarginTextChanged(CString::FromQString(text)));
  });

  auto* marginButton = new QPushButton(QStringLiteral(".."), this);
  marginButton->setObjectName(IdName(Model::kIdMarginButton));
  marginButton->setGeometry(Dlu(187, 45, 10, 14));
  marginButton->setAutoDefault(false);
  connect(marginButton, &QPushButton::clicked, this, [this] { m_model.ToggleMargin(); });

  m_salesCostLabel = new QLabel(QStringLiteral("Sales Cost:"), this);
  m_salesCostLabel->setObjectName(IdName(Model::kIdSalesCostLabel));
  m_salesCostLabel->setGeometry(Dlu(198, 32, 56, 8));
  m_salesCost = new QLineEdit(this);
  m_salesCost->setObjectName(IdName(Model::kIdSalesCostEdit));
  m_salesCost->setGeometry(Dlu(207, 47, 53, 12));
  m_salesCost->installEventFilter(this);
  connect(m_salesCost, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!m_model.Notice().Showing()) m_model.SalesCostChanged(CString::FromQString(text));
  });

  auto* codeLabel = new QLabel(QStringLiteral("Price Code:"), this);
  codeLabel->setGeometry(Dlu(126, 87, 60, 8));  // room for the whole label in any face
  m_priceCodes = new QComboBox(this);
  m_priceCodes->setObjectName(IdName(Model::kIdPriceCodeBox));
  m_priceCodes->setGeometry(Dlu(128, 102, 133, 14));
  m_priceCodes->setEditable(true);
  m_priceCodes->setInsertPolicy(QComboBox::NoInsert);
  m_priceCodes->setCompleter(nullptr);
  for (const Model::PriceCodeEntry& entry : m_model.PriceCodes()) m_priceCodes->addItem(entry.Text.ToQString());
  m_priceCodes->installEventFilter(this);
  if (m_priceCodes->lineEdit()) m_priceCodes->lineEdit()->installEventFilter(this);
  connect(m_priceCodes, &QComboBox::activated, this, [this](int index) {
    if (!m_model.Notice().Showing()) m_model.PriceCodeSelected(index);
  });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(IdName(Model::kIdOk));
  ok->setGeometry(Dlu(43, 178, 50, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CPriceDlg::OnOK);
  auto* calculator = new QPushButton(QStringLiteral("Calculator ..."), this);
  calculator->setObjectName(IdName(Model::kIdCalculator));
  calculator->setGeometry(Dlu(109, 178, 50, 14));
  calculator->setAutoDefault(false);
  connect(calculator, &QPushButton::clicked, this, &CPriceDlg::OnCalculator);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(IdName(Model::kIdCancel));
  cancel->setGeometry(Dlu(175, 178, 50, 14));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  CreateMethodButtons();
}

void CPriceDlg::CreateMethodButtons() {
  // In pixels, one under the other inside the group box; the dialog sets
  // every check itself, so no button unchecks the others on its own.
  int top = 36;
  for (const Model::MethodButton& b : m_model.Buttons()) {
    auto* radio = new QRadioButton(b.Caption.ToQString(), this);
    radio->setObjectName(IdName(b.Id));
    radio->setGeometry(QRect(16, top, 140, 18));
    radio->setAutoExclusive(false);
    radio->setEnabled(b.Enabled);
    radio->raise();
    const int id = b.Id;
    connect(radio, &QRadioButton::clicked, this, [this, id] {
      if (!m_model.Notice().Showing()) Beep(m_model.ClickMethod(id));
    });
    m_methodButtons[b.Id] = radio;
    top += 22;
  }
}

QWidget* CPriceDlg::Control(int id) const { return findChild<QWidget*>(IdName(id)); }

void CPriceDlg::Show() {
  SetEditText(m_price, m_model.PriceText());
  SetEditText(m_margin, m_model.MarginText());
  m_margin->setEnabled(m_model.MarginShown());
  m_costText->setText(m_model.CostText().ToQString());
  m_salesCostLabel->setVisible(m_model.SalesCostVisible());
  m_salesCost->setVisible(m_model.SalesCostVisible());
  SetEditText(m_salesCost, m_model.SalesCostText());
  for (auto& [id, radio] : m_methodButtons) radio->setChecked(id == m_model.CheckedId());
  const int selected = m_model.SelectedPriceCode();
  if (m_priceCodes->currentIndex() != selected) m_priceCodes->setCurrentIndex(selected);
  if (selected >= 0 && !m_priceCodes->hasFocus() && m_priceCodes->currentText() != m_priceCodes->itemText(selected))
    m_priceCodes->setEditText(m_priceCodes->itemText(selected));
}

bool CPriceDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !m_model.Notice().Showing() &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    if (watched == m_salesCost) {
      m_model.SalesCostFocusLost(CString::FromQString(m_salesCost->text()));
    } else if (watched == m_priceCodes || watched == m_priceCodes->lineEdit()) {
      // The box's edit part and the box itself both report the loss.
      if (!m_priceCodes->hasFocus()) {
        m_model.PriceCodeFocusLost(CString::FromQString(m_priceCodes->currentText()));
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CPriceDlg::Beep(bool accepted) {
  if (!accepted) QApplication::beep();
}

void CPriceDlg::OnCalculator() {
  double value = m_model.CalculatorStart();
  if (PriceUi().Calculate(value, this) == 1) m_model.CalculatorResult(value);
}

void CPriceDlg::OnOK() {
  switch (m_model.Ok(this)) {
    case Model::OkResult::Accepted:
      accept();
      return;
    case Model::OkResult::NoMatrixPrice:
      Beep(false);
      break;
    case Model::OkResult::NoPriceCode:
    case Model::OkResult::Refused:
      break;
  }
}

int RunPriceDlg(const PriceChangeRequest& request, void* parent, pricemethods::PriceSelection& chosen) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::runtime_error("price selection: no application");
  CPriceDlg dlg(PriceDlgLine::FromRequest(request), static_cast<QWidget*>(parent));
  if (dlg.exec() != QDialog::Accepted) return msgbox::IdCancel;
  const CPriceSelectionModel& model = dlg.Model();
  chosen.MethodCode = model.MethodCode().Left(4);
  chosen.Price = model.SelectedPrice();
  chosen.SalesCost = model.SalesCost();
  chosen.OfficeCost = model.OfficeCost();
  chosen.InvoiceCost = model.InvoiceCost();
  return msgbox::IdOk;
}
