/*
 * Puts the mail documents and models on screen and carries the user's input back to them. The
 * frame holds the box and message views as MDI children; a message view writes edits to its
 * document and hears through a listener of changes made elsewhere, for instance in a second view
 * of the same document. Two guards stop an update from circling: a view ignores updates it sent
 * itself, and m_showing mutes the edits while they are being filled. The views unregister in their
 * destructors, so the application object must outlive them.
 */
#include "mailwindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>

#include "dlu.h"
#include "mailapp.h"
#include "mailedit.h"
#include "popupdlg.h"
#include "recmgr.h"
#include "settings.h"

namespace {

// Texts from the host (names, subjects, ids) are never read as markup.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The edit widget parts lines with "\n", the message text with CR LF, so text is converted on the
// way in and back on the way out: "a\r\nb" is shown as "a\nb" and read back as "a\r\nb".
QString ToEditText(const CString& text) { return text.ToQString().replace("\r\n", "\n"); }
// QString::replace changes the string it is called on, hence the copy of the const argument.
CString FromEditText(const QString& text) { return CString::FromQString(QString(text).replace("\n", "\r\n")); }

}  // namespace

// ---------------------------------------------------------------------------
// The box lists

CMailMsgDelegate::CMailMsgDelegate(std::vector<int> columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(std::move(columns)) {}

// Works from the item's display text alone, which is split into fields again at each paint. Fields
// beyond the last column are not drawn. The save and restore pair keeps the pen and the clip from
// reaching the next row, as the view paints its rows with one painter.
void CMailMsgDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const std::vector<CString> fields = mail::DrawnFields(CString::FromQString(index.data(Qt::DisplayRole).toString()));
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  // Each field at its column, clipped short of the next; the rest runs to
  // the row's end.
  for (size_t n = 0; n < fields.size() && n < m_columns.size(); ++n) {
    const int left = m_columns[n];
    // A field ends 3 pixels before the next column: with columns at 4 and 70 the first box runs
    // from 4 to 67 and is 63 wide. The last column has no successor and ends at the row's width.
    const int right = n + 1 < m_columns.size() ? m_columns[n + 1] - 3 : option.rect.width();
    const QRect box(option.rect.left() + left, option.rect.top(), right - left, option.rect.height());
    painter->setClipRect(box);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fields[n].ToQString().replace('\t', ' '));
  }
  // The clip still covers only the last field's box; left on, it would cut off most of the frame
  // drawn round the whole row.
  painter->setClipping(false);
  // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so the
  // rectangle is shrunk by one to stay inside the row.
  if (selected) painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

// Rows are one text line high. The width is nominal: paint goes by the rectangle it is given, and
// the list has no horizontal scroll bar.
QSize CMailMsgDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(260, option.fontMetrics.height());
}

CMailMsgListBox::CMailMsgListBox(std::vector<int> columns, QWidget* parent) : QListWidget(parent) {
  // setItemDelegate takes no ownership, so the list is made the delegate's parent to have it
  // deleted with the list.
  setItemDelegate(new CMailMsgDelegate(std::move(columns), this));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// Rows stand in the order SortedRows returns, so a row's place on screen is not its message's
// place in the box; the item carries row.index for that. clear() also drops the selection, so
// SelectedIndex gives -1 until a line is selected again.
void CMailMsgListBox::Fill(const std::vector<CString>& lines) {
  clear();
  for (const mail::BoxRow& row : mail::SortedRows(lines)) {
    auto* item = new QListWidgetItem(row.line.ToQString(), this);
    item->setData(Qt::UserRole, row.index);
  }
}

int CMailMsgListBox::SelectedIndex() const {
  const QList<QListWidgetItem*> items = selectedItems();
  return items.isEmpty() ? -1 : items.first()->data(Qt::UserRole).toInt();
}

// The base class handles the focus first; then the signal lets CBoxView tell its model which list
// the user has entered.
void CMailMsgListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  emit focusEntered();
}

