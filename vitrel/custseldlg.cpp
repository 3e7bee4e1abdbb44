/*
 * Builds the widgets of the customer selection and keeps them in step with the model. A widget's
 * signal calls a model event, the model's notice runs Show, and Show copies the list, selection,
 * name and title back into the widgets. The name and selection handlers ignore signals that arrive
 * while the notice is showing, so the copying back is not taken for the user's input. Run lets the
 * model open first and starts the modal loop only when that gave no result.
 */
#include "custseldlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tabbedlist.h"
#include "vitrel.h"

using M = CCustSelectModel;

CGetCustDlg::CGetCustDlg(const vitrel::CustSelectArgs& args, vitrel::CCustomerUi& ui, QWidget* parent)
    : QDialog(parent), m_model(args, ui) {
  setWindowTitle(QStringLiteral("Customer Selection"));
  auto* layout = new QVBoxLayout(this);

  auto* find = new QHBoxLayout();
  find->addWidget(new QLabel(QStringLiteral("Find Customer:"), this));
  m_name = new QLineEdit(this);
  m_name->setMaxLength(30);
  // The filter sees Up and Down before the edit does, so the list can be walked while the focus
  // stays in the name.
  m_name->installEventFilter(this);
  find->addWidget(m_name, 1);
  m_title = new QLabel(QStringLiteral("All Customers"), this);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  find->addSpacing(12);
  find->addWidget(m_title);
  layout->addLayout(find);

  // Both callbacks read the model's current list at the time of the call. They follow a change of
  // list by themselves, but the row count may then differ, which is why Show calls Reset.
  m_lines = new CTabbedLines(
      6, [this] { return static_cast<int>(m_model.Lines().size()); },
      [this](int row) -> const CString& { return m_model.Lines()[static_cast<size_t>(row)].text; }, this);
  m_list = new CTabbedList(m_lines, {224, 1320, 1600, 1680, 2160}, this);
  m_list->setMinimumHeight(16 * m_list->fontMetrics().height());
  layout->addWidget(m_list, 1);

  auto* days = new QHBoxLayout();
  const std::pair<int, const char*> lists[] = {{M::kIdAll, "ALL"}, {M::kIdMon, "MON"}, {M::kIdTue, "TUE"},
                                               {M::kIdWed, "WED"}, {M::kIdThu, "THU"}, {M::kIdFri, "FRI"},
                                               {M::kIdSat, "SAT"}, {M::kIdSun, "SUN"}, {M::kIdQuote, "QUOTE"}};
  for (const auto& [id, caption] : lists) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    // A push button in a dialog is otherwise auto-default and would take the Enter key when
    // focused; with this off, Enter stays with the default button.
    b->setAutoDefault(false);
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const int which = id;
    connect(b, &QPushButton::clicked, this, [this, which] { m_model.ListButton(which); });
    days->addWidget(b);
    m_controls[id] = b;
  }
  layout->addLayout(days);

  auto* buttons = new QHBoxLayout();
  auto add = [&](int id, const char* caption) { return AddRowButton(buttons, m_controls, id, caption, this); };
  QPushButton* ok = add(M::kIdOk, "Continue ...");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CGetCustDlg::OnOk);
  connect(add(M::kIdOrderHist, "Order Hist ..."), &QPushButton::clicked, this,
          [this] { Finish(m_model.OrderHistory(this)); });
  connect(add(M::kIdInfo, "Info ..."), &QPushButton::clicked, this, [this] { Finish(m_model.Info(this)); });
  connect(add(M::kIdNotesList, "Notes List ..."), &QPushButton::clicked, this, [this] { m_model.NotesList(this); });
  connect(add(M::kIdAddCust, "Add Cust ..."), &QPushButton::clicked, this, [this] { m_model.AddCustomer(this); });
  connect(add(M::kIdDeleteCust, "Delete Cust"), &QPushButton::clicked, this, [this] { m_model.DeleteCustomer(); });
  buttons->addStretch(1);
  connect(add(M::kIdCancel, "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);

  // The quote-customer buttons only where the caller allows them; the order
  // history only once the library has that dialog.
  m_controls[M::kIdAddCust]->setVisible(m_model.QuoteButtonsShown());
  // Disabled as well as hidden, so that a click() made by code has no effect either.
  m_controls[M::kIdAddCust]->setEnabled(m_model.QuoteButtonsShown());
  m_controls[M::kIdDeleteCust]->setVisible(m_model.QuoteButtonsShown());
  m_controls[M::kIdDeleteCust]->setEnabled(m_model.QuoteButtonsShown());
  m_controls[M::kIdOrderHist]->setEnabled(m_model.OrderHistoryAvailable());

  connect(m_name, &QLineEdit::textEdited, this, [this](const QString& typed) {
    if (m_model.Notice().Showing()) return;
    // The edit types upper case.
    const QString upper = typed.toUpper();
    if (upper != typed) {
      // setText puts the cursor at the end, so the position is taken before and put back after;
      // otherwise a letter typed in the middle of a name would throw the cursor to its end.
      const int at = m_name->cursorPosition();
      m_name->setText(upper);
      m_name->setCursorPosition(at);
    }
    m_model.NameChanged(CString::FromQString(upper));
  });
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    // A row selected by Show must not come back as a pick: SelectLine takes over the whole name,
    // so typing SM would fill the edit with SMITH.
    if (!m_model.Notice().Showing()) m_model.SelectLine(now.isValid() ? now.row() : -1);
  });
  connect(m_list, &QTreeView::doubleClicked, this, [this] { OnOk(); });

  m_controls[M::kIdNameEdit] = m_name;
  m_controls[M::kIdList] = m_list;
  m_controls[M::kIdTitle] = m_title;
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  resize(sizeHint().expandedTo(QSize(m_list->sizeHint().width() + 24, 0)));
  // Connected last, when every widget that Show touches exists. The connection is declared after
  // the model and is therefore destroyed before it.
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

QWidget* CGetCustDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CGetCustDlg::Show() {
  // m_listShown starts at -1 and the model's version at 0, so the first call resets the lines. The
  // reset goes before SelectRow, whose row counts in the new list.
  if (m_listShown != m_model.ListVersion()) {
    m_listShown = m_model.ListVersion();
    m_lines->Reset();
  }
  m_list->SelectRow(m_model.Selected());
  // The name being typed is the model's already: its cursor stays.
  if (m_name->text() != m_model.NameText().ToQString()) m_name->setText(m_model.NameText().ToQString());
  m_title->setText(m_model.Title().ToQString());
}

void CGetCustDlg::Finish(int result) {
  if (result != CCustSelectModel::kStay) done(result);
}

void CGetCustDlg::OnOk() { Finish(m_model.Continue()); }

bool CGetCustDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_name && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // The model has moved by now, so the newly selected name is marked and the next letter typed
      // replaces it. The key is swallowed even when the selection could not move.
      if (m_model.MoveSelection(key == Qt::Key_Up ? -1 : 1)) m_name->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int CGetCustDlg::Run() {
  // The dialog is not yet executed here: with no customers, or a single one accepted, the caller
  // gets the result without it.
  const int at_once = m_model.Open(this);
  if (at_once != CCustSelectModel::kStay) return at_once;
  m_name->setFocus();
  return exec();
}
