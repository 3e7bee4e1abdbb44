/*
 * Builds the form for a new quote customer and passes what was typed to the model. The constructor
 * registers each input in m_controls under its control id, and OnCreate reads the edits back by
 * the same ids into one Fields record. The model does the checking and storing; the dialog closes
 * as accepted only when Create succeeds.
 */
#include "quotecustdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using M = CQuoteCustModel;

CCustAddDlg::CCustAddDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Add New QUOTE Customer"));
  // Must run before the combo box is filled below, since it loads the price codes.
  m_model.Init();
  auto* layout = new QVBoxLayout(this);
  auto* explain = new QLabel(QStringLiteral("This will add a temporary QUOTE customer which can be used to create "
                                            "pricing and/or order guides to copy to another customer."),
                             this);
  explain->setWordWrap(true);
  layout->addWidget(explain);

  // Makes an edit and registers it under its id. The chars argument sets only the visible width,
  // three quarters of that many 'M's plus 12 pixels; the typing limit comes from LimitOf. The name
  // edit is thus sized for 25 characters but accepts 30.
  auto edit = [this](int id, int chars) {
    auto* e = new QLineEdit(this);
    if (M::LimitOf(id) > 0) e->setMaxLength(M::LimitOf(id));
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, 'M')) * 3 / 4 + 12);
    m_controls[id] = e;
    return e;
  };
  auto* grid = new QGridLayout();
  int row = 0;
  // Adds a label and one widget on the next grid row; the default span covers columns 1 to 3.
  // State and Zip share a row and are therefore placed by hand.
  auto line = [&](const char* label, QWidget* w, int span = 3) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(w, row, 1, 1, span);
    ++row;
  };
  line("Name:", edit(M::kIdName, 25));
  line("Address:", edit(M::kIdAddress1, 25));
  line("", edit(M::kIdAddress2, 25));
  line("", edit(M::kIdAddress3, 25));
  line("ATTN:", edit(M::kIdAttention, 20));
  line("City:", edit(M::kIdCity, 15));
  grid->addWidget(new QLabel(QStringLiteral("State:"), this), row, 0);
  grid->addWidget(edit(M::kIdState, 3), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Zip:"), this), row, 2, Qt::AlignRight);
  grid->addWidget(edit(M::kIdZip, 10), row, 3);
  ++row;
  line("Jur:", edit(M::kIdTaxJurisdiction, 6), 1);
  auto phone = [&](const char* label, int area, int number) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(edit(area, 4), row, 1);
    grid->addWidget(edit(number, 9), row, 2, 1, 2);
    ++row;
  };
  phone("Phone:", M::kIdPhoneArea, M::kIdPhone);
  phone("Fax:", M::kIdFaxArea, M::kIdFax);
  m_codes = new QComboBox(this);
  // The combo box must keep the model's order, because OnCreate returns only an index and Create
  // uses it to look into the same list.
  for (const CString& c : m_model.PriceCodes()) m_codes->addItem(c.ToQString());
  m_codes->setCurrentIndex(m_model.SelectedPriceCode());
  m_controls[M::kIdPriceCodes] = m_codes;
  line("Default Price Code", m_codes);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("Create Customer"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // The button goes to OnCreate and not straight to accept, so a refused customer leaves the
  // dialog open with its input.
  connect(ok, &QPushButton::clicked, this, &CCustAddDlg::OnCreate);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_controls[M::kIdOk] = ok;
  m_controls[M::kIdCancel] = cancel;
  layout->addWidget(box);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
}

QWidget* CCustAddDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// An id that is unknown or belongs to something other than a line edit, such as the price code
// box, gives an empty text.
QString CCustAddDlg::Text(int id) const {
  auto* e = qobject_cast<QLineEdit*>(Control(id));
  return e ? e->text() : QString();
}

void CCustAddDlg::OnCreate() {
  M::Fields f;
  // Texts are passed on as typed; trimming, padding and upper case are left to Create.
  auto take = [this](int id) { return CString::FromQString(Text(id)); };
  f.name = take(M::kIdName);
  f.address1 = take(M::kIdAddress1);
  f.address2 = take(M::kIdAddress2);
  f.address3 = take(M::kIdAddress3);
  f.attention = take(M::kIdAttention);
  f.city = take(M::kIdCity);
  f.zip = take(M::kIdZip);
  f.taxJurisdiction = take(M::kIdTaxJurisdiction);
  f.state = take(M::kIdState);
  f.phoneArea = take(M::kIdPhoneArea);
  f.phone = take(M::kIdPhone);
  f.faxArea = take(M::kIdFaxArea);
  f.fax = take(M::kIdFax);
  f.priceCode = m_codes->currentIndex();
  if (m_model.Create(f)) accept();
}