// ---------------------------------------------------------------------------
// The In/Out Box

CBoxView::CBoxView(mail::CMailApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
  setWindowTitle(mail::CInOutBoxDoc::kTitle);
  // The columns fit what they show in the form's font: 9 characters of a
  // name, the date, the time, 12 characters of the subject and the marks.
  const QFontMetrics fm(font());
  const int gap = fm.horizontalAdvance("  ");
  const int widths[] = {fm.horizontalAdvance("XXXXXXXXX") + gap, fm.horizontalAdvance("00/00/00") + gap,
                        fm.horizontalAdvance("00:00") + gap, fm.horizontalAdvance("XXXXXXXXXXXX") + gap,
                        fm.horizontalAdvance("S R") + gap};
  std::vector<int> columns;
  // The widths become running left edges: from a start of 4, widths of 60 and 50 give columns at 4
  // and 64 and leave x at 114.
  int x = 4;
  for (int w : widths) {
    columns.push_back(x);
    x += w;
  }
  // x is now the right end of the last column. The scroll bar gets room of its own because the
  // list shows it even when there is nothing to scroll.
  const int listWidth = x + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
  const int top = Dlu(0, 24, 0, 0).top();
  const int listHeight = Dlu(0, 0, 0, 134).height();
  const int headY = Dlu(0, 14, 0, 0).top();

  // Five columns serve five incoming but six outgoing headings, so only the outgoing call runs
  // past the end of columns and needs the fallback position.
  auto headings = [&](std::initializer_list<const char*> heads, int listX) {
    size_t n = 0;
    for (const char* text : heads) {
      // The out box's marks share the last column: "S" then "R".
      const int at = n < columns.size() ? columns[n] : columns.back() + fm.horizontalAdvance("S ");
      PlainLabel(text, this)->move(listX + at, headY);
      ++n;
    }
  };
  auto title = [&](const char* text, int listX) {
    QLabel* label = PlainLabel(text, this);
    // No layout sizes these labels, so the label must be fitted to its text before its width can
    // be used to centre it over the list.
    label->adjustSize();
    label->move(listX + (listWidth - label->width()) / 2, Dlu(0, 2, 0, 0).top());
  };
  title("Incoming", 0);
  title("Outgoing", listWidth);
  headings({"From", "Date", "Time", "Subject", "R"}, 0);
  headings({"To", "Date", "Time", "Subject", "S", "R"}, listWidth);
  m_in = new CMailMsgListBox(columns, this);
  m_in->setObjectName("id1009");
  m_in->setGeometry(0, top, listWidth, listHeight);
  m_out = new CMailMsgListBox(columns, this);
  m_out->setObjectName("id1010");
  m_out->setGeometry(listWidth, top, listWidth, listHeight);
  const int buttonsY = top + listHeight + Dlu(0, 0, 0, 6).height();
  const QSize button = Dlu(0, 0, 66, 14).size();
  setFixedSize(2 * listWidth, buttonsY + button.height() + Dlu(0, 0, 0, 4).height());
  const int spacing = Dlu(0, 0, 6, 0).width();
  // width() is the fixed size set just above, so this must stay after setFixedSize. In a form 700
  // wide, three buttons of 100 and two gaps of 10 take 320, and the row starts at 190.
  const int buttonsX = (width() - 3 * button.width() - 2 * spacing) / 2;
  auto* newButton = new QPushButton("New Message", this);
  newButton->setObjectName("id57600");
  newButton->setGeometry(QRect(QPoint(buttonsX, buttonsY), button));
  m_view = new QPushButton("View Message", this);
  m_view->setObjectName("id57601");
  m_view->setGeometry(QRect(QPoint(buttonsX + button.width() + spacing, buttonsY), button));
  auto* del = new QPushButton("Delete Message", this);
  del->setObjectName("id1015");
  del->setGeometry(QRect(QPoint(buttonsX + 2 * (button.width() + spacing), buttonsY), button));

  connect(newButton, &QPushButton::clicked, this, &CBoxView::newMessage);
  connect(m_view, &QPushButton::clicked, this, &CBoxView::ViewMessage);
  connect(del, &QPushButton::clicked, this, &CBoxView::DeleteMessage);
  // A double click (or Enter) on a line views it.
  connect(m_in, &QListWidget::itemActivated, this, &CBoxView::ViewMessage);
  connect(m_out, &QListWidget::itemActivated, this, &CBoxView::ViewMessage);
  // The model is told which list gets the focus, and its answer switches the View button. Nothing
  // is reported when the focus leaves a list, so moving on to a button does not change what the
  // model was told.
  connect(m_in, &CMailMsgListBox::focusEntered, this, [this] { m_view->setEnabled(m_model.FocusEnters(true)); });
  connect(m_out, &CMailMsgListBox::focusEntered, this, [this] { m_view->setEnabled(m_model.FocusEnters(false)); });
  // The callback fills both lists, so they must exist before it is registered. The returned number
  // is what the destructor needs to take the callback out again.
  m_registration = m_app.AddBoxView(m_doc, [this] { FillLists(); });
  FillLists();
}

