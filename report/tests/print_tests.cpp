// The caller's print loop on real pages: a PDF printed offscreen and read
// back with pdftotext, the preview, and a page too small for one row.
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTimer>

#include "paintercanvas.h"
#include "reportprint.h"
#include "testapp.h"
#include "reporttest.h"

namespace {

// The output of one of poppler's tools on the file.
QString Poppler(const char* tool, const QString& file) {
  QProcess p;
  p.start(QString("/usr/bin/") + tool, {file, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString("%1 failed").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
  QProcess p;
  p.start("/usr/bin/pdfinfo", {file});
  if (!p.waitForFinished(30000)) return -1;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

}  // namespace

class PrintLoop : public ReportTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    ReportTest::SetUp();
    CCustomer c;
    c.CustomerNumber = "C00042";
    c.Name = "Harbor Street Deli";
    c.City = "Chicago";
    AddCustomer(c);
    AddItem("A100", "CS ", "ACME", "", "6/5 LB");
  }
  QString Pdf(const char* name) const { return m_out.path() + "/" + name; }

  QTemporaryDir m_out;
};

TEST_F(PrintLoop, TheOrderPrintedToPdfHoldsTheCustomerAndTheTotal) {
  CReportOrder order = MakeOrder(70);
  order.ReportMerchandise = 1234.56f;
  order.ReportTax = -3.5f;
  Select(order, "Current Order");
  const int pages = RunReportPrint(nullptr, {}, {Pdf("order.pdf"), false});
  EXPECT_EQ(pages, 2);  // 70 lines of the 10-point font on a letter page
  EXPECT_EQ(PdfPages(Pdf("order.pdf")), pages);
  const QString text = Poppler("pdftotext", Pdf("order.pdf"));
  EXPECT_TRUE(text.contains("Order Summary for Harbor Street Deli")) << text.toStdString();
  EXPECT_TRUE(text.contains("$1234.56")) << text.toStdString();
  EXPECT_TRUE(text.contains("$(3.50)"));
  EXPECT_TRUE(text.contains("Tuesday, June 18, 2024"));
  EXPECT_EQ(ReportApp().Current(), nullptr);  // cleaned up
}

TEST_F(PrintLoop, TheQuoteToPdf) {
  CReportOrder order = MakeOrder(0);
  AddLine(order, "A100", "CS ", "FLOUR", 3, 12.5f, "MX  ", 'Y', "CALL FIRST");
  Select(order, "Order Quote");
  ASSERT_EQ(RunReportPrint(nullptr, {}, {Pdf("quote.pdf"), false}), 1);
  const QString text = Poppler("pdftotext", Pdf("quote.pdf"));
  for (const char* expected : {"Quote for Harbor Street Deli", "Chicago", "CALL FIRST", "12.50", "YOUR PRICE", "6/5 LB"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(PrintLoop, APageTooSmallForOneRowGivesNoPdf) {
  CReportOrder order = MakeOrder(3);
  Select(order, "Current Order");
  msgbox::Script messages;
  QPdfWriter writer(Pdf("small.pdf"));
  writer.setPageSize(QPageSize(QSizeF(3, 1.5), QPageSize::Inch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  CPrintInfo info;
  ASSERT_EQ(InitPrint(&info), 0);
  EXPECT_EQ(PrintReportTo(writer, {}, info), 0);
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(CleanupPrint(nullptr, nullptr), 0);
  EXPECT_FALSE(QFile::exists(Pdf("small.pdf")) && QFile(Pdf("small.pdf")).size() > 0);
}

TEST_F(PrintLoop, ThePreviewRendersThePagesAndClosingItPrintsNothing) {
  CReportOrder order = MakeOrder(3);
  Select(order, "Current Order");
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    seen = preview != nullptr;
    if (preview) preview->reject();
  });
  EXPECT_EQ(RunReportPrint(nullptr, {}, {Pdf("preview.pdf"), true}), 0);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(QFile::exists(Pdf("preview.pdf")));
  EXPECT_EQ(ReportApp().Current(), nullptr);
}

TEST_F(PrintLoop, WithoutAReportTheLoopPrintsNothing) {
  EXPECT_EQ(RunReportPrint(nullptr, {}, {Pdf("none.pdf"), false}), 0);
  EXPECT_FALSE(QFile::exists(Pdf("none.pdf")));
}

// A list lays its page out in device pixels: a font by its size in points
// is as high on a 1200-dpi device as a size in points must be, the same
// font measures in hundredths (or thousandths) of an inch once the canvas is
// switched, and a box of text breaks its lines within the box's width.
TEST(PainterCanvasBoxes, FontsBySizeAndTextLaidIntoBoxes) {
  testsupport::EnsureApp();
  QTemporaryDir dir;
  QPdfWriter writer(dir.filePath("boxes.pdf"));
  writer.setResolution(1200);
  PainterCanvas canvas(writer);
  EXPECT_EQ(canvas.DotsPerInch(), 1200);
  canvas.SetFont({"DejaVu Sans", 0, 400, 12});
  const int high = canvas.TextExtent("X").cy;
  EXPECT_GT(high, 12 * 1200 / 72);  // a line is a little higher than the size
  EXPECT_LT(high, 12 * 1200 / 72 * 3 / 2);

  const CString text = "Whole wheat flour, stone ground";
  const ReportRect narrow{100, 200, 100 + canvas.TextExtent("Whole wheat").cx + 10, 300};
  const ReportRect laid = canvas.MeasureTextBox(narrow, text, kTextWordWrap);
  EXPECT_EQ(laid.left, 100);
  EXPECT_EQ(laid.top, 200);
  EXPECT_LE(laid.right, narrow.right);
  EXPECT_GE(laid.bottom - laid.top, 3 * canvas.TextExtent("X").cy - 2);  // three lines
  const ReportRect one = canvas.MeasureTextBox(narrow, text, kTextLeft);
  EXPECT_GT(one.right, narrow.right);  // without word wrap: one line, wider than the box
  EXPECT_LT(one.bottom - one.top, 2 * high);
  EXPECT_GT(canvas.MeasureTextBox(narrow, "", kTextLeft).bottom, 200);  // an empty text is one line
  EXPECT_EQ(canvas.MeasureTextBox(narrow, "Sell Price:\r\nCost:", kTextLeft).bottom - 200,
            canvas.MeasureTextBox(narrow, "Sell Price:\nCost:", kTextLeft).bottom - 200);

  canvas.FillRect({0, 0, 500, 100}, 0xE4E4E4);
  canvas.FrameRect({0, 0, 500, 100});
  canvas.DrawTextBox({0, 0, 3000, 400}, "Stone ground", kTextCenter);
  canvas.SetLoEnglish();
  EXPECT_NEAR(canvas.TextExtent("X").cy, high * 100 / 1200, 1);
  EXPECT_EQ(canvas.DeviceToLogical({0, 0, 1200, 2400}), (ReportRect{0, 0, 100, -200}));
  // Thousandths of an inch: the same font ten times as many units high.
  canvas.SetMapping(ReportMapping::HiEnglish);
  EXPECT_NEAR(canvas.TextExtent("X").cy, high * 1000 / 1200, 2);
  EXPECT_EQ(canvas.DeviceToLogical({0, 0, 1200, 2400}), (ReportRect{0, 0, 1000, -2000}));
  canvas.DrawText(1000, -1000, "Fine units", 1000, kAlignLeft);
  ASSERT_TRUE(canvas.Finish());
  const QString printed = Poppler("pdftotext", dir.filePath("boxes.pdf"));
  EXPECT_TRUE(printed.contains("Stone ground"));
  EXPECT_TRUE(printed.contains("Fine units"));
}

// The recording canvas lays text out with its fixed metrics: words to the
// box's width, a word wider than the box on a line of its own.
TEST(RecordingCanvasBoxes, LinesBreakAtBlanksWithinTheWidth) {
  RecordingCanvas canvas(300);
  canvas.SetFont({"Arial", 0, 400, 12});  // 50 units high, 25 wide a character
  EXPECT_EQ(canvas.LineHeight(), 50);
  EXPECT_EQ(canvas.LayOut("one two three", 200, true), (std::vector<CString>{"one two", "three"}));
  EXPECT_EQ(canvas.LayOut("interminable x", 100, true), (std::vector<CString>{"interminable", "x"}));
  EXPECT_EQ(canvas.LayOut("a\r\nb c", 1000, false), (std::vector<CString>{"a", "b c"}));
  const ReportRect r = canvas.MeasureTextBox({10, 20, 210, 30}, "one two three", kTextWordWrap);
  EXPECT_EQ(r, (ReportRect{10, 20, 10 + 7 * 25, 20 + 100}));
  canvas.FillRect({1, 2, 3, 4}, 0xC0C0C0);
  canvas.DrawTextBox({1, 2, 3, 4}, "t", kTextRight | kTextWordWrap | kTextNoClip);
  EXPECT_EQ(RecordingCanvas::Dump(canvas.Pages()[0]), "F 1 2 3 4 C0C0C0\nX 1 2 3 4 RWN Arial12pt t\n");
}
