/*
 * Puts the item list, its labels and its buttons in one modeless window and passes each button's
 * click to the model it owns, which does the work. Before the model is built, ports the caller
 * left unset are filled with dialogs and cursor handling that belong to this window. The model
 * answers through listChanged and focusList, and ShowAll then copies its texts into the controls.
 * Opening has two stages: the constructor builds, sizes and fills the window, and the first show
 * event queues the category count and the word search.
 */
#include "pricebookdlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "beep.h"
#include "categorydlg.h"
#include "popupdlg.h"
#include "pricebooklistview.h"
#include "priceconfigdlg.h"
#include "smalldlgs.h"

using pricebook::CPriceBookModel;

namespace {

// The prefix must stay two characters long: the constructor cuts it off with mid(2) to get a
// label's number back, so "id2001" would give 2001.
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// The rows the list shows without scrolling, in single display lines.
constexpr int kVisibleLines = 22;

// The dialog's own windows behind the model's ports that are not set.
pricebook::PriceBookPorts WithDialogs(pricebook::PriceBookPorts ports, const CString& profile, QWidget* dialog) {
  // A port is filled only when it is empty, so a caller can put its own function in place of the
  // window's. The closures hold the dialog as a plain pointer and must not run after the window is
  // gone.
  if (!ports.runConfigDialog)
    ports.runConfigDialog = [profile, dialog] {
      CPriceBookConfigDlg config(profile, dialog);
      return config.exec() == QDialog::Accepted;
    };
  if (!ports.beep) ports.beep = [] { framework::Beep(); };
  if (!ports.runCategoryDialog)
    ports.runCategoryDialog = [dialog](pricebook::CCategoryModel& categories) {
      CCategoryDlg dlg(categories, dialog);
      return dlg.exec() == QDialog::Accepted;
    };
  if (!ports.askFindText)
    ports.askFindText = [dialog](CString& text) {
      CItemNameDlg dlg(dialog);
      if (dlg.exec() != QDialog::Accepted) return false;
      text = dlg.Text();
      return true;
    };
  if (!ports.handOff.askAddTo)
    ports.handOff.askAddTo = [dialog](const pricebook::AddToQuestion& q) { return CItemAddSell::Ask(q, dialog); };
  if (!ports.waitCursor)
    ports.waitCursor = [](bool on) {
      // Qt stacks override cursors, so each call with true needs one with false, or the wait
      // cursor stays.
      if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
      else
        QApplication::restoreOverrideCursor();
    };
  if (!ports.categoryUi.showStatus) {
    // The one-line status window while the categories are counted.
    auto status = std::make_shared<std::unique_ptr<CInfoDlg>>();
    // Both closures share one holder for the window: the first text creates it, later texts reuse
    // it, and closing empties the holder, so the next count starts with a new window and a second
    // close does nothing.
    ports.categoryUi.showStatus = [status, dialog](const CString& text) {
      if (!*status) *status = std::make_unique<CInfoDlg>(dialog);
      (*status)->SetMessage(text);
      (*status)->Show(dialog);
    };
    ports.categoryUi.closeStatus = [status] {
      if (*status) (*status)->Close();
      status->reset();
    };
  }
  // Must follow the waitCursor default above, so that the category count gets the window's wait
  // cursor when the caller set neither port.
  if (!ports.categoryUi.waitCursor) ports.categoryUi.waitCursor = ports.waitCursor;
  return ports;
}

}  // namespace

// The closures keep a reference to the dialog, so it must outlive the main window that receives
// them; main resets the frame before the dialog, which keeps to that order.
pricebook::MainWindowPorts DialogWindowPorts(CPriceBookDlg& dialog, std::function<void()> endProgram) {
  pricebook::MainWindowPorts p;
  p.showDialog = [&dialog](pricebook::Shown shown) { dialog.ShowAs(shown); };
  p.raiseDialog = [&dialog] { dialog.RaiseToTop(); };
  p.bringForward = [&dialog] { dialog.BringForward(); };
  p.endProgram = std::move(endProgram);
  // The display dialogs' questions and items go where the dialog's own do.
  p.programs = dialog.Model().Ports().programs;
  p.handOff = dialog.Model().Ports().handOff;
  return p;
}