// The registered callback holds a pointer to this view; left in place, it would be called on a
// destroyed object.
CBoxView::~CBoxView() { m_app.RemoveBoxView(m_registration); }

// Both lists are rebuilt from the document's current lines, so a refresh loses the user's
// selection in either of them.
void CBoxView::FillLists() {
  m_in->Fill(m_doc.GetInBoxLines());
  m_out->Fill(m_doc.GetOutBoxLines());
  update();
}

// The button, a double click or Enter on a line, and the frame's View command all come here. The
// position comes from the list the model calls active and is -1 when no line is selected; an empty
// ID ends the call quietly.
void CBoxView::ViewMessage() {
  const CString id = m_model.SelectedId((m_model.ActiveIsInBox() ? m_in : m_out)->SelectedIndex());
  if (!id.IsEmpty()) m_app.OpenMessage(id);
}

// Picks the message just as ViewMessage does. No question is put to the user here before the
// application is told to delete.
void CBoxView::DeleteMessage() {
  const CString id = m_model.SelectedId((m_model.ActiveIsInBox() ? m_in : m_out)->SelectedIndex());
  if (!id.IsEmpty()) m_app.DeleteMessage(id);
}

// ---------------------------------------------------------------------------
// The edits

CMailEdit::CMailEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("id101");
  // Without wrapping, a line on screen is exactly one text block, the unit keyPressEvent measures.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control instead of putting a tab character into the text.
  setTabChangesFocus(true);
}

void CMailEdit::SetText(const CString& text) { setPlainText(ToEditText(text)); }

CString CMailEdit::GetText() const { return FromEditText(toPlainText()); }

