/*
 * Shows the category model as a tab bar over a three-column list and passes the user's clicks and
 * keys back to it. The model holds the current tab, the rows and the selection; ShowRows refills
 * the widgets from it after a tab change or a letter key. The tab bar is filled once, in the
 * constructor, so the model's categories must be loaded before the dialog is made.
 */
#include "categorydlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "popupdlg.h"

using pricebook::CCategoryModel;

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
// The rows the list shows without scrolling.
constexpr int kVisibleRows = 16;
}  // namespace

CCategoryDlg::CCategoryDlg(CCategoryModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QStringLiteral("Category Selection"));
  setObjectName(QStringLiteral("id2002"));

  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(IdName(CCategoryModel::kIdTabs));
  m_tabs->setExpanding(false);
  m_tabs->setUsesScrollButtons(true);
  for (const pricebook::CategoryTab& tab : m_model.Tabs()) m_tabs->addTab(pricebook::TabName(tab).ToQString());

  m_list = new QTreeWidget(this);
  m_list->setObjectName(IdName(CCategoryModel::kIdList));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Category"), QStringLiteral("Number")});
  m_list->header()->setSectionsMovable(false);
  m_list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  // Room for a description of 30 characters, the code and the count.
  const int cw = m_list->fontMetrics().averageCharWidth();
  m_list->setColumnWidth(0, 34 * cw);
  m_list->setColumnWidth(1, 10 * cw);
  m_list->setColumnWidth(2, 8 * cw);
  m_list->setMinimumWidth(54 * cw);
  m_list->setMinimumHeight(m_list->fontMetrics().height() * kVisibleRows);
  m_list->installEventFilter(this);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  box->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  connect(box, &QDialogButtonBox::accepted, this, &CCategoryDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->addWidget(m_tabs);
  layout->addWidget(m_list, 1);
  layout->addSpacing(8);
  layout->addWidget(box);

  // Connected after the tabs are added, because adding the first tab to an empty bar already emits
  // currentChanged.
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab == m_model.CurrentTab()) return;
    m_model.OnTabChanged(tab);
    ShowRows();
  });
  // ShowRows adds the items in the order of the model's rows, so an item's index is also the
  // model's row number.
  connect(m_list, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { m_model.OnSelectRow(item ? m_list->indexOfTopLevelItem(item) : -1); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

  // Picks the tab and row from the kept choice; ShowRows reads both, so it has to come second.
  m_model.OnInitDialog();
  ShowRows();
  adjustSize();
  framework::CentreOverOwner(this);
}

void CCategoryDlg::ShowRows() {
  // Without the blockers, clearing the list would report "no current item" to the model and wipe
  // the selected row before it is read below.
  const QSignalBlocker tabs(m_tabs), list(m_list);
  m_tabs->setCurrentIndex(m_model.CurrentTab());
  m_list->clear();
  for (const CString& row : m_model.Rows()) {
    // Takes RowText's tab-separated text apart again; trimming removes the padding that "%4d" puts
    // before a short count.
    const QStringList fields = row.ToQString().split(QLatin1Char('\t'));
    auto* item = new QTreeWidgetItem(m_list, {fields.value(0).trimmed(), fields.value(1), fields.value(2).trimmed()});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  const int row = m_model.SelectedRow();
  if (row >= 0) {
    m_list->setCurrentItem(m_list->topLevelItem(row));
    m_list->scrollToItem(m_list->topLevelItem(row));
  } else {
    m_list->setCurrentItem(nullptr);
  }
}

// The OK button and a double click both end here. When the model refuses for want of a selected
// row, the dialog stays open.
void CCategoryDlg::accept() {
  if (m_model.OnOk()) QDialog::accept();
}

bool CCategoryDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys without a single ASCII character, such as the arrows, go on to the list. A letter the
    // model takes is consumed, so the list's own keyboard search does not act on it too.
    if (text.size() == 1 && text[0].unicode() < 0x80 && m_model.OnKey(text[0].toLatin1())) {
      ShowRows();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
