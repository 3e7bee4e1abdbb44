/*
 * Builds the dialog that sets fonts, texts and margins before a list is printed. Both pages fill
 * their widgets from the model's InitialFields when they are built. On accept each writes its
 * widgets as text into one Fields, which goes to the model's Accept, and that either takes it or
 * names a margin to correct. Until then the first page shows the chosen fonts live in its own edit
 * boxes, and the second draws its margins on a small sheet.
 */
#include "listprintsetup.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each face drawn in itself at 9 points, on one line, centred in its row.
class FaceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The display text is the face name, so each entry builds its own font. The base sizeHint goes
  // through this method too, so row sizes are taken from that font. fontMetrics is replaced along
  // with it because the option carries the two separately.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    QFont f(index.data(Qt::DisplayRole).toString());
    f.setPointSize(9);
    option->font = f;
    option->fontMetrics = QFontMetrics(f);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return {s.width(), std::max(14, s.height())};
  }
};

// The page of the margins page: a sheet with its margins drawn in.
class PagePicture : public QWidget {
 public:
  PagePicture(const std::array<QSpinBox*, 4>& margins, QWidget* parent) : QWidget(parent), m_margins(margins) {
    setMinimumSize(110, 140);
    for (QSpinBox* s : margins) connect(s, &QSpinBox::valueChanged, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect sheet = QRect(10, 5, 84, 119);  // A4 and letter are near enough 210 by 297
    p.fillRect(sheet.translated(3, 3), palette().color(QPalette::Dark));
    p.fillRect(sheet, Qt::white);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(sheet);
    // Millimetres become pixels of the sheet: 10 at the left is 10 * 84 / 210 = 4. The boxes allow
    // -9999 to 9999, so the value is first held between 0 and half the page; 9999 at the left
    // counts as 105 and gives 42 pixels, the middle.
    auto scaled = [&](int m, int extent, int pageMm) { return std::clamp(m, 0, pageMm / 2) * extent / pageMm; };
    const QRect inner(sheet.left() + scaled(m_margins[0]->value(), sheet.width(), 210),
                      sheet.top() + scaled(m_margins[1]->value(), sheet.height(), 297), 0, 0);
    const int right = sheet.right() - scaled(m_margins[2]->value(), sheet.width(), 210);
    const int bottom = sheet.bottom() - scaled(m_margins[3]->value(), sheet.height(), 297);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    p.drawRect(QRect(inner.topLeft(), QPoint(right, bottom)));
    p.setPen(palette().color(QPalette::Mid));
    for (int y = inner.top() + 6; y < bottom - 3; y += 6) p.drawLine(inner.left() + 4, y, right - 4, y);
  }

 private:
  std::array<QSpinBox*, 4> m_margins;
};

}  // namespace

// ---- CFontCombo -------------------------------------------------------------------

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new FaceDelegate(this));
  setMinimumContentsLength(18);
}

void CFontCombo::FillFonts() {
  clear();
  std::vector<FontFaceInfo> faces;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // A family counts as symbols when it has the Symbol writing system without Latin; one with
    // both is a text face.
    faces.push_back({CString::FromQString(family), QFontDatabase::isSmoothlyScalable(family),
                     systems.contains(QFontDatabase::Symbol) && !systems.contains(QFontDatabase::Latin)});
  }
  for (const CString& face : PrintableFaces(faces)) addItem(face.ToQString());
  m_filled = true;
}

// In the order of the entries, so an index found in this list is valid for setCurrentIndex.
std::vector<CString> CFontCombo::Faces() const {
  std::vector<CString> out;
  for (int i = 0; i < count(); ++i) out.push_back(CString::FromQString(itemText(i)));
  return out;
}

// ---- CListPrintPage1 --------------------------------------------------------------