// Sorts the key into Enter, Backspace or a character and lets MailEditAccepts decide whether the
// current line can take it. A refused key beeps and never reaches the base class, so the text
// stays as it was.
void CMailEdit::keyPressEvent(QKeyEvent* event) {
  char ch = 0;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    ch = mail::kEnter;
  else if (event->key() == Qt::Key_Backspace)
    ch = mail::kBackspace;
  else if (!event->text().isEmpty() && event->text()[0].isPrint())
    ch = event->text()[0].toLatin1();
  if (ch == 0) {
    QPlainTextEdit::keyPressEvent(event);  // moves, shortcuts
    return;
  }
  const QTextCursor cursor = textCursor();
  const QTextBlock block = cursor.block();
  // Only the part of the selection inside the cursor's line counts, since that is what the key
  // would remove from this line. A line at position 100 with 70 characters has block length 71 and
  // ends at 170; a selection from 160 to 180 therefore counts 10.
  int selectedInLine = 0;
  if (cursor.hasSelection()) {
    const int from = std::max(cursor.selectionStart(), block.position());
    const int to = std::min(cursor.selectionEnd(), block.position() + block.length() - 1);
    selectedInLine = std::max(0, to - from);
  }
  // A block's length includes its separator, so one is taken off: an empty line counts as 0.
  if (!mail::MailEditAccepts(isReadOnly(), block.length() - 1, selectedInLine, ch)) {
    QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

CScrolledEdit::CScrolledEdit(QWidget* parent) : QLineEdit(parent) { setObjectName("id1013"); }

// The limit is kept here as well as in the widget because SetText cuts with it. setMaxLength also
// shortens text that is already in the edit.
void CScrolledEdit::SetLimit(int count) {
  m_limit = count;
  setMaxLength(count);
}

void CScrolledEdit::SetText(const CString& text) { setText(text.Left(m_limit).ToQString()); }

CString CScrolledEdit::GetText() const { return CString::FromQString(text()); }

// A read-only line edit drops typed characters silently, so the beep is added here. Keys without
// printable text, such as the arrows, still reach the base class and can move through or select
// the text.
void CScrolledEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly() && !event->text().isEmpty() && event->text()[0].isPrint()) {
    QApplication::beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The message window

CMailView::CMailView(mail::CMailApp& app, std::shared_ptr<mail::CMailDoc> doc, QWidget* parent)
    : QWidget(parent), m_app(app), m_doc(std::move(doc)) {
  // The size must be set first, because the text edit is placed further down from width() and
  // height().
  resize(560, 420);
  setMinimumSize(Dlu(0, 0, 205, 110).size());
  auto* heads = PlainLabel("Message Id:\nFrom::", this);
  heads->setAlignment(Qt::AlignRight | Qt::AlignTop);
  heads->setGeometry(Dlu(0, 5, 51, 16));
  m_selectDest = new QPushButton("Select Dest", this);
  m_selectDest->setObjectName("id106");
  m_selectDest->setGeometry(Dlu(1, 67, 50, 14));
  m_idLabel = PlainLabel("", this);
  m_idLabel->setObjectName("id102");
  m_idLabel->setGeometry(Dlu(55, 5, 111, 8));
  m_senderLabel = PlainLabel("", this);
  m_senderLabel->setObjectName("id104");
  m_senderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_senderLabel->setGeometry(Dlu(55, 13, 180, 16));
  m_recipients = new QListWidget(this);
  m_recipients->setObjectName("id1006");
  // The widget sorts the names itself, so a row number is not an index into GetDestinationNames().
  m_recipients->setSortingEnabled(true);
  m_recipients->setGeometry(Dlu(55, 57, 147, 22));
  auto* to = PlainLabel("To:", this);
  to->setAlignment(Qt::AlignRight);
  to->setGeometry(Dlu(25, 57, 26, 8));
  auto* subject = PlainLabel("Subject:", this);
  subject->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Built from two corner points that both belong to the rectangle, so rows 50 to 75 make a height
  // of 26. The subject edit uses the same rows, which lines the label up with it.
  subject->setGeometry(QRect(QPoint(0, 50), QPoint(Dlu(51, 0, 0, 0).left(), 75)));

  m_subject = new CScrolledEdit(this);
  m_subject->setGeometry(QRect(QPoint(95, 50), QPoint(350, 75)));
  m_text = new CMailEdit(this);
  m_text->setGeometry(10, 135, std::max(0, width() - 20), std::max(0, height() - 140));
  // Each call puts its second widget right after its first, so the chain has to be built in this
  // order: subject, text, Select Dest, recipients.
  setTabOrder(m_subject, m_text);
  setTabOrder(m_text, m_selectDest);
  setTabOrder(m_selectDest, m_recipients);

  // The initial update.
  const bool editable = m_doc->IsEditable();
  m_text->setReadOnly(!editable);
  m_subject->setReadOnly(!editable);
  // The limit goes in before ShowMessage, whose SetText call cuts the subject to it.
  m_subject->SetLimit(30);
  m_selectDest->setEnabled(m_doc->SelectDestEnabled());
  m_initialised = true;
  ShowMessage();

  // Passing this as the sender lets OnUpdate recognise the view's own change and skip it.
  // Otherwise the text would be set anew while the user types, and the cursor would jump to the
  // start.
  connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_showing) m_doc->SetText(m_text->GetText(), this);
  });
  connect(m_subject, &QLineEdit::textChanged, this, [this] {
    if (!m_showing) m_doc->SetSubject(m_subject->GetText(), this);
  });
  connect(m_selectDest, &QPushButton::clicked, this, &CMailView::SelectDestinations);
  m_listener = m_doc->AddListener([this](const void* sender, int hint) { OnUpdate(sender, hint); });
}

