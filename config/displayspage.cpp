/*
 * Lets the user edit the field layout of one display at a time: the list holds a row per field and
 * the controls below it edit the selected one. A handler passes the new value to the model, then
 * ShowAll writes the model's state back into the list and the controls, so a refused value
 * corrects itself on screen. m_updating is set during that write-back to keep the signals it
 * raises from returning to the model as edits. OnFirstShow has to open the model before there is
 * anything to edit.
 */
#include "displayspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Model = CConfigDisplaysModel;

// The object name carries the control id, so 317 gives "id317" and findChild can reach the widget
// by it.
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// The list's columns; the numbers stand right so that they line up.
const char* const kHeadings[] = {"Field Name", "Status", "Width", "Align.", "Seq.", "Label"};
// Must agree with the headings above and with RowCells: ShowAll reads cells 0 to 5 of each row, so
// a row has to supply at least six.
constexpr int kColumns = 6;

}  // namespace

CConfigDisplays::CConfigDisplays(int display, CConfigDisplaysModel::Ports ports, QWidget* parent)
    : CConfigPage(parent), m_model(std::move(ports)), m_requestedDisplay(display) {
  CreateControls();
}

void CConfigDisplays::CreateControls() {
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* displayLabel = new QLabel(QStringLiteral("Display Name:"), this);
  top->addWidget(displayLabel);
  m_displays = new QComboBox(this);
  m_displays->setObjectName(IdName(kIdDisplayCombo));
  // Items go in by display number, so a combo index can be passed straight to ChooseDisplay and
  // Display() straight to setCurrentIndex.
  for (int d = 0; d < displaylayout::kDisplayCount; ++d)
    m_displays->addItem(QString::fromLatin1(displaylayout::DisplayName(d)));
  displayLabel->setBuddy(m_displays);
  top->addWidget(m_displays, 1);
  layout->addLayout(top);

  m_list = new QTreeWidget(this);
  m_list->setObjectName(IdName(kIdFieldList));
  m_list->setColumnCount(kColumns);
  QStringList headings;
  for (const char* h : kHeadings) headings << QString::fromLatin1(h);
  m_list->setHeaderLabels(headings);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  const QFontMetrics fm = m_list->fontMetrics();
  // Column widths are measured from sample texts in the list's own font plus 16 pixels of margin,
  // so they follow the font size.
  m_list->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Last invoice # + margin pct.")) + 16);
  m_list->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Disabled")) + 16);
  for (int c : {2, 4}) m_list->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral("Width")) + 16);
  m_list->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Center")) + 16);
  m_list->header()->setStretchLastSection(true);
  // Every column in view, the label with room for a usual caption, and a
  // good part of a display's fields at once.
  int width = fm.horizontalAdvance(QStringLiteral("Description and more")) +
              m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * m_list->frameWidth();
  for (int c = 0; c < kColumns - 1; ++c) width += m_list->columnWidth(c);
  m_list->setMinimumSize(width, fm.height() * 18);
  layout->addWidget(m_list, 1);

  m_fieldName = new QLabel(this);
  m_fieldName->setObjectName(IdName(kIdFieldName));
  QFont bold = m_fieldName->font();
  bold.setBold(true);
  m_fieldName->setFont(bold);
  layout->addWidget(m_fieldName);

  auto* grid = new QGridLayout;
  m_displayed = new QCheckBox(QStringLiteral("&Displayed"), this);
  m_displayed->setObjectName(IdName(kIdDisplayed));
  grid->addWidget(m_displayed, 0, 0);
  m_newLine = new QCheckBox(QStringLiteral("Start a &New Line"), this);
  m_newLine->setObjectName(IdName(kIdNewLine));
  grid->addWidget(m_newLine, 1, 0);

  auto* widthLabel = new QLabel(QStringLiteral("&Width:"), this);
  m_width = new QSpinBox(this);
  m_width->setObjectName(IdName(kIdWidth));
  // Keyboard tracking stays on here, unlike for the sequence: typing "12" over the old number
  // sends width 1 and then 12. That is why TakePendingEdits has no width to collect.
  m_width->setRange(0, 100);
  widthLabel->setBuddy(m_width);
  grid->addWidget(widthLabel, 0, 1, Qt::AlignRight);
  grid->addWidget(m_width, 0, 2);
  auto* sequenceLabel = new QLabel(QStringLiteral("&Sequence Number:"), this);
  m_sequence = new QSpinBox(this);
  m_sequence->setObjectName(IdName(kIdSequence));
  m_sequence->setRange(0, 100);
  // A typed number is taken when the typing is done, not digit by digit:
  // "12" must not swap with sequence 1 on its way.
  m_sequence->setKeyboardTracking(false);
  sequenceLabel->setBuddy(m_sequence);
  grid->addWidget(sequenceLabel, 1, 1, Qt::AlignRight);
  grid->addWidget(m_sequence, 1, 2);

  auto* alignment = new QGroupBox(QStringLiteral("Alignment"), this);
  auto* radios = new QHBoxLayout(alignment);
  m_left = new QRadioButton(QStringLiteral("&Left"), alignment);
  m_left->setObjectName(IdName(kIdLeft));
  m_center = new QRadioButton(QStringLiteral("&Center"), alignment);
  m_center->setObjectName(IdName(kIdCenter));
  m_right = new QRadioButton(QStringLiteral("&Right"), alignment);
  m_right->setObjectName(IdName(kIdRight));
  for (QRadioButton* r : {m_left, m_center, m_right}) radios->addWidget(r);
  grid->addWidget(alignment, 0, 3, 2, 1);

  auto* labelLabel = new QLabel(QStringLiteral("L&abel:"), this);
  m_label = new QLineEdit(this);
  m_label->setObjectName(IdName(kIdLabelEdit));
  labelLabel->setBuddy(m_label);
  grid->addWidget(labelLabel, 2, 0);
  grid->addWidget(m_label, 2, 1, 1, 3);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto* restore = new QPushButton(QStringLiteral("Restore Default Values"), this);
  restore->setObjectName(IdName(kIdRestore));
  // In a dialog a push button is an auto-default one unless told otherwise, and Enter pressed in a
  // field could then restore the defaults.
  restore->setAutoDefault(false);
  bottom->addWidget(restore);
  layout->addLayout(bottom);

  // Each event goes to the model; the page then shows the model's state.
  auto after = [this] {
    // The whole list is refreshed, not just the entry, because an edit also changes the text of
    // the rows.
    ShowAll();
    NotifyChanged();
  };
  // activated comes only from a choice by the user, not from the setCurrentIndex in ShowAll.
  connect(m_displays, &QComboBox::activated, this, [this, after](int index) {
    if (m_updating) return;
    // Must come before ChooseDisplay: afterwards the typed label would go to an entry of the newly
    // chosen display.
    TakePendingEdits();
    m_model.ChooseDisplay(index);
    after();
  });
  // The signal also comes when the list is cleared or loses its current item; a null item is
  // passed on as row -1, no selection. Selecting a row edits nothing, so there is no
  // NotifyChanged.
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (m_updating) return;
    m_model.SelectRow(item ? m_list->indexOfTopLevelItem(item) : -1);
    ShowEntry();
  });
  connect(m_displayed, &QCheckBox::clicked, this, [this, after](bool checked) {
    if (m_updating) return;
    m_model.SetDisplayed(checked);
    after();
  });
  connect(m_newLine, &QCheckBox::clicked, this, [this, after](bool checked) {
    if (m_updating) return;
    m_model.SetNewLine(checked);
    after();
  });
  // valueChanged, unlike the clicked of the check boxes, is also raised by setValue, so without
  // the m_updating test ShowEntry would feed its own values back into the model.
  connect(m_width, &QSpinBox::valueChanged, this, [this, after](int value) {
    if (m_updating) return;
    m_model.SetWidth(value);
    after();
  });
  connect(m_sequence, &QSpinBox::valueChanged, this, [this, after](int value) {
    if (m_updating) return;
    m_model.SetSequence(value);  // a refused number: the spin shows the entry's again
    after();
  });
  const std::pair<QRadioButton*, Model::Alignment> buttons[] = {
      {m_left, Model::Alignment::Left}, {m_center, Model::Alignment::Center}, {m_right, Model::Alignment::Right}};
  for (const auto& [button, value] : buttons)
    connect(button, &QRadioButton::clicked, this, [this, after, value] {
      if (m_updating) return;
      m_model.SetAlignment(value);
      after();
    });
  // Raised on Enter or when the focus leaves, not for each key; a label still being typed is
  // therefore unknown to the model until TakePendingEdits reads it.
  connect(m_label, &QLineEdit::editingFinished, this, [this, after] {
    if (m_updating) return;
    m_model.SetLabel(CString::FromQString(m_label->text()));
    after();
  });
  connect(restore, &QPushButton::clicked, this, [this, after] {
    // A false result means there is nothing new to show or to report.
    if (m_model.RestoreDefaults()) after();
  });
}

