/*
 * Builds the chart window once, in the constructor, from the fixed tables of CConvertionInfoModel.
 * Fill does the work for either list: columns first, then rows with their bands, then a fixed size
 * taken from the finished contents. The lists take no selection or focus, and the layout fits the
 * dialog around them.
 */
#include "convertioninfodlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "convchart.h"

namespace {

// Fills a list with a table's columns and rows and colours its bands.
void Fill(CMyListCtrl& list, const ChartTable& table) {
  for (size_t c = 0; c < table.columns.size(); ++c) {
    const ListColumn& col = table.columns[c];
    list.InsertColumn(static_cast<int>(c), col.heading, col.format, col.width);
  }
  QPalette p = list.palette();
  p.setColor(QPalette::Base, ToQColor(CConvertionInfoModel::kTextBackground));
  list.setPalette(p);
  for (const auto& row : table.rows) {
    std::vector<CString> texts(row.begin(), row.end());
    const int r = list.AddItem(texts);
    // The band follows the index AddItem returned: the first row, 0, gets the even colour, the
    // next the odd one.
    list.SetRowBackground(r, CConvertionInfoModel::Band(r), true);
    list.SetRowStyle(r, kListBackColour, true);
  }
  list.setSelectionMode(QAbstractItemView::NoSelection);
  list.setFocusPolicy(Qt::NoFocus);
  list.header()->setSectionsClickable(false);
  // Every text as it is written: a column is at least as wide as its
  // widest text, and the list shows all its rows without scrolling.
  list.ensurePolished();
  int width = 0;
  for (int c = 0; c < list.GetColumnCount(); ++c) {
    // The declared width has to be read before the column is fitted to its contents, which
    // overwrites it. A column declared 150 whose contents need 170 ends at 182; one needing 90
    // stays at 150.
    const int declared = list.columnWidth(c);
    list.resizeColumnToContents(c);
    list.setColumnWidth(c, std::max(declared, list.columnWidth(c) + 12));
    width += list.columnWidth(c);
  }
  // The size hint is negative when there is no row to measure, so the font's height plus 4 stands
  // in.
  const int rowHeight = list.sizeHintForRow(0) > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height() + 4;
  const int frame = 2 * list.frameWidth();
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With both scroll bars off, anything beyond this size could not be reached, so it counts the
  // header, every row and the frame on both sides.
  list.setFixedSize(width + frame, list.header()->sizeHint().height() + rowHeight * list.GetItemCount() + frame);
}

}  // namespace

CConvertionInfoDlg::CConvertionInfoDlg(QWidget* parent)
    : QDialog(parent), m_liquid(new CMyListCtrl(this)), m_dry(new CMyListCtrl(this)) {
  setWindowTitle(CConvertionInfoModel::Caption());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(CConvertionInfoModel::LiquidTitle(), this));
  Fill(*m_liquid, CConvertionInfoModel::Liquid());
  m_liquid->setObjectName("id1033");
  layout->addWidget(m_liquid, 0, Qt::AlignLeft);
  layout->addSpacing(6);
  layout->addWidget(new QLabel(CConvertionInfoModel::DryTitle(), this));
  Fill(*m_dry, CConvertionInfoModel::Dry());
  m_dry->setObjectName("id1032");
  layout->addWidget(m_dry, 0, Qt::AlignLeft);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The dialog keeps to its layout's size hint and can't be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