// The edits are children and are deleted by the QWidget destructor, when m_doc is already gone. A
// late textChanged would then run a handler that uses it.
CMailView::~CMailView() {
  // The edits go after the document's reference: they tell it nothing more.
  m_text->disconnect(this);
  m_subject->disconnect(this);
  // Another view may keep the shared document alive, so the callback into this view has to be
  // taken out.
  m_doc->RemoveListener(m_listener);
}

void CMailView::FillRecipients() {
  m_recipients->clear();
  for (const CString& name : m_doc->GetDestinationNames()) m_recipients->addItem(name.ToQString());
}

// Filling the edits emits textChanged just as typing does. m_showing stays set throughout, or
// loading a message would write it straight back to the document as if the user had edited it.
void CMailView::ShowMessage() {
  m_showing = true;
  m_text->SetText(m_doc->GetText());
  m_idLabel->setText(m_doc->IdLabel().ToQString());
  m_senderLabel->setText(m_doc->SenderLabel().ToQString());
  m_subject->SetText(m_doc->GetSubject());
  FillRecipients();
  m_showing = false;
}

// Refreshes only the part the hint names, so a change of the recipients leaves the cursor in the
// text where it was. A new ID is also passed on by signal, for a window title that follows it.
void CMailView::OnUpdate(const void* sender, int hint) {
  if (sender == this || !m_initialised) return;
  m_showing = true;
  switch (hint) {
    case mail::kHintText: m_text->SetText(m_doc->GetText()); break;
    case mail::kHintDestinations: FillRecipients(); break;
    case mail::kHintId:
      m_idLabel->setText(m_doc->IdLabel().ToQString());
      emit idChanged();
      break;
    case mail::kHintSubject: m_subject->SetText(m_doc->GetSubject()); break;
    // ShowMessage sets and clears m_showing itself; clearing it once more after the switch does no
    // harm.
    case mail::kHintAll: m_showing = false; ShowMessage(); break;
    default: break;
  }
  m_showing = false;
}

void CMailView::SelectDestinations() {
  // A cancelled dialog leaves the document untouched. Unlike the edits' handlers, this call names
  // no sender: the recipient list is not changed here but waits for the document's update to
  // refill it through OnUpdate.
  if (m_app.RunDestinationDialog(m_doc->GetDestinations())) m_doc->SetDestinations(m_app.GetChosenDestinations());
}

void CMailView::Save() { m_doc->OnSaveMessage(m_app.ProfileLocation()); }

