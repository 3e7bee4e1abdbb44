/*
 * Lays out the item and order history windows and connects their buttons, while the data and rules
 * come from a model that each dialog except the unit selection holds. Controls are registered
 * under numbers with Add and found again with Control. The notes and history dialogs are filled
 * once, in the constructor; the item data dialog is refilled whenever another item is loaded, and
 * asks its model again which buttons to enable after each action. A choice between units runs
 * through CUnitSel, which the models receive as a chooser function.
 */
#include "itemdlgs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "item.h"
#include "placement.h"
#include "price.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

// The text can be selected with the mouse, so a value can be copied. The fixed font keeps figures
// on several lines under one another.
QLabel* Static(const QString& text, QWidget* parent, bool fixed = false) {
  auto* l = new QLabel(text, parent);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (fixed) l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// Aligned to the top like Static, so that a caption with line breaks stands beside the matching
// lines of its value.
QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return l;
}

QPushButton* Button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  b->setAutoDefault(false);
  return b;
}

// A report list without tree decoration.
QTreeWidget* ReportList(QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setUniformRowHeights(true);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setAllColumnsShowFocus(true);
  // A stretched last column would upset the widths that the dialogs set and add up themselves.
  t->header()->setStretchLastSection(false);
  // The rows keep the model's order; COrderHistDlg relies on this when it turns a list index into
  // a model row.
  t->setSortingEnabled(false);
  return t;
}

QString Q(const CString& s) { return s.ToQString(); }

// Draws a light line under and beside every cell: a list with grid lines.
class CGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The lines come after the base class has painted, or the cell's background would cover them.
  // Saving and restoring the painter keeps this pen out of the next cell.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    p->save();
    p->setPen(option.palette.color(QPalette::Midlight));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    p->drawLine(option.rect.topRight(), option.rect.bottomRight());
    p->restore();
  }
};

}  // namespace

// The handle is only compared with the application's existing widgets and nothing is read through
// it, so a window already destroyed gives null instead of a crash. Null is a valid owner for the
// dialogs: they then open without one.
QWidget* LiveWidget(void* handle) {
  if (!handle || !qApp) return nullptr;
  const QWidgetList all = QApplication::allWidgets();
  auto* w = static_cast<QWidget*>(handle);
  return all.contains(w) ? w : nullptr;
}

// ---- CIdDialog ------------------------------------------------------------------

