/*
 * Builds the customer information window and copies the model's strings into it. The constructor
 * runs the model's Init first, because the invoice list and the aging grid are laid out from its
 * results. Widgets that belong to a control id go into one map, which then serves for object
 * names, for lookups and for refreshing the texts. The buttons hand their work to the model, and
 * the two that can change the note or the visit times call ShowTexts afterwards, since the labels
 * hold copies.
 */
#include "custinfodlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tabbedlist.h"
#include "vitrel.h"

using M = CCustInfoModel;

namespace {

// A block: its labels in one column, the model's lines beside them.
QWidget* Block(QWidget* parent, int id, QLabel*& value) {
  // Hands the value label back through the reference so that the caller can register it; the box
  // owns both labels as their Qt parent. Both are top aligned, so line n of the labels stands
  // beside line n of the model's text.
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* labels = new QLabel(QString::fromLatin1(M::Labels(id)), box);
  labels->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  value = new QLabel(box);
  value->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(labels);
  row->addWidget(value, 1);
  return box;
}

}  // namespace

CCustInfoDlg::CCustInfoDlg(const CString& customerNo, vitrel::CCustomerUi& ui, QWidget* parent)
    : QDialog(parent), m_model(customerNo, ui) {
  setWindowTitle(QStringLiteral("Customer Information"));
  m_model.Init();
  auto* layout = new QVBoxLayout(this);

  auto* top = new QGridLayout();
  top->setHorizontalSpacing(18);
  // The map gets the value label and not the box around it, because ShowTexts casts the registered
  // widget to QLabel.
  auto place = [&](int id, int row, int column, int rowSpan = 1) {
    QLabel* value = nullptr;
    top->addWidget(Block(this, id, value), row, column, rowSpan, 1, Qt::AlignTop);
    m_controls[id] = value;
  };
  place(M::kIdAddress, 0, 0, 2);
  place(M::kIdCity, 0, 1);
  place(M::kIdState, 1, 1);
  place(M::kIdCredit, 0, 2, 2);
  place(M::kIdTerms, 2, 0);
  place(M::kIdSales, 2, 1);
  place(M::kIdVisits, 0, 3, 3);
  top->setColumnStretch(0, 2);
  layout->addLayout(top);
  QLabel* note = nullptr;
  layout->addWidget(Block(this, M::kIdNoteText, note));
  note->setWordWrap(true);
  // The label has no scroll bar, so a note that wraps to more than four lines shows only what
  // fits.
  note->setMaximumHeight(4 * note->fontMetrics().height());
  m_controls[M::kIdNoteText] = note;

  // The callbacks read the model's vector at the time of the call instead of a copy. It is filled
  // in Init, before the list exists, so no reset is needed here.
  auto* lines = new CTabbedLines(
      7, [this] { return static_cast<int>(m_model.InvoiceLines().size()); },
      [this](int row) -> const CString& { return m_model.InvoiceLines()[static_cast<size_t>(row)]; }, this);
  lines->SetHeadings({"Invoice", "Type", "Date", "Amount", "Days", "Total", "Description"});
  lines->SetRightAligned({3, 4, 5});
  auto* list = new CTabbedList(lines, {352, 464, 776, 1160, 1312, 1664}, this);
  list->FitColumns();
  // FitColumns has to come first, as columns 0 to 5 count with their fitted widths. Description,
  // the last column, gets room for 22 X characters.
  int width = 0;
  for (int c = 0; c < 6; ++c) width += list->columnWidth(c);
  list->setMinimumSize(width + list->fontMetrics().horizontalAdvance(QString(22, 'X')), 9 * list->fontMetrics().height());
  layout->addWidget(list, 1);
  m_controls[M::kIdInvoices] = list;

  auto* aging = new QGroupBox(this);
  auto* grid = new QGridLayout(aging);
  CreateAgingSummary(grid);
  layout->addWidget(aging);

  auto* buttons = new QHBoxLayout();
  auto add = [&](int id, const char* caption) { return AddRowButton(buttons, m_controls, id, caption, this); };
  connect(add(M::kIdCalculator, "Calculator ..."), &QPushButton::clicked, this, [this] { m_model.Calculator(this); });
  connect(add(M::kIdNotes, "Notes ..."), &QPushButton::clicked, this, [this] {
    m_model.Notes(this);
    ShowTexts();
  });
  connect(add(M::kIdSchedule, "Schedule .."), &QPushButton::clicked, this, [this] {
    m_model.Schedule(this);
    ShowTexts();
  });
  QPushButton* hist = add(M::kIdOrderHist, "Order Hist ...");
  hist->setEnabled(m_model.OrderHistoryAvailable());
  // The only result besides kStay is VITREL_ORDER_OPENED. It closes this dialog too and is passed
  // on as its result.
  connect(hist, &QPushButton::clicked, this, [this] {
    const int r = m_model.OrderHistory(this);
    if (r != M::kStay) done(r);
  });
  buttons->addStretch(1);
  QPushButton* close = add(M::kIdClose, "Close");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, [this] { done(VITREL_IDOK); });
  layout->addLayout(buttons);

  // Runs after the last registration, since a widget put into the map later would get no name from
  // here.
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  ShowTexts();
}

void CCustInfoDlg::CreateAgingSummary(QGridLayout* grid) {
  // Four brackets a row, each a label and its right-aligned total; the sum
  // in the fourth cell of the last row, or of a new row when that is full.
  const vitrel::CArAging& a = m_model.Aging();
  const int brackets = a.BracketCount();
  // A slot takes two grid columns: slot 5 lands in row 1, its label in column 2 and its total in
  // column 3.
  auto cell = [&](int slot, const QString& label, const QString& total, const QString& name) {
    auto* l = new QLabel(label, this);
    auto* t = new QLabel(total, this);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("9999999.99")));
    l->setObjectName(QStringLiteral("agingLabel") + name);
    t->setObjectName(name == QLatin1String("Total") ? QStringLiteral("agingSum") : QStringLiteral("agingTotal") + name);
    grid->addWidget(l, slot / 4, 2 * (slot % 4));
    grid->addWidget(t, slot / 4, 2 * (slot % 4) + 1);
  };
  for (int i = 0; i < brackets; ++i)
    cell(i, a.Label(i).ToQString(), QString::asprintf("%.2f", a.Total(i)), QString::number(i));
  const int lastRow = (brackets - 1) / 4;
  // With 7 brackets the last row is 1 and the sum takes slot 7, still free. With 8 that slot is
  // taken, so the sum moves to row 2, slot 11.
  const int row = brackets % 4 == 0 ? lastRow + 1 : lastRow;
  cell(row * 4 + 3, QStringLiteral("Ttl:"), QString::asprintf("%.2f", a.Sum()), QStringLiteral("Total"));
  for (int c = 0; c < 8; c += 2) grid->setColumnMinimumWidth(c, fontMetrics().horizontalAdvance("999-999:"));
}

QWidget* CCustInfoDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// The note is kept with CR LF line ends, and the labels get plain LF. An id without a label is
// skipped, as qobject_cast passes a null on.
void CCustInfoDlg::ShowTexts() {
  for (int id : {M::kIdAddress, M::kIdCity, M::kIdState, M::kIdTerms, M::kIdCredit, M::kIdSales, M::kIdNoteText,
                 M::kIdVisits})
    if (auto* l = qobject_cast<QLabel*>(Control(id))) l->setText(m_model.Text(id).ToQString().replace("\r\n", "\n"));
}
