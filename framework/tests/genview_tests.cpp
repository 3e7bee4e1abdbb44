#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "beep.h"
#include "settings.h"
#include "testview.h"

namespace {

class GenViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    settings::SetSettingsFile(m_dir.filePath("settings.ini"));
    framework::SetBeepHandler([this] { ++beeps; });
  }
  void TearDown() override {
    framework::SetBeepHandler({});
    settings::SetSettingsFile(QString());
  }

  // A view of the given lines sized to show exactly `rows` rows.
  std::unique_ptr<CTestView> MakeView(CTestDoc& doc, int rows, std::vector<CDataColumn> layout = Layout({1, 2, 3})) {
    auto v = std::make_unique<CTestView>(&doc, std::move(layout));
    v->OnInitialUpdate();
    v->show();
    int frame = 2 * v->frameWidth();
    v->resize(400, frame + rows * v->RowHeight() + v->RowHeight() / 2);
    QApplication::processEvents();
    return v;
  }

  QTemporaryDir m_dir;
  int beeps = 0;
};

TEST_F(GenViewTest, FontDefaultsToBoldTimesOfHeightEleven) {
  CTestDoc doc(3);
  CTestView v(&doc, Layout({1}));
  v.OnInitialUpdate();
  EXPECT_EQ(v.RowFont().family(), QString("Times New Roman"));
  EXPECT_EQ(v.RowFont().pixelSize(), 11);
  EXPECT_EQ(v.RowFont().weight(), QFont::Bold);
  EXPECT_TRUE(v.StruckOutFont().strikeOut());
  EXPECT_FALSE(v.RowFont().strikeOut());
}

TEST_F(GenViewTest, FontComesFromTheFontSection) {
  settings::WriteProfileInt("Font", "Height", -16);
  settings::WriteProfileInt("Font", "Weight", 400);
  settings::WriteProfileInt("Font", "Italic", 1);
  settings::WriteProfileString("Font", "FaceName", "DejaVu Sans");
  CTestDoc doc(3);
  CTestView v(&doc, Layout({1}));
  v.OnInitialUpdate();
  EXPECT_EQ(v.RowFont().pixelSize(), 16);
  EXPECT_EQ(v.RowFont().weight(), QFont::Normal);
  EXPECT_TRUE(v.RowFont().italic());
  EXPECT_EQ(v.RowFont().family(), QString("DejaVu Sans"));
}

TEST_F(GenViewTest, NewLineColumnMakesTwoLinesPerRow) {
  CTestDoc doc(3);
  CTestView v(&doc, Layout({1, 2, 3, 4, CGenView::kNewLineColumn, 5, 6}, 4));
  v.OnInitialUpdate();
  EXPECT_EQ(v.GetLinesPerRow(), 2);
  EXPECT_EQ(v.RowHeight(), 2 * v.CharHeight() + 5);
  // The longest line: four columns against two.
  EXPECT_EQ(v.GetLineWidth(), 4 * (v.MeanCharWidth() * 4 + 5));

  CTestView none(&doc, {});
  none.OnInitialUpdate();
  EXPECT_EQ(none.GetLinesPerRow(), 0);
  EXPECT_EQ(none.RowHeight(), 5);
  EXPECT_EQ(none.GetLineWidth(), 0);
}

TEST_F(GenViewTest, KeysMoveTheSelectionAndWrap) {
  CTestDoc doc(10);
  auto v = MakeView(doc, 4);
  ASSERT_EQ(v->VisibleRows(), 4);
  v->GoToRow(9);
  EXPECT_EQ(v->FirstRow(), 6);
  QTest::keyClick(v.get(), Qt::Key_Down);
  EXPECT_EQ(v->GetSelectedRow(), 0);
  EXPECT_EQ(v->FirstRow(), 0);
  QTest::keyClick(v.get(), Qt::Key_Up);
  EXPECT_EQ(v->GetSelectedRow(), 9);
  EXPECT_EQ(v->FirstRow(), 6);
  QTest::keyClick(v.get(), Qt::Key_Home);
  EXPECT_EQ(v->GetSelectedRow(), 0);
  QTest::keyClick(v.get(), Qt::Key_Escape);
  EXPECT_EQ(doc.closes, 1);
  doc.open = false;
  QTest::keyClick(v.get(), Qt::Key_Return);  // no order open: a beep
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(v->GetSelectedRow(), 0);
  int priceBook = 0;
  v->SetPriceBookHandler([&] { ++priceBook; });
  QTest::keyClick(v.get(), Qt::Key_Tab);
  EXPECT_EQ(priceBook, 1);
}