QWidget* CIdDialog::Control(int id) const {
  // Null for a number that was never added. The callers in the item data dialog use the result
  // without a test, so they may only ask for numbers its constructor has registered.
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CIdDialog::CentreOverOwner() { qdialogs::CentreOverOwner(*this); }

// ---- CUnitSel -------------------------------------------------------------------

CUnitSel::CUnitSel(const CItem& item, QWidget* parent) : CIdDialog(parent) {
  setWindowTitle(QStringLiteral("Unit Selection"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Please select unit size to add to order:"), this));
  auto* row = new QHBoxLayout();
  const std::vector<UnitChoice> choices = UnitChoices(item);
  // There are three buttons whatever the item has, numbered 1266 to 1268, so UnitChoices must give
  // at least three entries. A unit that cannot be chosen is disabled, not left out.
  for (int i = 0; i < 3; ++i) {
    auto* b = Add(1266 + i, Button(Q(choices[static_cast<size_t>(i)].caption), this));
    b->setEnabled(choices[static_cast<size_t>(i)].enabled);
    // The handler captures a copy of the unit, so it does not depend on the item reference given
    // to the constructor.
    const CString unit = item.Units[i];
    connect(b, &QPushButton::clicked, this, [this, unit] {
      m_selected = unit;
      accept();
    });
    row->addWidget(b);
  }
  auto* cancel = Add(2, Button(QStringLiteral("Cancel"), this));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(cancel);
  layout->addLayout(row);
  // The window follows the layout's size hint and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Centring waits for the show event because the dialog's final size is not settled while its
// constructor still adds controls. The other centred dialogs do the same.
void CUnitSel::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  CentreOverOwner();
}

// The function holds only the parent pointer, so it must not outlive that widget; the dialogs here
// make a new one for each use. Cancelling gives an empty text, which AddItemToHost takes as no
// unit chosen.
vitrel::UnitChooser CUnitSel::Chooser(QWidget* parent) {
  return [parent](const CItem& item) {
    CUnitSel dlg(item, parent);
    return dlg.exec() == QDialog::Accepted ? dlg.Selected() : CString();
  };
}

// ---- CFindItemDlg ---------------------------------------------------------------

CFindItemDlg::CFindItemDlg(void* host, QWidget* parent)
    : CIdDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_model(host) {
  // Without a caption the pop-up draws its own frame.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(2);
  outer->addWidget(frame);
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(new QLabel(QStringLiteral("Find Item:"), frame));
  m_text = Add(kIdText, new QLineEdit(frame));
  m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 13);
  layout->addWidget(m_text);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  // textChanged also reports changes made by code, so the model hears of every new text and not
  // only of typed ones.
  connect(m_text, &QLineEdit::textChanged, this,
          [this](const QString& t) { m_model.TextChanged(CString::FromQString(t)); });
  connect(m_text, &QLineEdit::returnPressed, this, &CFindItemDlg::Enter);
}

// accept() and reject() both end here. Without the flag, the deactivation caused by hiding could
// make event() call reject() in the middle of an accept and replace the result.
void CFindItemDlg::done(int r) {
  // Hiding takes the focus away too: that is no click outside.
  m_closing = true;
  CIdDialog::done(r);
}

void CFindItemDlg::Enter() {
  // The flag spans the whole model call, because a window opened inside it, such as the unit
  // selection, deactivates the pop-up and would otherwise cancel it. Afterwards the pop-up closes
  // as accepted, whatever became of the item.
  m_choosing = true;
  m_model.Enter(CString::FromQString(m_text->text()), CUnitSel::Chooser(this));
  m_choosing = false;
  accept();
}

bool CFindItemDlg::event(QEvent* e) {
  // Clicking outside the pop-up closes it as cancelled; the unit selection
  // it opens itself does not.
  if (e->type() == QEvent::WindowDeactivate && !m_choosing && !m_closing && isVisible()) {
    // The base class handles the event while the window is still open; reject() hides it only
    // after that.
    const bool r = CIdDialog::event(e);
    reject();
    return r;
  }
  return CIdDialog::event(e);
}

void CFindItemDlg::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  // Near the top left of the host's window, where its lines begin.
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // The offset from the top is a quarter of the owner's height but at most 80: a window 200 high
  // gives 50, one 600 high gives 80. A hidden or missing owner offers no useful position, so the
  // pop-up is centred instead.
  if (owner && owner->isVisible()) {
    const QRect g = owner->geometry();
    move(g.left() + 24, g.top() + std::min(80, g.height() / 4));
  } else {
    CentreOverOwner();
  }
  // The pop-up has to be the active window, both to receive the typing and to be deactivated later
  // by a click elsewhere, which is what closes it.
  activateWindow();
  m_text->setFocus();
}

// ---- CItemInfoDlg ---------------------------------------------------------------

namespace {
using IM = CItemInfoModel;
// Each is the first of three consecutive numbers, one per unit column, so the label for column c
// is the base plus c. kColCaption is followed by six: the units box uses +0 to +2 and the stock
// box +3 to +5.
constexpr int kColDate = 1212, kColCost = 1215, kColCube = 1218, kColPack = 1221, kColStockOrders = 1224,
              kColStockHand = 1227, kColSuffix = 1230, kColSizeUnit = 1233, kColCaption = 1236, kColWeight = 1245;
}  // namespace

CItemInfoDlg::CItemInfoDlg(const CString& itemNo, const CString& categoryText, QWidget* parent, void* host,
                           int costLevel)
    : CIdDialog(parent), m_model(itemNo, categoryText, host, costLevel) {
  setWindowTitle(QStringLiteral("Detailed Item Data"));
  auto* top = new QVBoxLayout(this);

  // Item, description and vendor; vendor's and maker's item numbers.
  auto* head = new QGridLayout();
  // One label with three lines spans three grid rows, beside a value label of the same height. The
  // model's text must therefore keep its lines in the order of these captions.
  head->addWidget(Caption(QStringLiteral("Item:\nDescript:\nVendor:"), this), 0, 0, 3, 1);
  head->addWidget(Add(IM::kIdItem, Static({}, this)), 0, 1, 3, 1);
  head->addWidget(Caption(QStringLiteral("Vend Itm:"), this), 0, 2);
  head->addWidget(Add(IM::kIdVendorItem, Static({}, this)), 0, 3);
  head->addWidget(Caption(QStringLiteral("Manu:"), this), 1, 2);
  head->addWidget(Add(IM::kIdManufacturer, Static({}, this)), 1, 3);
  auto* cat = new QHBoxLayout();
  cat->addWidget(new QLabel(QStringLiteral("Category:"), this));
  cat->addWidget(Add(IM::kIdCategory, Static({}, this)));
  cat->addWidget(Add(IM::kIdProductLine, Static({}, this)));
  cat->addWidget(Add(IM::kIdCategoryName, Static({}, this)));
  cat->addStretch();
  head->addLayout(cat, 3, 0, 1, 4);
  head->setColumnStretch(1, 1);
  head->setColumnStretch(3, 1);
  top->addLayout(head);

  // Serving, shelf and buyer blocks.
  auto* blocks = new QHBoxLayout();
  // The stretch goes to the value, so captions stay narrow and the three values share the spare
  // width. The captions fix the line order that the model's text has to follow.
  auto block = [&](const char* labels, int id) {
    blocks->addWidget(Caption(QString::fromLatin1(labels), this));
    blocks->addWidget(Add(id, Static({}, this)), 1);
  };
  block("Srv Qty:\nSrv Unit:\nSrv Size:", IM::kIdServing);
  block("Shelf:\nDue Date:\nTI/HI:", IM::kIdShelf);
  block("Buyer:\nBrand:\nTaxable:\nStatus:\nStock:\nR/W:", IM::kIdBuyer);
  top->addLayout(blocks);

  // Substitutes and suggestions.
  auto* related = new QGridLayout();
  // `combo` refers to m_subs or m_sugs and is filled in here. The click handler captures the
  // list's number by value and not the combo reference, and AddFromList picks the member again at
  // the click.
  auto relatedRow = [&](int row, const char* label, int listId, int countId, int buttonId, const char* button,
                        QComboBox*& combo) {
    related->addWidget(Caption(QString::fromLatin1(label), this), row, 0);
    combo = Add(listId, new QComboBox(this));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps a list without entries from shrinking to almost nothing.
    combo->setMinimumContentsLength(40);
    related->addWidget(combo, row, 1);
    related->addWidget(Add(countId, Static({}, this)), row, 2);
    auto* b = Add(buttonId, Button(QString::fromLatin1(button), this));
    related->addWidget(b, row, 3);
    connect(b, &QPushButton::clicked, this, [this, listId] { AddFromList(listId); });
  };
  relatedRow(0, "Sub:", IM::kIdSubstitutes, IM::kIdSubstituteCount, IM::kIdAddSub, "Add Sub", m_subs);
  relatedRow(1, "Sug:", IM::kIdSuggestions, IM::kIdSuggestCount, IM::kIdAddSuggest, "Add Suggest", m_sugs);
  related->setColumnStretch(1, 1);
  top->addLayout(related);

  // The unit columns: a row of labels, then one column per unit; beside
  // them the stock of each unit column.
  auto* unitsRow = new QHBoxLayout();
  auto* unitsBox = new QGroupBox(QStringLiteral("Units"), this);
  auto* units = new QGridLayout(unitsBox);
  auto* stockBox = new QGroupBox(QStringLiteral("Stock"), this);
  auto* stock = new QGridLayout(stockBox);
  units->setVerticalSpacing(4);
  stock->setVerticalSpacing(4);
  // A row without a label is the cost row: its captions come from the model, so they get a
  // registered label that Refresh can fill. The flag sends a row to the stock grid or to the units
  // grid.
  const struct {
    int id;
    const char* label;
    bool inStock;
  } rows[] = {{kColCaption, "Unit:", false},
              {kColDate, "Dates:", false},
              {kColCost, nullptr, false},
              {kColCube, "Cube:", false},
              {kColPack, "Pack:\nBin:", false},
              {kColSuffix, "Sufx/Bar:\nPricing:\nSell/Buy:", false},
              {kColSizeUnit, "Size Unit:", false},
              {kColWeight, "Weight:\nSize:", false},
              {kColCaption + 3, "Unit:", true},
              {kColStockOrders, "OnOrd:\nFCmtd:\nSCmtd:\nC/Own:", true},
              {kColStockHand, "OnHnd:\nCmtd:\nDedi:\nAvail:", true}};
  int r = 0, rs = 0;
  for (const auto& row : rows) {
    QGridLayout* grid = row.inStock ? stock : units;
    QWidget* box = row.inStock ? static_cast<QWidget*>(stockBox) : unitsBox;
    // Each grid counts its own rows. `at` refers to the counter of the grid in use, so the
    // increment at the end of the loop moves only that one.
    int& at = row.inStock ? rs : r;
    if (row.label)
      grid->addWidget(Caption(QString::fromLatin1(row.label), box), at, 0);
    else
      grid->addWidget(Add(IM::kIdCostLabels, Caption({}, box)), at, 0);
    for (int c = 0; c < 3; ++c) {
      // These blocks hold mostly figures and get the fixed font.
      const bool numbers = row.id == kColCost || row.id == kColStockOrders || row.id == kColStockHand ||
                           row.id == kColWeight || row.id == kColCube;
      QLabel* l = Add(row.id + c, Static({}, box, numbers));
      if (row.id == kColCaption || row.id == kColCaption + 3) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
      }
      grid->addWidget(l, at, c + 1);
    }
    ++at;
  }
  // After the loop r is 8 and rs is 3, one past the last row of each grid. The stretch on that
  // empty row takes the spare height, so the filled rows stay together at the top.
  units->setRowStretch(r, 1);
  stock->setRowStretch(rs, 1);
  const int charW = fontMetrics().horizontalAdvance(QLatin1Char('W'));
  for (int c = 1; c <= 3; ++c) {
    units->setColumnStretch(c, 1);
    // A minimum taken from the font keeps the columns from jumping when the next item has shorter
    // texts.
    units->setColumnMinimumWidth(c, charW * 10);
    stock->setColumnMinimumWidth(c, charW * 5);
  }
  unitsRow->addWidget(unitsBox, 3);
  unitsRow->addWidget(stockBox, 1);
  top->addLayout(unitsRow);

  m_notes = Add(IM::kIdNotes, new QTextBrowser(this));
  // With this off the browser does not follow a link itself; it only emits anchorClicked, and
  // OpenNoteLink decides whether anything opens.
  m_notes->setOpenLinks(false);
  m_notes->setMinimumHeight(fontMetrics().height() * 4);
  m_notes->setMaximumHeight(fontMetrics().height() * 7);
  connect(m_notes, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { vitrel::OpenNoteLink(u.toString()); });
  top->addWidget(m_notes);

  auto* buttons = new QGridLayout();
  const struct {
    int id;
    const char* text;
  } bs[] = {{IM::kIdPrevious, "<< Previous"}, {IM::kIdNext, "Next >>"},        {IM::kIdAddToOrder, "Add to Order ..."},
            {IM::kIdHistory, "History ..."},  {IM::kIdCustomers, "Customers ..."}, {IM::kIdViewNotes, "View Notes"},
            {IM::kIdCalculator, "Calculator ..."}, {IM::kIdClose, "Close"}};
  int at = 0;
  for (const auto& b : bs) {
    // Four buttons to a row: the fifth, with at = 4, starts the second row at column 0.
    buttons->addWidget(Add(b.id, Button(QString::fromLatin1(b.text), this)), at / 4, at % 4);
    ++at;
  }
  top->addLayout(buttons);

  // The number must belong to a push button added above, since the cast gives null for anything
  // else and the connection would fail.
  auto clicked = [this](int id, auto fn) {
    connect(qobject_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, fn);
  };
  clicked(IM::kIdNext, [this] { Step(1); });
  clicked(IM::kIdPrevious, [this] { Step(-1); });
  // Nothing in this dialog calls accept(), so closing it reports Cancel.
  clicked(IM::kIdClose, [this] { reject(); });
  clicked(IM::kIdAddToOrder, [this] {
    // The buttons are brought up to date after the call because the host's state may have changed
    // while the unit question was open or the item was being added.
    m_model.AddToOrder(m_model.ItemNumber(), CUnitSel::Chooser(this));
    UpdateButtons();
  });
  clicked(IM::kIdHistory, [this] {
    CString customer;
    // When the model has no customer to offer it answers false, and no history opens. The buttons
    // are refreshed in both cases.
    if (m_model.HistoryCustomer(customer)) ItemHist(customer, m_model.ItemNumber(), this);
    UpdateButtons();
  });
  clicked(IM::kIdCustomers, [this] {
    ItemCustHist(m_model.ItemNumber(), this);
    UpdateButtons();
  });
  clicked(IM::kIdViewNotes, [this] {
    // UpdateButtons does not cover this button, so it stays enabled and the test is made at the
    // click.
    if (m_model.CanViewNotes()) VitrelItemNotes(m_model.ItemNumber(), this);
    UpdateButtons();
  });
  clicked(IM::kIdCalculator, [this] {
    double value = 0.0;
    DisplayCalculator(&value, this);
  });

  // This must follow the layout, because UpdateButtons and Refresh reach the controls by number
  // without testing for null. Refresh runs whatever LoadItem answers, so after a failed load the
  // dialog shows what the model then holds.
  UpdateButtons();
  m_model.LoadItem(0);
  Refresh();
}

