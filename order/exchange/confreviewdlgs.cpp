/*
 * Shows the confirmation selection and the confirmation review as Qt dialogs over models that
 * supply the texts and decide what a click does. In the selection, a button passes the selected
 * row to the model, whose answer either keeps the dialog open with a beep or becomes its result.
 * In the review, the model moves to another order first, and Refresh() then rebuilds the labels
 * and lists from it. Line rows and their headings are laid out by one shared cell geometry. The
 * Run functions wrap each dialog in a modal call, and the last one hands them to the review flow
 * as callbacks.
 */
#include "confreviewdlgs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "beep.h"
#include "fileviewerdlg.h"
#include "popupdlg.h"

namespace {

// The object name a widget gets from its model id, so that it can be found by that id: 12 gives
// "id12".
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// The cast yields null both when there is no application object and when it is one without widget
// support, so either case throws here.
void RequireApp(const char* what) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error(std::string(what) + " needs a QApplication");
}

// The sign of `align` chooses the side: negative is left, positive is right, zero is centred.
// Vertically the text is centred in each case.
Qt::Alignment Alignment(int align) {
  return (align < 0 ? Qt::AlignLeft : align > 0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever has the focus. Switching that off leaves Enter to the one button marked with
// setDefault(). The parent owns the button.
QPushButton* Button(const char* text, int id, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(IdName(id));
  b->setAutoDefault(false);
  return b;
}

// The cells of the review's rows: widths in average character widths of
// the list's font, each followed by a gap; the text is drawn in the
// painter's font.
class CellPainter {
 public:
  // Measures in this font whatever font the painter later has; the headings rely on that, being
  // drawn in bold over cells measured in the list's own font.
  explicit CellPainter(const QFont& font) : m_metrics(font) {}

  int CharHeight() const { return m_metrics.height(); }
  // Two text lines and some air, truncated to whole pixels: a character height of 16 gives 36.
  int RowHeight() const { return static_cast<int>(2.25 * m_metrics.height()); }
  int Width(const CRevConfModel::Cell& cell) const {
    return cell.Width * m_metrics.averageCharWidth() + CRevConfModel::kCellGap;
  }
  int Width(const std::vector<CRevConfModel::Cell>& cells) const {
    int w = 0;
    for (const auto& c : cells) w += Width(c);
    return w;
  }
  // The second line begins under cell `SecondStart` of the first, so its width counts from there.
  // With first-line cells of 10, 20 and 30 pixels (gaps included), SecondStart 1 and a second line
  // of 60, the row is max(60, 10 + 60) = 70 wide. A SecondStart past the last cell starts the
  // second line after all of them, as in Draw().
  int RowWidth(const CRevConfModel::RowCells& cells) const {
    int start = 0;
    for (int i = 0; i < cells.SecondStart && i < static_cast<int>(cells.First.size()); ++i)
      start += Width(cells.First[static_cast<size_t>(i)]);
    return std::max(Width(cells.First), start + Width(cells.Second));
  }

  // Draws the two lines of a row whose top left is `origin`.
  void Draw(QPainter& p, QPoint origin, const CRevConfModel::RowCells& cells, const QColor& normal) const {
    // At a character height of 16 the lines start 1 and 18 pixels down. The first ends at 17 and
    // the second at 34, so they do not overlap and both fit the row height of 36.
    const int first = origin.y() + static_cast<int>(0.1 * CharHeight());
    const int second = origin.y() + static_cast<int>(1.15 * CharHeight());
    int x = origin.x();
    int secondX = origin.x();
    for (size_t i = 0; i < cells.First.size(); ++i) {
      // Taken before the cell is drawn, while x is still that cell's left edge.
      if (static_cast<int>(i) == cells.SecondStart) secondX = x;
      x = Cell(p, x, first, cells.First[i], normal);
    }
    // The loop cannot meet a SecondStart beyond the last cell; x now stands after that cell, which
    // is where RowWidth() assumes the second line begins.
    if (cells.SecondStart >= static_cast<int>(cells.First.size())) secondX = x;
    for (const auto& c : cells.Second) secondX = Cell(p, secondX, second, c, normal);
  }

 private:
  // Draws one cell and returns the left edge of the next, gap included. The clip cuts a long text
  // at its own cell instead of letting it run into its neighbour, and restore() lifts it again for
  // the cells that follow.
  int Cell(QPainter& p, int x, int y, const CRevConfModel::Cell& cell, const QColor& normal) const {
    const int width = cell.Width * m_metrics.averageCharWidth();
    p.setPen(cell.Red ? QColor(255, 0, 0) : normal);
    const QRect box(x, y, width, CharHeight());
    p.save();
    p.setClipRect(box);
    p.drawText(box, static_cast<int>(Alignment(cell.Align)), cell.Text.ToQString());
    p.restore();
    return x + width + CRevConfModel::kCellGap;
  }

  QFontMetrics m_metrics;
};

// Draws each row of the line list from the model's cells (the row's own
// text is not drawn); a row's line is completed when it is first drawn.
class CReviewListDelegate : public QStyledItemDelegate {
 public:
  // Keeps a reference to the model, which therefore has to exist for as long as rows are painted.
  CReviewListDelegate(CRevConfModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

  // The base class's painting is not called, so background, text and selection frame are all drawn
  // here. The list's row number is used directly as the model's, which holds because Refresh()
  // adds one item for each model row, in order.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const CellPainter cells(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    p->setFont(option.font);
    cells.Draw(*p, option.rect.topLeft() + QPoint(2, 0), m_model.Cells(index.row()),
               option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    if (selected) {
      p->setPen(Qt::black);
      p->setBrush(Qt::NoBrush);
      // drawRect() with a thin pen reaches one pixel past the rectangle's width and height, hence
      // the -1 to keep the frame inside the row.
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }
  // The same size for each row, taken from the heading cells, as setUniformItemSizes() requires.
  // The 4 is the 2-pixel inset of paint() on both sides.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const CellPainter cells(option.font);
    return {cells.RowWidth(CRevConfModel::HeadingCells()) + 4, cells.RowHeight()};
  }

 private:
  CRevConfModel& m_model;
};

// The headings above the line list, drawn in the rows' cells.
class CReviewHeading : public QWidget {
 public:
  CReviewHeading(QListWidget* list, QWidget* parent) : QWidget(parent), m_list(list) {
    const CellPainter cells(list->font());
    setFixedHeight(cells.RowHeight());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFont bold = m_list->font();
    bold.setBold(true);
    p.setFont(bold);
    // The rows' geometry, so that each heading stands over its cells.
    const CellPainter cells(m_list->font());
    // Kept over the rows' cells when the list scrolls sideways.
    const int shift = m_list->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x() -
                      m_list->horizontalScrollBar()->value();
    // With the list's viewport at x = 12 in the window, this widget at 10 and the list scrolled by
    // 50, shift is -48. The cells then start at -46, keeping the 2-pixel inset of the rows.
    cells.Draw(p, QPoint(shift + 2, 0), CRevConfModel::HeadingCells(), palette().color(QPalette::WindowText));
  }

 private:
  QListWidget* m_list;
};

}  // namespace

// ---------------------------------------------------------------------------
// Confirmation Selection

CConfSelDlg::CConfSelDlg(CConfSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  using Model = CConfSelModel;
  setWindowTitle(m_model.Caption().ToQString());
  const auto& columns = Model::Columns();
  // The rows are filled once, here; an open dialog does not follow later changes to the model's
  // rows.
  m_list = new QTableWidget(static_cast<int>(m_model.Rows().size()), static_cast<int>(columns.size()), this);
  m_list->setObjectName(IdName(Model::kIdList));
  m_list->setShowGrid(true);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->verticalHeader()->hide();
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
  m_list->horizontalHeader()->setSectionsClickable(false);
  m_list->horizontalHeader()->setHighlightSections(false);
  int width = 0;
  for (size_t c = 0; c < columns.size(); ++c) {
    auto* heading = new QTableWidgetItem(QString::fromLatin1(columns[c].Heading));
    heading->setTextAlignment(Alignment(columns[c].Align));
    m_list->setHorizontalHeaderItem(static_cast<int>(c), heading);
    m_list->setColumnWidth(static_cast<int>(c), columns[c].Width);
    width += columns[c].Width;
  }
  m_list->horizontalHeader()->setStretchLastSection(true);
  for (size_t r = 0; r < m_model.Rows().size(); ++r) {
    const Model::Row& row = m_model.Rows()[r];
    // These texts must stand in the order of Columns(), with one for each column, since they are
    // indexed by column number without a check.
    const CString texts[] = {row.Number, row.Status, row.Date, row.RemoteName, row.LocalPath};
    for (size_t c = 0; c < columns.size(); ++c) {
      auto* item = new QTableWidgetItem(texts[c].ToQString());
      item->setTextAlignment(Alignment(columns[c].Align));
      m_list->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  // A negative initial row leaves nothing selected, and SelectedRow() then reports -1.
  if (m_model.InitialRow() >= 0) m_list->selectRow(m_model.InitialRow());

  QPushButton* review = Button("Review Orders...", Model::kIdReview, this);
  review->setDefault(true);
  QPushButton* view = Button("View", Model::kIdView, this);
  QPushButton* remove = Button("Delete", Model::kIdDelete, this);
  QPushButton* cancel = Button("Cancel", Model::kIdCancel, this);
  // The model judges the row, including -1 for no selection; Finish() acts on its answer. Cancel
  // bypasses the model.
  connect(review, &QPushButton::clicked, this, [this] { Finish(m_model.OnReview(SelectedRow())); });
  connect(view, &QPushButton::clicked, this, [this] { Finish(m_model.OnView(SelectedRow())); });
  connect(remove, &QPushButton::clicked, this, [this] { Finish(m_model.OnDelete(SelectedRow())); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(review);
  buttons->addWidget(view);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);
  resize(width + 40, 340);
  framework::CentreOverOwner(this);
}

// Single selection of whole rows leaves at most one range, so its top row is the selected one.
int CConfSelDlg::SelectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// Any answer but kStay closes the dialog and becomes what exec() returns.
void CConfSelDlg::Finish(int result) {
  if (result == CConfSelModel::kStay)
    framework::Beep();
  else
    done(result);
}

// ---------------------------------------------------------------------------
// Review Confirmation

CRevConfDlg::CRevConfDlg(const CString& localPath, const CString& remoteName, QWidget* parent)
    : QDialog(parent), m_model(localPath, remoteName) {
  using Model = CRevConfModel;
  setWindowTitle(m_model.Caption().ToQString());
  auto label = [this](int id) {
    auto* l = new QLabel(this);
    l->setObjectName(IdName(id));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  m_fileText = label(Model::kIdFileText);
  m_dateText = label(Model::kIdDateText);
  m_versionText = label(Model::kIdVersionText);
  m_countText = label(Model::kIdCountText);
  m_orderText = label(Model::kIdOrderText);
  m_shipText = label(Model::kIdShipText);

  auto* file = new QGroupBox(QStringLiteral("Confirmation"), this);
  auto* fileGrid = new QGridLayout(file);
  fileGrid->addWidget(new QLabel(QStringLiteral("File:"), file), 0, 0);
  fileGrid->addWidget(m_fileText, 0, 1);
  fileGrid->addWidget(new QLabel(QStringLiteral("Date:"), file), 1, 0);
  fileGrid->addWidget(m_dateText, 1, 1);
  fileGrid->addWidget(new QLabel(QStringLiteral("Version:"), file), 2, 0);
  fileGrid->addWidget(m_versionText, 2, 1);
  // Spans the three rows beside file, date and version, because the count text can hold two lines.
  fileGrid->addWidget(m_countText, 0, 2, 3, 1);
  fileGrid->setColumnStretch(1, 1);
  fileGrid->setColumnStretch(2, 1);

  auto* order = new QGroupBox(QStringLiteral("Order"), this);
  auto* orderGrid = new QGridLayout(order);
  orderGrid->addWidget(new QLabel(QStringLiteral("Order / Customer:"), order), 0, 0, Qt::AlignTop);
  orderGrid->addWidget(m_orderText, 0, 1);
  orderGrid->addWidget(new QLabel(QStringLiteral("Ship Date / Name:"), order), 1, 0, Qt::AlignTop);
  orderGrid->addWidget(m_shipText, 1, 1);
  orderGrid->setColumnStretch(1, 1);

  m_messages = new QListWidget(this);
  m_messages->setObjectName(IdName(Model::kIdMessages));
  auto* messages = new QVBoxLayout;
  messages->addWidget(new QLabel(QStringLiteral("Messages:"), this));
  messages->addWidget(m_messages);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(file);
  left->addWidget(order);
  top->addLayout(left, 1);
  top->addLayout(messages, 1);

  m_lines = new QListWidget(this);
  m_lines->setObjectName(IdName(Model::kIdLines));
  // A view does not take ownership of its delegate, so the list is also made its parent and
  // deletes it.
  m_lines->setItemDelegate(new CReviewListDelegate(m_model, m_lines));
  // Pixel scrolling makes the scroll bar's value a pixel distance, which CReviewHeading subtracts
  // when it places the headings.
  m_lines->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_lines->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_lines->setUniformItemSizes(true);
  m_rowHeight = CellPainter(m_lines->font()).RowHeight();
  auto* heading = new CReviewHeading(m_lines, this);
  // The heading is a separate widget that does not scroll with the list; without this repaint its
  // titles would stay behind when the rows move sideways.
  connect(m_lines->horizontalScrollBar(), &QScrollBar::valueChanged, heading, [heading] { heading->update(); });

  QPushButton* previous = Button("<< Previous Order ", Model::kIdPrevious, this);
  QPushButton* next = Button("Next Order >>", Model::kIdNext, this);
  QPushButton* view = Button("View", Model::kIdView, this);
  QPushButton* close = Button("Close", Model::kIdClose, this);
  close->setDefault(true);
  connect(previous, &QPushButton::clicked, this, &CRevConfDlg::OnPrevious);
  connect(next, &QPushButton::clicked, this, &CRevConfDlg::OnNext);
  connect(view, &QPushButton::clicked, this, [this] { RunFileViewDlg(m_model.LocalPath(), this); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(previous);
  buttons->addWidget(next);
  buttons->addStretch();
  buttons->addWidget(view);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(heading);
  layout->addWidget(m_lines, 1);
  layout->addLayout(buttons);

  // Room for the whole row and ten rows, within the screen.
  const int rowWidth = CellPainter(m_lines->font()).RowWidth(CRevConfModel::HeadingCells());
  // Without a parent the primary screen counts, and if there is no screen at all a fixed area
  // stands in.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // sizeHint() already includes the list's own preferred height, and eight rows are added to that:
  // a hint of 400 and rows of 36 give 688, or the screen's available height if that is less.
  resize(std::min(rowWidth + 60, area.width()), std::min(sizeHint().height() + m_rowHeight * 8, area.height()));
  Refresh();
  framework::CentreOverOwner(this);
}

// Rebuilds the whole display from the model's current order, so it has to run after each move to
// another order.
void CRevConfDlg::Refresh() {
  m_fileText->setText(m_model.FileText().ToQString());
  m_dateText->setText(m_model.DateText().ToQString());
  m_versionText->setText(m_model.VersionText().ToQString());
  m_countText->setText(m_model.CountText().ToQString());
  m_orderText->setText(m_model.OrderText().ToQString());
  m_shipText->setText(m_model.ShipText().ToQString());
  m_messages->clear();
  for (const CString& m : m_model.Messages()) m_messages->addItem(m.ToQString());
  m_lines->clear();
  // The delegate draws from the model's cells, but the number and order of these items decide
  // which model rows it asks for.
  for (int row = 0; row < m_model.RowCount(); ++row) m_lines->addItem(m_model.RowText(row).ToQString());
}

// When the model cannot move on, it returns false and the display is left untouched, selection and
// scroll position included.
void CRevConfDlg::OnNext() {
  if (!m_model.OnNextOrder()) {
    framework::Beep();
    return;
  }
  Refresh();
}

void CRevConfDlg::OnPrevious() {
  if (!m_model.OnPreviousOrder()) {
    framework::Beep();
    return;
  }
  Refresh();
}

// ---------------------------------------------------------------------------

int RunConfSelDlg(CConfSelModel& model, QWidget* parent) {
  // Checked before the dialog is constructed, because Qt aborts the program when a widget is
  // created without a QApplication; an exception can still be caught.
  RequireApp("the confirmation selection");
  CConfSelDlg dialog(model, parent);
  const int result = dialog.exec();
  // Cancel, Escape and closing the window all end as Rejected, which is turned into the model's
  // own cancel id so that the caller deals with model ids alone.
  return result == QDialog::Rejected ? static_cast<int>(CConfSelModel::kIdCancel) : result;
}

bool RunRevConfDlg(const CString& localPath, const CString& remoteName, QWidget* parent) {
  RequireApp("the confirmation review");
  CRevConfDlg dialog(localPath, remoteName, parent);
  dialog.exec();
  // The answer comes from the model, not from how the dialog was closed, and is fetched while the
  // dialog that holds the model still exists.
  return dialog.Model().ReadWhole();
}

void RunReviewConfirmations(QWidget* parent) {
  RequireApp("the confirmation review");
  ConfReviewUi ui;
  // The flow reaches the dialogs only through these callbacks, each opening its window over the
  // same parent; the review callback passes on whether the file was read whole.
  ui.select = [parent](CConfSelModel& model) { return RunConfSelDlg(model, parent); };
  ui.review = [parent](const CString& local, const CString& remote) { return RunRevConfDlg(local, remote, parent); };
  ui.view = [parent](const CString& local) { RunFileViewDlg(local, parent); };
  ReviewConfirmations(ui);
}