CListPrintPage1::CListPrintPage1(const CListPrintSetupModel& model, QWidget* parent)
    : QWidget(parent),
      m_header(new QPlainTextEdit(this)),
      m_pageFormat(new QLineEdit(this)),
      m_footer(new QPlainTextEdit(this)) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  m_pixelsPerInch = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
  const CListPrintSetupModel::Fields fields = model.InitialFields();
  static const int kFaceIds[] = {1052, 1054, 1056};
  static const int kSizeIds[] = {1053, 1055, 1057};
  for (size_t i = 0; i < 3; ++i) {
    m_faces[i] = new CFontCombo(this);
    m_faces[i]->setObjectName(QString("id%1").arg(kFaceIds[i]));
    m_faces[i]->FillFonts();
    // A face this system does not have is looked for as the face it stands
    // in for ("Arial" may be "Liberation Sans" here) before the first entry.
    const std::vector<CString> faces = m_faces[i]->Faces();
    int at = CListPrintSetupModel::FacePrefixIndex(faces, fields.faces[i]);
    if (at < 0) {
      // QFontInfo answers the family the system really uses for a font, which differs from the one
      // asked for when that is absent.
      const QString standIn = QFontInfo(QFont(fields.faces[i].ToQString())).family();
      at = CListPrintSetupModel::FacePrefixIndex(faces, CString::FromQString(standIn));
    }
    m_faces[i]->setCurrentIndex(at >= 0 ? at : CListPrintSetupModel::FaceIndex(faces, fields.faces[i]));
    m_sizes[i] = new QComboBox(this);
    m_sizes[i]->setObjectName(QString("id%1").arg(kSizeIds[i]));
    m_sizes[i]->setEditable(true);
    // A size typed by hand is used but not added to the list, which Enter would otherwise do.
    m_sizes[i]->setInsertPolicy(QComboBox::NoInsert);
    for (int size : CListPrintSetupModel::Sizes()) m_sizes[i]->addItem(QString::number(size));
    // Set after the entries, because the first one added to an empty box becomes current and puts
    // its size in the edit.
    m_sizes[i]->setEditText(fields.sizes[i].ToQString());
    m_sizes[i]->setMinimumContentsLength(3);
  }
  m_header->setObjectName("id1058");
  // Only a sample of the header in its font; Read does not take it back.
  m_header->setReadOnly(true);
  m_header->setPlainText(model.headerText.ToQString());
  m_pageFormat->setObjectName("id1059");
  m_pageFormat->setText(fields.pageFormat.ToQString());
  m_footer->setObjectName("id1050");
  m_footer->setPlainText(fields.footerText.ToQString());

  auto* grid = new QGridLayout(this);
  auto fontRow = [&](int row, const char* label, size_t font) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(m_faces[font], row, 1);
    grid->addWidget(m_sizes[font], row, 2);
  };
  fontRow(0, "Header:", CListPrintSetupModel::kHeaderFont);
  grid->addWidget(m_header, 1, 1, 1, 2);
  grid->addWidget(new QLabel("Page format:", this), 2, 0);
  grid->addWidget(m_pageFormat, 2, 1, 1, 2);
  fontRow(3, "Footer:", CListPrintSetupModel::kFooterFont);
  grid->addWidget(m_footer, 4, 1, 1, 2);
  fontRow(5, "Content:", CListPrintSetupModel::kContentFont);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(6, 1);

  // Connected only after the widgets are filled, so filling them sets off no preview; the call at
  // the end of each turn makes the first one. i is captured by value, as the loop is long over
  // when a signal comes.
  for (int i = 0; i < 3; ++i) {
    connect(m_faces[static_cast<size_t>(i)], &QComboBox::currentIndexChanged, this, [this, i] { UpdatePreview(i); });
    connect(m_sizes[static_cast<size_t>(i)], &QComboBox::currentTextChanged, this, [this, i] { UpdatePreview(i); });
    UpdatePreview(i);
  }
}

// The content font has no text of its own on this page, so the page format box shows it, although
// the page text itself prints in the title font.
QWidget* CListPrintPage1::Preview(int font) const {
  switch (font) {
    case CListPrintSetupModel::kHeaderFont: return m_header;
    case CListPrintSetupModel::kFooterFont: return m_footer;
    default: return m_pageFormat;
  }
}

void CListPrintPage1::UpdatePreview(int font) {
  const size_t i = static_cast<size_t>(font);
  const int size = CListPrintSetupModel::SizeOfText(CString::FromQString(m_sizes[i]->currentText()));
  // Starts from the page's own font each time, so nothing of an earlier choice stays. The
  // qualifier is needed because the parameter hides QWidget's font().
  QFont f = QWidget::font();
  if (m_faces[i]->currentIndex() >= 0) f.setFamily(m_faces[i]->currentText());
  const int pixels = CListPrintSetupModel::PreviewPixels(size, m_pixelsPerInch);
  // setPixelSize takes only positive numbers; without one the page's own size stays.
  if (pixels > 0) f.setPixelSize(pixels);
  QWidget* preview = Preview(font);
  preview->setFont(f);
  // The multi-line previews show three lines of their font.
  if (auto* text = qobject_cast<QPlainTextEdit*>(preview))
    text->setFixedHeight(QFontMetrics(f).lineSpacing() * 3 + 2 * text->frameWidth() + 8);
}