void CItemInfoDlg::Refresh() {
  for (int id : {IM::kIdItem, IM::kIdVendorItem, IM::kIdManufacturer, IM::kIdCategory, IM::kIdProductLine,
                 IM::kIdCategoryName, IM::kIdServing, IM::kIdShelf, IM::kIdBuyer, IM::kIdSubstituteCount,
                 IM::kIdSuggestCount, IM::kIdCostLabels})
    qobject_cast<QLabel*>(Control(id))->setText(Q(m_model.Text(id)));
  for (int c = 0; c < 3; ++c) {
    const IM::UnitColumn& col = m_model.Column(c);
    // Pairs the first number of each block with the column's text. The unit appears twice, once
    // for each box: for c = 1 the labels 1237 and 1240 both receive it.
    const std::pair<int, const CString*> cells[] = {
        {kColCaption, &col.unit},      {kColDate, &col.dates},     {kColCost, &col.costs},
        {kColCube, &col.cube},         {kColPack, &col.packBin},   {kColSuffix, &col.suffixPricing},
        {kColSizeUnit, &col.sizeUnit}, {kColWeight, &col.weightSize}, {kColStockOrders, &col.stockOrders},
        {kColStockHand, &col.stockHand}, {kColCaption + 3, &col.unit}};
    for (const auto& [id, text] : cells) {
      QString t = Q(*text);
      if (t.endsWith('\n')) t.chop(1);  // the cost lines each end in a break
      qobject_cast<QLabel*>(Control(id + c))->setText(t);
    }
  }
  auto fillList = [](QComboBox* box, const std::vector<CString>& list) {
    // The lists are rebuilt for each item, so the old entries go first. On an empty list
    // setCurrentIndex(0) selects nothing and currentIndex() stays -1.
    box->clear();
    for (const CString& s : list) box->addItem(Q(s));
    box->setCurrentIndex(0);
  };
  fillList(m_subs, m_model.List(IM::kIdSubstitutes));
  fillList(m_sugs, m_model.List(IM::kIdSuggestions));
  m_notes->setHtml(vitrel::NotesToHtml(m_model.Notes()));
  UpdateButtons();
}