TEST_F(GenViewTest, QuantityCellsFollowTheVisibleRows) {
  CTestDoc doc(10);
  auto v = MakeView(doc, 4);
  EXPECT_EQ(v->QuantityCellCount(), 4);
  ASSERT_EQ(v->cells.size(), 4u);
  EXPECT_EQ(v->cells[3]->Row(), 3);
  v->resize(400, 2 * v->frameWidth() + 6 * v->RowHeight() + 1);
  QApplication::processEvents();
  EXPECT_EQ(v->QuantityCellCount(), 6);
}

// The selected row's band is drawn inverted: paint the view into an image and
// look at the pixels where the geometry puts the rows.
TEST_F(GenViewTest, SelectedBandIsPaintedWhereTheGeometrySays) {
  CTestDoc doc(10);
  doc.open = false;  // no cells over the rows
  auto v = MakeView(doc, 4);
  v->SelectRow(2);
  QImage img(v->viewport()->size(), QImage::Format_RGB32);
  img.fill(Qt::red);
  v->viewport()->render(&img);
  int rh = v->RowHeight();
  int right = v->GetLineWidth() - 2;
  auto darkRow = [&](int row) {  // the band's last column of pixels, past any text
    QColor c = img.pixelColor(right, rh * row + rh / 2);
    return c.lightness() < 40;
  };
  EXPECT_FALSE(darkRow(0));
  EXPECT_FALSE(darkRow(1));
  EXPECT_TRUE(darkRow(2));
  EXPECT_FALSE(darkRow(3));
  // Past the longest line nothing is inverted.
  EXPECT_GT(img.pixelColor(v->GetLineWidth() + 3, rh * 2 + rh / 2).lightness(), 200);
  EXPECT_EQ(v->RowBand(2), QRect(0, 2 * rh, v->GetLineWidth(), rh + 1));
  EXPECT_TRUE(v->RowBand(7).isEmpty());
}

// A font chosen while the program runs is written to the "Font" section;
// without a reload the view kept painting with the old font and row height
// until the next start.
TEST_F(GenViewTest, ReloadFontsTakesTheFontSectionAtOnce) {
  CTestDoc doc(20);
  auto v = MakeView(doc, 4);
  const int rowHeight = v->RowHeight();
  const int rows = v->VisibleRows();
  settings::WriteProfileInt("Font", "Height", -22);
  settings::WriteProfileInt("Font", "Weight", 400);
  settings::WriteProfileInt("Font", "StrikeOut", 1);
  v->ReloadFonts();
  EXPECT_EQ(v->RowFont().pixelSize(), 22);
  EXPECT_EQ(v->RowFont().weight(), QFont::Normal);
  EXPECT_TRUE(v->RowFont().strikeOut());
  EXPECT_FALSE(v->StruckOutFont().strikeOut());  // the second font inverts it
  EXPECT_EQ(v->CharHeight(), QFontMetrics(v->RowFont()).height());
  EXPECT_EQ(v->RowHeight(), v->CharHeight() + 5);
  EXPECT_GT(v->RowHeight(), rowHeight);
  // Taller rows: fewer fit, and the cells follow the rows.
  EXPECT_LT(v->VisibleRows(), rows);
  EXPECT_EQ(v->QuantityCellCount(), v->VisibleRows());
}

// A new row list shows from its top with nothing selected: the selection
// is forgotten and its band is no longer drawn; the first row moves alone.
TEST_F(GenViewTest, ClearSelectionForgetsTheRowAndItsBand) {
  CTestDoc doc(10);
  doc.open = false;
  auto v = MakeView(doc, 4);
  v->GoToRow(6);
  ASSERT_EQ(v->GetSelectedRow(), 6);
  ASSERT_GT(v->FirstRow(), 0);
  v->ClearSelection();
  v->SetFirstRow(0);
  EXPECT_EQ(v->GetSelectedRow(), -1);
  EXPECT_EQ(v->FirstRow(), 0);
  QImage img(v->viewport()->size(), QImage::Format_RGB32);
  v->viewport()->render(&img);
  const int rh = v->RowHeight();
  for (int i = 0; i < v->VisibleRows(); ++i)
    EXPECT_GT(img.pixelColor(v->GetLineWidth() - 2, rh * i + rh / 2).lightness(), 200) << "row " << i;
  // Down from no selection takes the first row shown.
  QTest::keyClick(v.get(), Qt::Key_Down);
  EXPECT_EQ(v->GetSelectedRow(), 0);
}

}  // namespace