// Wraps m_job in the four callbacks the report runner works with and returns the runner's page
// count. Some callbacks refer to the local laptop and company texts, so the runner must not keep
// them beyond this call.
int CMailView::Print(const ReportPrintOptions& options) {
  const CString generic = m_app.ProfileLocation() + "Generic";
  const CString laptop = settings::GetProfileString(generic, "LaptopId", "");
  const CString company = settings::GetProfileString(generic, "CompanyName", "");
  ReportPrintFunctions f;
  // Every run (the preview's renderings, the print) starts from the whole text.
  f.initPrint = [&](CPrintInfo*) {
    // The time is taken once a run, so the pages of one run carry the same time, while a later run
    // gets its own.
    m_job.Begin(m_doc->Message(), laptop, company, qclock::Now());
    return 0;
  };
  f.atEnd = [this] { return m_job.AtEnd(); };
  f.printPage = [this](ReportCanvas* dc, CPrintInfo* info) {
    m_job.PrintPage(*dc, *info);
    return 0;
  };
  f.cleanup = [this](ReportCanvas*, CPrintInfo*) {
    m_job.End();
    return 0;
  };
  // Only a real print shows the wait cursor; a preview needs the normal one to be used. Override
  // cursors are stacked, so the restore below must be made under the same condition.
  if (!options.preview) QApplication::setOverrideCursor(Qt::WaitCursor);
  const int pages = RunReportPrint(this, f, options);
  if (!options.preview) QApplication::restoreOverrideCursor();
  return pages;
}

void CMailView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Repeats the constructor's placing for the new size: a window of 560 by 420 gives a text edit
  // of 540 by 280, with 10 pixels free at either side and 5 below. In a very small window max
  // stops the size from going negative.
  m_text->setGeometry(10, 135, std::max(0, width() - 20), std::max(0, height() - 140));
}

// ---------------------------------------------------------------------------
// The main window

CMainFrame::CMainFrame(mail::CMailApp& app, QWidget* parent) : QMainWindow(parent), m_app(app) {
  setWindowTitle(kTitle);
  resize(900, 640);
  // This port may be empty, in which case no splash is shown.
  if (app.Ports().showSplash) app.Ports().showSplash(this);
  m_area = new QMdiArea(this);
  setCentralWidget(m_area);
  // The window arranging commands are connected to m_area, and UpdateCommands looks up the actions
  // made here, so this call belongs between the two.
  BuildMenus();
  auto* status = statusBar();
  status->showMessage("Ready");
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) status->addPermanentWidget(PlainLabel(indicator, status));
  connect(m_area, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
  UpdateCommands();
}

CMainFrame::~CMainFrame() {
  // The windows go with the frame: none of them updates its commands then.
  m_area->disconnect(this);
  // The children are deleted only by the base class destructors, when this class's members no
  // longer exist. A destroyed signal arriving then would run UpdateCommands on what is left of the
  // frame.
  for (QMdiSubWindow* w : m_area->subWindowList())
    if (w->widget()) w->widget()->disconnect(this);
}