// The model has to renew its answers first; only then are they read for the four buttons that
// depend on them.
void CItemInfoDlg::UpdateButtons() {
  m_model.UpdateButtons();
  for (int id : {IM::kIdHistory, IM::kIdAddToOrder, IM::kIdAddSub, IM::kIdAddSuggest})
    Control(id)->setEnabled(m_model.Enabled(id));
}

// When LoadItem answers false, the labels are left as they are and the item shown before stays on
// screen.
void CItemInfoDlg::Step(int direction) {
  if (m_model.LoadItem(direction)) Refresh();
}

// Serves both lists, told apart by number. An empty list passes -1 as the index, which is left to
// the model to handle.
void CItemInfoDlg::AddFromList(int listId) {
  QComboBox* box = listId == IM::kIdSubstitutes ? m_subs : m_sugs;
  m_model.AddSelected(listId, box->currentIndex(), CUnitSel::Chooser(this));
  UpdateButtons();
}

bool CItemInfoDlg::event(QEvent* e) {
  // The host's answers are asked again whenever the dialog comes back to the
  // front, since the order may have been opened or closed meanwhile; not
  // while a question waits for its answer (every click asks again after it).
  if (e->type() == QEvent::WindowActivate && !vitrel::CSharedAsker::Waiting()) UpdateButtons();
  return CIdDialog::event(e);
}