CPriceBookDlg::CPriceBookDlg(const CString& profileSection, pricebook::PriceBookPorts ports, void* host,
                             QWidget* parent)
    : QDialog(parent), m_model(profileSection, WithDialogs(std::move(ports), profileSection, this)), m_host(host) {
  setWindowTitle(QStringLiteral("Item Selection"));
  setObjectName(QStringLiteral("id2001"));
  setModal(false);

  m_label = new QLabel(this);
  m_label->setObjectName(IdName(CPriceBookModel::kIdLabel));
  m_heading = new QLabel(this);
  m_heading->setObjectName(IdName(CPriceBookModel::kIdHeading));
  m_heading->setTextFormat(Qt::PlainText);
  m_count = new QLabel(this);
  m_count->setObjectName(IdName(CPriceBookModel::kIdCount));
  m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* l : {m_label, m_heading, m_count}) m_controls[l->objectName().mid(2).toInt()] = l;

  m_listView = new CPriceBookListView(m_model.List(), this);
  m_listView->List()->setObjectName(IdName(CPriceBookModel::kIdList));
  m_controls[CPriceBookModel::kIdList] = m_listView->List();
  m_listView->onSelect = [this](int row) { m_model.OnSelectEntry(row); };
  // The row is handed over first, since OnAddToOrder takes no row of its own.
  m_listView->onActivate = [this](int row) {
    m_model.OnSelectEntry(row);
    m_model.OnAddToOrder();
  };
  m_progress = new CSearchProgress(m_model.Progress(), this);

  auto* headingRow = new QHBoxLayout;
  headingRow->addWidget(m_label);
  headingRow->addWidget(m_heading, 1);
  headingRow->addWidget(m_count);

  auto* buttons = new QHBoxLayout;
  QPushButton* newItems = AddButton(CPriceBookModel::kIdNewItems, QStringLiteral("New Items"));
  connect(newItems, &QPushButton::clicked, this, [this] { m_model.ShowNewItems(); });
  buttons->addWidget(newItems);
  QPushButton* category = AddButton(CPriceBookModel::kIdCategory, QStringLiteral("Category ..."));
  connect(category, &QPushButton::clicked, this, [this] { m_model.OnCategory(); });
  buttons->addWidget(category);
  QPushButton* find = AddButton(CPriceBookModel::kIdFind, QStringLiteral("Find ..."));
  connect(find, &QPushButton::clicked, this, [this] { m_model.OnFind(); });
  buttons->addWidget(find);
  QPushButton* configure = AddButton(CPriceBookModel::kIdConfigure, QStringLiteral("Configure ..."));
  configure->setVisible(m_model.ConfigureShown());
  connect(configure, &QPushButton::clicked, this, [this] {
    m_model.OnConfigure();
    // Changed settings may give the list wider columns.
    FitWidth();
  });
  buttons->addWidget(configure);
  QPushButton* detail = AddButton(CPriceBookModel::kIdItemDetail, QStringLiteral("Item Detail..."));
  connect(detail, &QPushButton::clicked, this, [this] { m_model.OnItemDetail(static_cast<QWidget*>(this), m_host); });
  buttons->addWidget(detail);
  QPushButton* add = AddButton(CPriceBookModel::kIdAddToOrder, QStringLiteral("Add To Order"));
  connect(add, &QPushButton::clicked, this, [this] { m_model.OnAddToOrder(); });
  buttons->addWidget(add);
  buttons->addStretch(1);
  QPushButton* close = AddButton(CPriceBookModel::kIdClose, QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, [this] { m_model.OnClose(); });
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(headingRow);
  layout->addWidget(m_listView, 1);
  layout->addLayout(buttons);

  // Both callbacks are set before OnCreate runs below, so a change of the list made there already
  // reaches the controls.
  m_model.listChanged = [this] { ShowAll(); };
  m_model.focusList = [this] { m_listView->List()->setFocus(); };

  // The list keeps its height; the window grows only wider.
  QListView* list = m_listView->List();
  // With a font 16 pixels high and a 1 pixel frame this is 22 * 16 + 2 = 354 pixels.
  list->setMinimumHeight(list->fontMetrics().height() * kVisibleLines + 2 * list->frameWidth());
  // This minimum has to be set before FitWidth, which reads it as its lower bound.
  setMinimumWidth(std::max(layout->sizeHint().width(), 80 * fontMetrics().averageCharWidth()));
  FitWidth();
  setFixedHeight(layout->sizeHint().height());

  ShowAll();
  m_model.OnCreate(static_cast<QWidget*>(this));
}

void CPriceBookDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again after the window was hidden, so the flag keeps the count and the search
  // to the first one.
  if (m_opened) return;
  m_opened = true;
  // Once the window is up and the program serves its messages: the
  // categories are counted (a message about their tables shows over the
  // window), then the word search opens.
  QTimer::singleShot(0, this, [this] {
    m_model.LoadCategories();
    if (m_model.Ports().findOnOpen) m_model.OnFind();
  });
}

void CPriceBookDlg::FitWidth() {
  // Wide enough for the layout's columns at their full width and the
  // prices, within the screen.
  QListView* list = m_listView->List();
  const int rows = m_model.List().FullWidth(std::max(1, list->fontMetrics().averageCharWidth()));
  // The pixels beside the rows: both frame edges, a scroll bar and the layout's side margins. With
  // 700 for the rows, 40 here and a minimum of 600, the width becomes 740.
  const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                     layout()->contentsMargins().left() + layout()->contentsMargins().right();
  int width = std::max(minimumWidth(), rows + chrome);
  if (isVisible()) width = std::max(width, this->width());  // only ever wider once shown
  // Applied last, so the screen's width wins over the columns and over the present width.
  if (const QScreen* screen = this->screen()) width = std::min(width, screen->availableGeometry().width());
  resize(width, height());
}

QPushButton* CPriceBookDlg::AddButton(int id, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(IdName(id));
  // No button answers Return: the list takes it.
  b->setAutoDefault(false);
  b->setDefault(false);
  m_controls[id] = b;
  return b;
}

QWidget* CPriceBookDlg::Control(int id) const {
  const auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void CPriceBookDlg::ShowAll() {
  m_label->setText(m_model.Label().ToQString());
  m_heading->setText(m_model.Heading().ToQString());
  m_count->setText(m_model.CountText().ToQString());
  m_listView->Reload();
}

void CPriceBookDlg::ShowAs(pricebook::Shown shown) {
  switch (shown) {
    case pricebook::Shown::Hidden: hide(); break;
    case pricebook::Shown::Minimized: showMinimized(); break;
    case pricebook::Shown::Maximized: showMaximized(); break;
    case pricebook::Shown::Normal: showNormal(); break;
  }
}

void CPriceBookDlg::RaiseToTop() {
  raise();
  if (!isMinimized()) activateWindow();
}

void CPriceBookDlg::BringForward() {
  // The dialog's last active window: a dialog it opened, else itself.
  QWidget* top = QApplication::activeModalWidget();
  if (!top) top = this;
  // Restoring and showing come first, because a minimised or hidden window cannot be brought to
  // the front.
  if (top->isMinimized()) top->showNormal();
  if (!top->isVisible()) top->show();
  top->raise();
  top->activateWindow();
}

// Escape reaches a dialog as reject. The base version is not called, as it would hide the window
// and set a result.
void CPriceBookDlg::reject() { showMinimized(); }

void CPriceBookDlg::closeEvent(QCloseEvent* event) {
  // The close box only minimises; Close ends the program.
  event->ignore();
  showMinimized();
}

void CPriceBookDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QStringLiteral("&About Online Price Book..."));
  // exec waits for the choice and gives null when the menu is dismissed, so nothing opens then.
  if (menu.exec(event->globalPos()) == about) {
    CAboutDlg box("ORLINDA", this);
    box.exec();
  }
}