void CListPrintPage1::Read(CListPrintSetupModel::Fields& fields) const {
  for (size_t i = 0; i < 3; ++i) {
    fields.faces[i] = CString::FromQString(m_faces[i]->currentText());
    fields.sizes[i] = CString::FromQString(m_sizes[i]->currentText());
  }
  fields.pageFormat = CString::FromQString(m_pageFormat->text());
  fields.footerText = CString::FromQString(m_footer->toPlainText());
}

// ---- CListPrintPage2 --------------------------------------------------------------

CListPrintPage2::CListPrintPage2(const CListPrintSetupModel& model, QWidget* parent) : QWidget(parent) {
  const CListPrintSetupModel::Fields fields = model.InitialFields();
  // Edit ids and labels by margin (left, top, right, bottom).
  static const struct {
    int id;
    const char* label;
  } kMargins[] = {{1021, "&Left:"}, {1030, "&Top:"}, {1031, "&Right:"}, {1027, "&Bottom:"}};
  auto* grid = new QGridLayout(this);
  // One index runs through kMargins, the fields, m_margins and the grid rows, so all of them must
  // keep the same order.
  for (size_t i = 0; i < 4; ++i) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString("id%1").arg(kMargins[i].id));
    // Wider than the margins' range, so that what is typed is checked on
    // "Print ..." with its message.
    spin->setRange(-9999, 9999);
    spin->setSuffix("");
    // Must follow setRange, as a new spin box stops at 99 and would cut a larger margin. An empty
    // text gives 0.
    spin->setValue(fields.margins[i].str().empty() ? 0 : std::atoi(fields.margins[i].c_str()));
    m_margins[i] = spin;
    auto* label = new QLabel(kMargins[i].label, this);
    label->setBuddy(spin);
    grid->addWidget(label, static_cast<int>(i), 0);
    grid->addWidget(spin, static_cast<int>(i), 1);
    grid->addWidget(new QLabel("mm", this), static_cast<int>(i), 2);
  }
  // Built after the loop, because the picture connects to all four boxes. It spans rows 0 to 4
  // beside them, and the stretch of the empty row 4 keeps the boxes at the top.
  grid->addWidget(new PagePicture(m_margins, this), 0, 3, 5, 1, Qt::AlignCenter);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(3, 1);
}

void CListPrintPage2::Read(CListPrintSetupModel::Fields& fields) const {
  for (size_t i = 0; i < 4; ++i) fields.margins[i] = CString::FromQString(m_margins[i]->cleanText());
}

// ---- CListPrintSetup --------------------------------------------------------------

CListPrintSetup::CListPrintSetup(CListPrintSetupModel& model, std::function<void()> printerSetup, QWidget* parent)
    : QDialog(parent), m_model(model), m_tabs(new QTabWidget(this)) {
  setWindowTitle("List print");
  m_tabs->setObjectName("id1010");
  m_page1 = new CListPrintPage1(model, m_tabs);
  m_page2 = new CListPrintPage2(model, m_tabs);
  m_tabs->addTab(m_page1, "Headers and Fonts");
  m_tabs->addTab(m_page2, "Margins");
  m_tabs->setCurrentIndex(0);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print = buttons->addButton("Print ...", QDialogButtonBox::AcceptRole);
  // An ActionRole button only reports its click and neither accepts nor rejects, so the dialog
  // stays open when the printer setup is called from it.
  QPushButton* setup = buttons->addButton("Printer Setup ..", QDialogButtonBox::ActionRole);
  setup->setObjectName("id1013");
  buttons->addButton(QDialogButtonBox::Cancel);
  print->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &CListPrintSetup::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(setup, &QPushButton::clicked, this, [printerSetup] {
    if (printerSetup) printerSetup();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

void CListPrintSetup::accept() {
  CListPrintSetupModel::Fields fields = m_model.InitialFields();
  m_page1->Read(fields);
  m_page2->Read(fields);
  // Zero or more is the index of the refused margin in the order left, top, right, bottom; a
  // negative answer lets the dialog close.
  const int refused = m_model.Accept(fields);
  if (refused >= 0) {
    // The message was shown; the margin is to be put right.
    m_tabs->setCurrentWidget(m_page2);
    // The tab is changed first, since a box on a hidden page cannot show the focus. With its text
    // selected, the next typing replaces the refused value.
    m_page2->Margin(refused)->setFocus();
    m_page2->Margin(refused)->selectAll();
    return;
  }
  QDialog::accept();
}