void CItemInfoDlg::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  CentreOverOwner();
}

// ---- CItemNotesDlg --------------------------------------------------------------

CItemNotesDlg::CItemNotesDlg(const CString& itemNo, QWidget* parent) : CIdDialog(parent), m_model(itemNo) {
  setWindowTitle(QStringLiteral("Item Notes"));
  auto* layout = new QVBoxLayout(this);
  // The model was built in the initialiser list, so heading and notes are ready here; they are not
  // refreshed later.
  auto* heading = Add(kIdHeading, new QLabel(Q(m_model.Heading()), this));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  layout->addWidget(heading);
  auto* notes = Add(kIdNotes, new QTextBrowser(this));
  notes->setOpenLinks(false);
  notes->setHtml(vitrel::NotesToHtml(m_model.Notes()));
  connect(notes, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { vitrel::OpenNoteLink(u.toString()); });
  layout->addWidget(notes);
  auto* close = Add(2, Button(QStringLiteral("Close"), this));
  // Enter closes the window. Close rejects, so the result is Cancel.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout();
  row->addStretch();
  row->addWidget(close);
  row->addStretch();
  layout->addLayout(row);
  resize(520, 360);
}

// ---- COrderHistDlg --------------------------------------------------------------

namespace {
// Six caption lines stand beside one label: the name, three address lines, the attention and the
// city. The address text must bring its lines in that order. The caller creates and registers the
// label; here it is only placed.
void AddressRows(QGridLayout* grid, int row, QWidget* parent, QLabel* address) {
  grid->addWidget(Caption(QStringLiteral("Name:\nAddr:\n:\n:\nAttn:\nCity:"), parent), row, 0);
  grid->addWidget(address, row, 1);
}
}  // namespace