// The model is opened here and not in the constructor; until then the combo has its names but the
// list has no rows.
void CConfigDisplays::OnFirstShow() {
  m_model.Open(m_requestedDisplay);
  ShowAll();
  NotifyChanged();
}

void CConfigDisplays::TakePendingEdits() {
  if (m_updating) return;
  // The label goes first: interpretText may raise valueChanged, whose handler runs ShowAll, and
  // that would replace the typed text with the model's old label.
  m_model.SetLabel(CString::FromQString(m_label->text()));
  // With keyboard tracking off, a typed "12" is still only text. This call turns it into the
  // value, and the valueChanged handler then passes 12 to SetSequence before the caller goes on.
  m_sequence->interpretText();  // a number typed but not yet entered
}

bool CConfigDisplays::OnApply() {
  TakePendingEdits();
  const bool saved = m_model.Apply();
  // Runs after a failed save too, so that the pending edits just taken show in the list.
  ShowAll();
  return saved;
}

void CConfigDisplays::ShowAll() {
  m_updating = true;
  m_displays->setCurrentIndex(m_model.Display());
  const int rows = m_model.RowCount();
  // Rows are rebuilt only when their number changes, say from 20 to 24. Otherwise the items stay
  // and only differing cells are rewritten, which keeps the list from being reset at each edit.
  if (m_list->topLevelItemCount() != rows) {
    m_list->clear();
    for (int row = 0; row < rows; ++row) {
      auto* item = new QTreeWidgetItem(m_list);
      for (int c : {2, 4}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  for (int row = 0; row < rows; ++row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const std::vector<CString> cells = m_model.RowCells(row);
    for (int c = 0; c < kColumns; ++c) {
      QString text = cells[static_cast<size_t>(c)].ToQString();
      // The numbers are aligned by the item's right alignment, so spaces in the cell text would
      // push them out of line.
      if (c == 2 || c == 4) text = text.trimmed();
      if (item->text(c) != text) item->setText(c, text);
    }
  }
  // m_updating is a plain flag, not a counter: ShowEntry sets it again and clears it at its end,
  // so nothing that needs the guard may follow that call.
  m_updating = false;
  ShowEntry();
}

// Shows the selected entry without touching the cells. With no entry the controls are disabled and
// show empty or zero values.
void CConfigDisplays::ShowEntry() {
  m_updating = true;
  const int row = m_model.SelectedRow();
  if (row >= 0 && row < m_list->topLevelItemCount()) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (m_list->currentItem() != item) m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
  } else {
    m_list->setCurrentItem(nullptr);
  }
  const CFieldInfo* entry = m_model.Selected();
  const bool any = entry != nullptr;
  for (QWidget* w :
       std::initializer_list<QWidget*>{m_displayed, m_width, m_sequence, m_left, m_center, m_right, m_newLine, m_label})
    w->setEnabled(any);
  m_fieldName->setText(any ? entry->m_name.ToQString() : QString());
  m_displayed->setChecked(any && entry->m_shown != 0);
  m_newLine->setChecked(any && entry->m_newLine != 0);
  // The spin boxes clamp to 0 to 100, so a stored 120 would show as 100; the guard keeps that
  // clamped number out of the model.
  m_width->setValue(any ? entry->m_width : 0);
  m_sequence->setValue(any ? entry->m_sequence : 0);
  const Model::Alignment a = Model::AlignmentOf(any ? entry->m_alignment : 0);
  // Qt ignores unchecking the checked button of an exclusive group, but checking another one
  // releases it, so the three calls work in this order for any change.
  m_left->setChecked(a == Model::Alignment::Left);
  m_center->setChecked(a == Model::Alignment::Center);
  m_right->setChecked(a == Model::Alignment::Right);
  // The limit must be set before the text: under an old limit of 5, a label of 12 characters would
  // be cut by setText. It is kept at 1 or more.
  m_label->setMaxLength(std::max(1, m_model.MaxLabelLength()));
  const QString label = any ? entry->m_label.ToQString() : QString();
  // setText moves the cursor to the end and clears the undo history, so an unchanged label is left
  // alone.
  if (m_label->text() != label) m_label->setText(label);
  m_updating = false;
}