// Finds an action by the object name that make gave it in BuildMenus; an unknown name gives null,
// which UpdateCommands checks for.
QAction* CMainFrame::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// Menus and toolbar share the same QAction objects, so enabling or disabling one shows in both
// places.
void CMainFrame::BuildMenus() {
  auto make = [this](const char* name, const QString& text, QKeySequence key, auto slot) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  auto none = [] {};
  QAction* newMsg = make("id57600", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewMessage(); });
  // Goes to the first box view rather than the active window, so the command also works while a
  // message window is in front.
  QAction* view = make("id57601", "&View", QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
    if (CBoxView* box = FirstBoxView()) box->ViewMessage();
  });
  QAction* box = make("id32771", "&In/Out Box\tCtrl+I", {}, [this] { OpenInOutBox(); });
  QAction* closeChild = make("id57602", "&Close", {}, [this] {
    if (QMdiSubWindow* w = m_area->activeSubWindow()) w->close();
  });
  QAction* save = make("id57603", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    if (CMailView* v = ActiveMailView()) v->Save();
  });
  QAction* print = make("id57607", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
    if (CMailView* v = ActiveMailView()) v->Print({QString(), false});
  });
  QAction* preview = make("id57609", "Print Pre&view", {}, [this] {
    if (CMailView* v = ActiveMailView()) v->Print({QString(), true});
  });
  // Each print picks its printer in the print dialog.
  QAction* setup = make("id57606", "P&rint Setup...", {}, none);
  setup->setEnabled(false);
  QAction* exit = make("id57665", "E&xit", {}, [this] { close(); });
  QAction* help = make("id57670", "Contents", QKeySequence(Qt::Key_F1), none);
  help->setEnabled(false);  // no help file is installed
  QAction* about = make("id57664", "&About Mail...", {}, [this] {
    CAboutDlg dlg(CString("Mail"), this);
    dlg.exec();
  });

  QMenu* file = menuBar()->addMenu("&File");
  file->addAction(newMsg);
  file->addAction(view);
  file->addAction(box);
  file->addAction(closeChild);
  file->addAction(save);
  file->addSeparator();
  file->addAction(print);
  file->addAction(preview);
  file->addAction(setup);
  file->addSeparator();
  file->addAction(exit);

  QMenu* edit = menuBar()->addMenu("&Edit");
  QAction* undo = edit->addAction("&Undo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  edit->addSeparator();
  QAction* cut = edit->addAction("Cu&t");
  QAction* copy = edit->addAction("&Copy");
  QAction* paste = edit->addAction("&Paste");
  QAction* del = edit->addAction("&Delete");
  // These have no action here; the edits keep their own keys.
  for (QAction* a : {undo, cut, copy, paste, del}) a->setEnabled(false);
  undo->setShortcut({});

  QMenu* viewMenu = menuBar()->addMenu("&View");
  QToolBar* tools = addToolBar("Toolbar");
  tools->setObjectName("toolbar");
  tools->setMovable(false);
  tools->addAction(newMsg);
  tools->addAction(view);
  tools->addAction(save);
  tools->addSeparator();
  tools->addAction(cut);
  tools->addAction(copy);
  tools->addAction(paste);
  tools->addSeparator();
  tools->addAction(print);
  tools->addAction(about);
  // This action belongs to the toolbar and keeps its check mark in step with the bar's visibility.
  // The status bar offers none, so its action is built by hand below and starts out checked.
  QAction* toolbar = tools->toggleViewAction();
  toolbar->setText("&Toolbar");
  viewMenu->addAction(toolbar);
  QAction* statusBarAction = viewMenu->addAction("&Status Bar");
  statusBarAction->setCheckable(true);
  statusBarAction->setChecked(true);
  connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

  QMenu* window = menuBar()->addMenu("&Window");
  QAction* newWindow = make("idNewWindow", "&New Window", {}, [this] { NewWindow(); });
  window->addAction(newWindow);
  QAction* cascade = window->addAction("&Cascade", m_area, &QMdiArea::cascadeSubWindows);
  QAction* tile = window->addAction("&Tile", m_area, &QMdiArea::tileSubWindows);
  QAction* arrange = window->addAction("&Arrange Icons", m_area, &QMdiArea::cascadeSubWindows);

  QMenu* helpMenu = menuBar()->addMenu("&Help");
  helpMenu->addAction(help);
  helpMenu->addSeparator();
  helpMenu->addAction(about);

  // These follow the presence of an active child window; UpdateCommands then narrows some of them
  // to message windows.
  m_childActions = {closeChild, save, print, preview, newWindow, cascade, tile, arrange};
  // Whether View is allowed depends on the active list having lines, which may change without any
  // window being activated, so the state is worked out again just before the menu opens.
  connect(file, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
}

void CMainFrame::UpdateCommands() {
  const bool child = m_area->activeSubWindow() != nullptr;
  const bool message = ActiveMailView() != nullptr;
  // The order matters: the first pass sets the commands for any active child, the second overrides
  // those that need a message. With the In/Out Box in front, Save is switched on and then off
  // again, while Close stays on.
  for (QAction* a : m_childActions) a->setEnabled(child);
  for (const char* name : {"id57603", "id57607", "id57609", "idNewWindow"})
    if (QAction* a = Action(name)) a->setEnabled(message);
  CBoxView* box = FirstBoxView();
  if (QAction* a = Action("id57601")) a->setEnabled(box && box->CanView());
}

// Makes the view a child window that owns it. Closing the window deletes both, so the view must
// come from new, and a pointer to it is good only until then.
QMdiSubWindow* CMainFrame::AddChild(QWidget* view, const QString& title, bool fixed) {
  view->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = m_area->addSubWindow(view);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(title);
  if (!fixed) sub->resize(620, 460);
  if (fixed) {
    // The box has no sizing border: the window fits its form.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
  }
  // The commands are worked out again once a view is gone. The frame's destructor cuts this
  // connection first.
  connect(view, &QObject::destroyed, this, [this] { UpdateCommands(); });
  sub->show();
  UpdateCommands();
  return sub;
}

// Looks through the windows whether or not they are active. A window without a widget is passed
// over, since qobject_cast turns null into null.
CBoxView* CMainFrame::FirstBoxView() const {
  for (QMdiSubWindow* w : m_area->subWindowList())
    if (auto* box = qobject_cast<CBoxView*>(w->widget())) return box;
  return nullptr;
}

// Gives null both when no window is active and when the active one is the In/Out Box, so callers
// need a single check.
CMailView* CMainFrame::ActiveMailView() const {
  QMdiSubWindow* w = m_area->activeSubWindow();
  return w ? qobject_cast<CMailView*>(w->widget()) : nullptr;
}

void CMainFrame::OpenInOutBox() {
  // Also a minimised box counts as open.
  if (m_app.HasBoxView()) return;
  auto* box = new CBoxView(m_app);
  connect(box, &CBoxView::newMessage, this, [this] { NewMessage(); });
  AddChild(box, mail::CInOutBoxDoc::kTitle, true);
}

CMailView* CMainFrame::NewMessage() {
  auto doc = std::make_shared<mail::CMailDoc>();
  doc->OnNewDocument();
  // The document calls back into the frame, so that a saved message can show up in the box lists.
  doc->onSaved = [this] { m_app.RefreshBoxes(); };
  auto* view = new CMailView(m_app, doc);
  // The counter only goes up, so after Mail1 and Mail2 the next window is Mail3 even if the others
  // have been closed.
  QMdiSubWindow* sub = AddChild(view, QString("Mail%1").arg(++m_untitled), false);
  view->SubjectEdit()->setFocus();
  // The window takes the message's ID as its title once it has one.
  connect(view, &CMailView::idChanged, sub, [sub, view] { sub->setWindowTitle(view->Doc()->GetId().ToQString()); });
  return view;
}

// Each call loads a document of its own, so two windows opened on the same ID do not share their
// edits, unlike those made by NewWindow.
CMailView* CMainFrame::OpenMessage(const CString& id) {
  auto doc = std::make_shared<mail::CMailDoc>();
  // The document is tried before any view is made, so a failure leaves no window behind and the
  // caller gets null.
  if (!doc->OnOpenDocument(id)) return nullptr;
  doc->onSaved = [this] { m_app.RefreshBoxes(); };
  auto* view = new CMailView(m_app, doc);
  AddChild(view, id.ToQString(), false);
  return view;
}

CMailView* CMainFrame::NewWindow() {
  CMailView* active = ActiveMailView();
  if (!active) return nullptr;
  // Both views hold the same document, so an edit in one reaches the other through its listener;
  // the document lives until the last holder lets go.
  auto* view = new CMailView(m_app, active->Doc());
  // Read before AddChild, which shows the new window and may make it the active one.
  const QString title = m_area->activeSubWindow()->windowTitle();
  AddChild(view, title + ":2", false);
  return view;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // No message asks to be saved.
  RecMgrStop();
  QMainWindow::closeEvent(event);
  // RecMgrStop has already run, so the close is accepted whatever the base handler made of the
  // event.
  event->accept();
}