COrderHistDlg::COrderHistDlg(const CString& customer, QWidget* parent) : CIdDialog(parent), m_model(customer) {
  setWindowTitle(QStringLiteral("Customer Order History"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->addWidget(Caption(QStringLiteral("Customer:"), this), 0, 0);
  grid->addWidget(Add(kIdCustomer, Static(Q(m_model.ShownCustomer()), this)), 0, 1);
  AddressRows(grid, 1, this, Add(kIdAddress, Static(Q(m_model.Address()), this)));
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  m_list = Add(kIdList, ReportList(this));
  m_list->setHeaderLabels({"Order", "Total", "Lines", "Date", "Status"});
  const int w = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Widths are counted in digits of the dialog's font, plus 16 pixels of padding: with digits 7
  // pixels wide the first column gets 16 * 7 + 16 = 128. Their sum becomes the list's minimum
  // width, so all columns show without scrolling sideways.
  const int widths[] = {16, 12, 7, 12, 11};
  int total = 0;
  for (int c = 0; c < 5; ++c) {
    m_list->setColumnWidth(c, widths[c] * w + 16);
    total += widths[c] * w + 16;
  }
  for (const COrderHistModel::Row& row : m_model.Rows()) {
    // A row is one text with tabs between its fields, in the order of the headings.
    auto* item = new QTreeWidgetItem(Q(row.text).split('\t'));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_list->addTopLevelItem(item);
  }
  m_list->setMinimumWidth(total + 2 * m_list->frameWidth() + 4);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { ViewOrder(); });
  layout->addWidget(m_list);

  auto* row = new QHBoxLayout();
  row->addStretch();
  auto* view = Add(kIdView, new QPushButton(QStringLiteral("View Order"), this));
  // Enter opens the selected order here; the Close button is not the default as it is in the
  // notes.
  view->setDefault(true);
  connect(view, &QPushButton::clicked, this, &COrderHistDlg::ViewOrder);
  auto* close = Add(2, Button(QStringLiteral("Close"), this));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(view);
  row->addWidget(close);
  layout->addLayout(row);
}

void COrderHistDlg::ViewOrder() {
  QTreeWidgetItem* current = m_list->currentItem();
  // A row can be current without being selected, so both are tested, and -1 tells the model that
  // no order is chosen. The list index serves as the model's row number because the rows were
  // added in model order and are not sorted.
  const int row = current && current->isSelected() ? m_list->indexOfTopLevelItem(current) : -1;
  const int result = m_model.ViewOrder(row, VitrelApp().HostWindow());
  // 0 keeps the dialog open. Any other value ends it and becomes the result of exec(), which
  // ResultOf passes on to the exports.
  if (result != 0) done(result);
}

void COrderHistDlg::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  CentreOverOwner();
}

// ---- CItemHistDlg ---------------------------------------------------------------

CItemHistDlg::CItemHistDlg(const CString& customer, const CString& item, QWidget* parent, int costLevel)
    : CIdDialog(parent), m_model(customer, item, costLevel) {
  setWindowTitle(QStringLiteral("Item History"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->addWidget(Caption(QStringLiteral("Item:"), this), 0, 0);
  grid->addWidget(Add(kIdItem, Static(Q(m_model.ItemNumber()), this)), 0, 1);
  grid->addWidget(Caption(QStringLiteral("Customer:"), this), 1, 0);
  grid->addWidget(Add(kIdCustomer, Static(Q(m_model.Customer()), this)), 1, 1);
  AddressRows(grid, 2, this, Add(kIdAddress, Static(Q(m_model.Address()), this)));
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  // Headings, widths and alignments belong together by position. A new column needs an entry in
  // all three and a change to each 9 below.
  auto* list = Add(kIdList, ReportList(this));
  list->setHeaderLabels({"Invoice #", "Unit", "Date", "Qty Shp", "Price", "Cde", "Tx", Q(m_model.CostHeading()),
                         Q(m_model.MarginHeading())});
  // The headings of the cost columns are controls of their own.
  Add(kIdCostHeading, new QLabel(Q(m_model.CostHeading()), this))->hide();
  // Hidden because the list's header already shows the text; the label only makes it available
  // under its number.
  Add(kIdMarginHeading, new QLabel(Q(m_model.MarginHeading()), this))->hide();
  list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Measured after the fixed font is set, as the widths below count characters of that font.
  const int w = list->fontMetrics().averageCharWidth();
  const int widths[] = {14, 5, 12, 8, 10, 6, 3, 10, 10};
  const Qt::Alignment align[] = {Qt::AlignLeft,  Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
                                 Qt::AlignLeft,  Qt::AlignLeft, Qt::AlignRight,   Qt::AlignRight};
  int total = 0;
  for (int c = 0; c < 9; ++c) {
    list->setColumnWidth(c, widths[c] * w + 14);
    list->headerItem()->setTextAlignment(c, align[c] | Qt::AlignVCenter);
    total += widths[c] * w + 14;
  }
  for (const CString& text : m_model.Rows()) {
    // A text with fewer than nine fields is filled up with empty cells and a longer one is cut:
    // seven fields get two empty ones.
    QStringList fields = Q(text).split('\t');
    while (fields.size() < 9) fields << QString();
    auto* row = new QTreeWidgetItem(fields.mid(0, 9));
    for (int c = 0; c < 9; ++c) {
      row->setTextAlignment(c, align[c] | Qt::AlignVCenter);
      // A gap before the next column's text.
      if (align[c] == Qt::AlignRight) row->setText(c, row->text(c) + ' ');
    }
    list->addTopLevelItem(row);
  }
  list->setMinimumWidth(total + 24);
  layout->addWidget(list);

  auto* row = new QHBoxLayout();
  row->addStretch();
  auto* close = Add(2, new QPushButton(QStringLiteral("Close"), this));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(close);
  layout->addLayout(row);
}

void CItemHistDlg::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  CentreOverOwner();
}

// ---- CItemCustHist --------------------------------------------------------------

CItemCustHist::CItemCustHist(const CString& itemNo, QWidget* parent, int costLevel)
    : CIdDialog(parent), m_model(itemNo, costLevel) {
  setWindowTitle(QStringLiteral("Customers Who Have Purchased Item In The Past"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Add(kIdHeading, Static(Q(m_model.Heading()), this)));
  auto* list = Add(kIdList, ReportList(this));
  // setItemDelegate does not take ownership, so the list is made the delegate's parent and deletes
  // it.
  list->setItemDelegate(new CGridDelegate(list));
  QStringList headings;
  for (const auto& c : m_model.Columns()) headings << QString::fromLatin1(c.heading);
  list->setHeaderLabels(headings);
  int total = 0;
  // The cost level makes this six to nine columns, so the loops run over the model's list and not
  // over a fixed count.
  const auto& columns = m_model.Columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    // These widths are pixels from the model, unlike the character counts of the other two lists.
    list->setColumnWidth(static_cast<int>(c), columns[c].width);
    list->headerItem()->setTextAlignment(static_cast<int>(c),
                                         (columns[c].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    total += columns[c].width;
  }
  for (const auto& cells : m_model.Rows()) {
    QStringList texts;
    for (const CString& s : cells) texts << Q(s);
    auto* row = new QTreeWidgetItem(texts);
    for (size_t c = 0; c < columns.size(); ++c) {
      row->setTextAlignment(static_cast<int>(c),
                            (columns[c].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      // The trailing blank keeps a right-aligned figure clear of the next column.
      if (columns[c].right) row->setText(static_cast<int>(c), row->text(static_cast<int>(c)) + ' ');
    }
    list->addTopLevelItem(row);
  }
  list->setMinimumWidth(total + 24);
  layout->addWidget(list);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The box creates and owns both buttons; here they are only registered, under the numbers the
  // exports use for OK and Cancel. The two differ in nothing but the result.
  Add(1, box->button(QDialogButtonBox::Ok));
  Add(2, box->button(QDialogButtonBox::Cancel));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
}

void CItemCustHist::showEvent(QShowEvent* e) {
  CIdDialog::showEvent(e);
  CentreOverOwner();
}
