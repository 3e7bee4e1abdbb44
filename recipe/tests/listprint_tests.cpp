// The list printing: the page arithmetic, the title block, the pages a job
// draws (golden draw lists on the recording canvas), the status texts, the
// setup's rules and the job's ends (nothing to print, cancel, failure).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "listprint.h"
#include "msgbox.h"
#include "mylistmodel.h"
#include "recordingcanvas.h"

using namespace listprint;

namespace {

// A printer of letter pages at 100 dots an inch that records what it is
// given, and says what the job did to it.
class FakeTarget : public CPrintTarget {
 public:
  FakeTarget(RecordingCanvas& canvas, std::vector<std::string>& log, bool failStart, bool failEnd)
      : m_canvas(canvas), m_log(log), m_failStart(failStart), m_failEnd(failEnd) {}
  ReportCanvas& Canvas() override { return m_canvas; }
  ReportRect PageRect() override { return {0, 0, 850, 1100}; }
  CString DeviceName() const override { return "Kitchen printer"; }
  CString PortName() const override { return "/tmp/out.pdf"; }
  bool StartDoc(const CString& name) override {
    m_log.push_back("start " + name.str());
    return !m_failStart;
  }
  bool StartPage() override {
    if (m_pages++ > 0) m_canvas.NewPage();
    return true;
  }
  bool EndPage() override { return true; }
  bool EndDoc() override {
    m_log.push_back("end");
    return !m_failEnd;
  }
  void AbortDoc() override { m_log.push_back("abort"); }

 private:
  RecordingCanvas& m_canvas;
  std::vector<std::string>& m_log;
  bool m_failStart;
  bool m_failEnd;
  int m_pages = 0;
};

class FakeUi : public CPrintJobUi {
 public:
  std::unique_ptr<CPrintTarget> PrintDialog(CJobPrintInfo& info) override {
    log.push_back("print dialog");
    if (!printerChosen) return nullptr;
    info.FromPage = fromPage;
    info.ToPage = toPage;
    return std::make_unique<FakeTarget>(canvas, log, failStart, failEnd);
  }
  std::unique_ptr<CPrintTarget> DefaultPrinter() override { return nullptr; }
  bool ListPrintSetup(CListPrintSetupModel& model) override {
    log.push_back("setup");
    if (setup) return setup(model);
    return model.Accept(model.InitialFields()) < 0;
  }
  void EnableMainWindow(bool enable) override { log.push_back(enable ? "enable" : "disable"); }
  void ShowStatus(const CString& caption, const CString& printing, bool& cancel) override {
    log.push_back("status " + caption.str() + " / " + printing.str());
    m_cancel = &cancel;
  }
  void UpdateStatus(int, int, const CString& percent, const CString& pageText) override {
    statusTexts.push_back(percent.str() + " | " + pageText.str());
  }
  void CloseStatus() override {
    log.push_back("close status");
    m_cancel = nullptr;
  }
  bool ProcessEvents() override {
    if (cancelAtPage > 0 && ++m_checks == cancelAtPage && m_cancel) *m_cancel = true;
    return true;
  }
  int64_t NowMs() override { return (m_clock++) * msPerPage; }

  RecordingCanvas canvas{100};
  std::vector<std::string> log;
  std::vector<std::string> statusTexts;
  std::function<bool(CListPrintSetupModel&)> setup;
  bool printerChosen = true;
  bool failStart = false;
  bool failEnd = false;
  int fromPage = 1;
  int toPage = CJobPrintInfo::kNoPageCount;
  int cancelAtPage = 0;
  int64_t msPerPage = 0;

 private:
  bool* m_cancel = nullptr;
  int m_checks = 0;
  int64_t m_clock = 0;
};

// A list of `rows` rows: column 0 "R<row>", a centred column and a right one.
CMyListModel SampleList(int rows) {
  CMyListModel list;
  list.InsertColumn(0, "Item", kColumnLeft, 100);
  list.InsertColumn(1, "Portion", kColumnCenter, 60);
  list.InsertColumn(2, "Cost", kColumnRight, 40);
  for (int r = 0; r < rows; ++r) list.AddItem({CString::Formatted("R%d", r), "4 oz", "1.25"});
  return list;
}

void Describe(CListCtrlPrint& job, const CListSource& list) {
  ListPrintSettings& s = job.Settings();
  s.List = &list;
  s.CustomerText = "C00042 - Deli\r\n12 Lake St";
  s.RecipeText = "Soup";
  s.CostText = "$6.50\n1.20\n5.30\n18.46%";
  s.FooterText = "Serve hot";
  s.PageFormat = "Page %d of %d";
}

// The rows whose first cell a page shows, by their texts "R<row>".
std::vector<int> RowsOn(const std::vector<RecordingCanvas::Item>& page) {
  std::vector<int> rows;
  for (const auto& i : page)
    if (i.kind == RecordingCanvas::Kind::TextBox && i.text.GetLength() > 1 && i.text[0] == 'R' && i.text != "Recipe:")
      rows.push_back(std::atoi(i.text.c_str() + 1));
  return rows;
}

}  // namespace

TEST(ListPrintPages, PageArithmetic) {
  // Rows a page: what fits in one and a half content heights, less one;
  // where nothing fits still one.
  const struct {
    int remaining, content, rows;
  } perPage[] = {{917, 15, 39}, {30, 15, 1}, {45, 15, 1}, {-200, 15, 1}, {100, 0, 1}};
  for (const auto& c : perPage) EXPECT_EQ(RowsPerPage(c.remaining, c.content), c.rows) << c.remaining;
  EXPECT_EQ(PageCount(78, 39), 2);
  EXPECT_EQ(PageCount(79, 39), 3);
  EXPECT_EQ(PageCount(0, 39), 0);
  EXPECT_EQ(RowsOnPage(3, 39, 79), std::make_pair(78, 79));
  EXPECT_EQ(RowsOnPage(4, 39, 79), std::make_pair(79, 79));
  EXPECT_EQ(RowHeight(15), 22);

  EXPECT_EQ(ColumnEdges({100, 50, 0, 50}), (std::vector<int>{0, 100, 150, 150, 200}));
  EXPECT_EQ(ScaleEdges({0, 100, 150, 150, 200}, 1000), (std::vector<int>{0, 500, 750, 750, 1000}));
  EXPECT_EQ(ScaleEdges({0, 3, 3}, 10), (std::vector<int>{0, 10, 10}));
  EXPECT_EQ(ScaleEdges({0, 0, 0}, 1000), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(MarginPixels(10, 100), 39);
  EXPECT_EQ(MarginPixels(10, 1200), 472);
  EXPECT_EQ(PrintableArea({0, 0, 850, 1100}, {10, 20, 0, 5}, 100), (ReportRect{39, 79, 850, 1080}));

  EXPECT_EQ(ColumnTextFlags(kColumnLeft), kTextLeft);
  EXPECT_EQ(ColumnTextFlags(kColumnRight), kTextRight);
  EXPECT_EQ(ColumnTextFlags(kColumnCenter | kColumnRight), kTextCenter);
}

// The page format is the user's text: only its first two "%d"s take the
// numbers, and nothing else in it is read as an argument.
TEST(ListPrintPages, PageFormatTakesOnlyThePageNumbers) {
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"Page %d of %d", "Page 3 of 7"},
      {"%d%%", "3%"},
      {"%03d/%d/%d", "003/7/%d"},
      {"%s %n %x %", "%s %n %x %"},
      {"%-4d|", "3   |"},
      {"", ""},
      {"%999d", "%999d"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPageText(c.format, 3, 7), c.text) << c.format;
}

TEST(ListPrintStatus, TimeLeftAndShareDone) {
  using namespace printstatus;
  EXPECT_EQ(RemainingTimeText(3, 1, 0), "??");
  EXPECT_EQ(RemainingTimeText(3, 2, 1500), "3 secondi");
  EXPECT_EQ(RemainingTimeText(3, 2, 40000), "1 minuti, 20 secondi");
  EXPECT_EQ(RemainingTimeText(1, 1, 5000), "");  // a job of one page
  EXPECT_EQ(RemainingTimeText(1, 1, 90000), "1 minuti, 30 secondi");
  EXPECT_EQ(PercentText(1, 3), "33 %");
  EXPECT_EQ(Caption("senza nome"), "Stampa di senza nome in corso ..");
  EXPECT_EQ(PageText(2, 3, "??"), "Page 2 of 3, ?? left to end ..");
  EXPECT_EQ(ComputePageRange(1, CJobPrintInfo::kNoPageCount, 1, 5), (PageRange{1, 5, 1, 6, 5}));
  EXPECT_EQ(ComputePageRange(4, 2, 1, 5), (PageRange{4, 2, -1, 1, 3}));
  EXPECT_EQ(ComputePageRange(0, 9, 1, 5), (PageRange{1, 5, 1, 6, 5}));
}

// A list of 2N rows prints two pages, one of 2N + 1 three (the last with one
// row); the odd rows are shaded whichever page they fall on.
TEST(ListPrintJob, PagesHoldTheRowsAndOddRowsAreShaded) {
  int perPage = 0;
  {
    FakeUi ui;
    CMyListModel list = SampleList(1);
    CListCtrlPrint job(ui);
    Describe(job, list);
    ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
    perPage = job.Layout().rowsPerPage;
    ASSERT_GT(perPage, 2);
  }
  for (int rows : {2 * perPage, 2 * perPage + 1}) {
    SCOPED_TRACE(rows);
    FakeUi ui;
    CMyListModel list = SampleList(rows);
    CListCtrlPrint job(ui);
    Describe(job, list);
    ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
    const auto& pages = ui.canvas.Pages();
    ASSERT_EQ(static_cast<int>(pages.size()), rows == 2 * perPage ? 2 : 3);
    EXPECT_EQ(RowsOn(pages.back()).size(), rows == 2 * perPage ? static_cast<size_t>(perPage) : 1u);
    const int contentHeight = job.Layout().contentHeight;
    for (const auto& page : pages) {
      std::map<int, bool> shadedAt;  // row top -> shaded
      for (const auto& i : page)
        if (i.kind == RecordingCanvas::Kind::Fill && i.colour == kShadedRow) shadedAt[i.y] = true;
      for (const auto& i : page) {
        if (i.kind != RecordingCanvas::Kind::TextBox || i.text[0] != 'R' || i.text == "Recipe:") continue;
        const int row = std::atoi(i.text.c_str() + 1);
        EXPECT_EQ(shadedAt.count(i.y - contentHeight / 4) > 0, row % 2 == 1) << "row " << row;
      }
    }
  }
}

// The first page of a small list, as drawn: the title block (page text
// right, customer and recipe left, the cost labels and values), the grey
// heading row, the rows with their grid, every second row shaded, each
// text aligned as its column (Portion centred, Cost right), the closing
// rule and the footer.
TEST(ListPrintJob, FirstPageDrawList) {
  FakeUi ui;
  CMyListModel list = SampleList(3);
  CListCtrlPrint job(ui);
  Describe(job, list);
  ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
  ASSERT_EQ(ui.canvas.Pages().size(), 1u);
  const std::string expected =
      "X 723 39 811 55 RWN Arial12pt Page 1 of 1\n"
      "X 39 39 111 55 RN Arial12pt Customer:\n"
      "X 119 39 223 71 LWN Arial12pt C00042 - Deli\r\n12 Lake St\n"
      "X 39 79 95 95 RN Arial12pt Recipe:\n"
      "X 119 79 151 95 LWN Arial12pt Soup\n"
      "X 469 39 557 103 RN Arial12pt Sell Price:\nCost:\nProfit:\nFC%:\n"
      "X 581 39 629 103 RWN Arial12pt $6.50\n1.20\n5.30\n18.46%\n"
      // The heading row: 80 below the margin, the cost block and a line
      // (the left column would have left 72, the cost block's last line
      // under the headings).
      "F 39 119 811 134 C0C0C0\n"
      "R 39 119 811 134\n"
      "R 39 119 425 134\n"
      "F 39 119 425 134 C0C0C0\n"
      "X 41 119 423 134 L Arial8pt Item\n"
      "L 39 134 39 119\n"
      "L 39 119 425 119\n"
      "R 425 119 656 134\n"
      "F 425 119 656 134 C0C0C0\n"
      "X 427 119 654 134 C Arial8pt Portion\n"
      "L 425 134 425 119\n"
      "L 425 119 656 119\n"
      "R 656 119 811 134\n"
      "F 656 119 811 134 C0C0C0\n"
      "X 658 119 809 134 R Arial8pt Cost\n"
      "L 656 134 656 119\n"
      "L 656 119 811 119\n"
      // Row 0.
      "L 39 156 39 134\n"
      "L 39 134 425 134\n"
      "X 41 137 423 156 L Arial8pt R0\n"
      "L 425 156 425 134\n"
      "L 425 134 656 134\n"
      "X 427 137 654 156 C Arial8pt 4 oz\n"
      "L 656 156 656 134\n"
      "L 656 134 811 134\n"
      "X 658 137 809 156 R Arial8pt 1.25\n"
      "L 811 134 811 156\n"
      // Row 1, shaded.
      "L 39 178 39 156\n"
      "L 39 156 425 156\n"
      "F 39 156 425 178 E4E4E4\n"
      "X 41 159 423 178 L Arial8pt R1\n"
      "L 425 178 425 156\n"
      "L 425 156 656 156\n"
      "F 425 156 656 178 E4E4E4\n"
      "X 427 159 654 178 C Arial8pt 4 oz\n"
      "L 656 178 656 156\n"
      "L 656 156 811 156\n"
      "F 656 156 811 178 E4E4E4\n"
      "X 658 159 809 178 R Arial8pt 1.25\n"
      "L 811 156 811 178\n"
      // Row 2.
      "L 39 200 39 178\n"
      "L 39 178 425 178\n"
      "X 41 181 423 200 L Arial8pt R2\n"
      "L 425 200 425 178\n"
      "L 425 178 656 178\n"
      "X 427 181 654 200 C Arial8pt 4 oz\n"
      "L 656 200 656 178\n"
      "L 656 178 811 178\n"
      "X 658 181 809 200 R Arial8pt 1.25\n"
      "L 811 178 811 200\n"
      "L 39 200 811 200\n"
      // The footer, in its band above the bottom margin.
      "X 39 1051 811 1059 LW Times New Roman6pt Serve hot\n";
  EXPECT_EQ(RecordingCanvas::Dump(ui.canvas.Pages()[0]), expected);
  EXPECT_EQ(job.Layout().footerBand, 10);
}

// Without a page format there is no page text, and the block is as high
// as its left column needs.
TEST(ListPrintJob, AnEmptyPageFormatPrintsNoPageText) {
  RecordingCanvas dc(100);
  dc.SetFont({"Arial", 0, 400, 12});
  TitleTexts texts{"", "C00042 - Deli\r\n12 Lake St\r\nChicago IL", "Soup", "$1"};
  const int height = TitleBlock(dc, {39, 39, 811, 1061}, texts, 1, 1, true);
  // Three customer lines, half a line, the recipe line, and a line below.
  EXPECT_EQ(height, 3 * 16 + 8 + 16 + 16);
  for (const std::string& t : RecordingCanvas::Texts(dc.Pages()[0])) EXPECT_EQ(t.find("Page"), std::string::npos) << t;
}

// The status window counts the pages and the time left: "??" until a page
// is done, then minutes and seconds at the pages' average.
TEST(ListPrintJob, StatusCountsThePagesAndTheTimeLeft) {
  FakeUi ui;
  ui.msPerPage = 70000;
  CListCtrlPrint probe(ui);
  CMyListModel one = SampleList(1);
  Describe(probe, one);
  ASSERT_EQ(probe.Print(), CPrinterJob::Outcome::Printed);
  const int rows = 2 * probe.Layout().rowsPerPage + 1;

  FakeUi timed;
  timed.msPerPage = 70000;
  CMyListModel list = SampleList(rows);
  CListCtrlPrint job(timed);
  Describe(job, list);
  ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
  EXPECT_EQ(timed.statusTexts, (std::vector<std::string>{"33 % | Page 1 of 3, ?? left to end ..",
                                                         "66 % | Page 2 of 3, 2 minuti, 20 secondi left to end ..",
                                                         "100 % | Page 3 of 3, 1 minuti, 10 secondi left to end .."}));
  EXPECT_EQ(timed.log, (std::vector<std::string>{"setup", "print dialog", "disable",
                                                 "status Stampa di senza nome in corso .. / Printing senza nome on "
                                                 "Kitchen printer on /tmp/out.pdf  ..",
                                                 "start senza nome", "end", "enable", "close status"}));
}

// The print dialog's range picks the pages, within the job's own.
TEST(ListPrintJob, TheChosenRangeIsPrinted) {
  FakeUi ui;
  ui.fromPage = 2;
  ui.toPage = 2;
  CMyListModel list = SampleList(100);
  CListCtrlPrint job(ui);
  Describe(job, list);
  ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
  ASSERT_EQ(ui.canvas.Pages().size(), 1u);
  EXPECT_EQ(RowsOn(ui.canvas.Pages()[0]).front(), job.Layout().rowsPerPage);
}

// Nothing to print, or a dialog cancelled: no page, and nothing said.
TEST(ListPrintJob, NothingIsPrintedWithoutRowsColumnsOrAnAnswer) {
  msgbox::Script messages;
  CMyListModel empty = SampleList(0);
  CMyListModel noColumns;
  noColumns.AddItem({});
  CMyListModel noWidth;
  noWidth.InsertColumn(0, "Item", kColumnLeft, 0);
  noWidth.AddItem({"R0"});
  const CMyListModel three = SampleList(3);
  const struct {
    const char* what;
    const CListSource* list;
    bool setupOk;
    bool printerChosen;
    std::vector<std::string> log;
  } cases[] = {
      {"no list", nullptr, true, true, {}},
      {"no rows", &empty, true, true, {}},
      {"no columns", &noColumns, true, true, {}},
      {"columns without width", &noWidth, true, true, {}},
      {"setup cancelled", &three, false, true, {"setup"}},
      {"print dialog cancelled", &three, true, false, {"setup", "print dialog"}},
  };
  for (const auto& c : cases) {
    FakeUi ui;
    ui.printerChosen = c.printerChosen;
    if (!c.setupOk) ui.setup = [](CListPrintSetupModel&) { return false; };
    CListCtrlPrint job(ui);
    job.Settings().List = c.list;
    EXPECT_EQ(job.Print(), CPrinterJob::Outcome::NotStarted) << c.what;
    EXPECT_EQ(ui.log, c.log) << c.what;
    EXPECT_TRUE(ui.canvas.Pages().empty()) << c.what;
  }
  EXPECT_TRUE(messages.Shown().empty());
}

// Cancel in the status window ends the job at the next page: the document
// is aborted and the main window enabled again.
TEST(ListPrintJob, CancelAbortsTheDocument) {
  FakeUi ui;
  ui.cancelAtPage = 1;
  CMyListModel list = SampleList(200);
  CListCtrlPrint job(ui);
  Describe(job, list);
  EXPECT_EQ(job.Print(), CPrinterJob::Outcome::Aborted);
  EXPECT_EQ(ui.canvas.Pages().size(), 1u);
  const std::vector<std::string> tail(ui.log.end() - 3, ui.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"abort", "enable", "close status"}));
}

// A document the printer did not take is not a print: the job says so.
TEST(ListPrintJob, AFailedEndIsNoPrint) {
  msgbox::Script messages;
  FakeUi ui;
  ui.failEnd = true;
  CMyListModel list = SampleList(3);
  CListCtrlPrint job(ui);
  Describe(job, list);
  EXPECT_EQ(job.Print(), CPrinterJob::Outcome::Failed);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "The document could not be printed.");
  EXPECT_EQ(ui.log.back(), "close status");
}

TEST(ListPrintJob, AFailedStartSaysSo) {
  msgbox::Script messages;
  FakeUi ui;
  ui.failStart = true;
  CMyListModel list = SampleList(3);
  CListCtrlPrint job(ui);
  Describe(job, list);
  EXPECT_EQ(job.Print(), CPrinterJob::Outcome::Failed);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Failed to start print job.");
  EXPECT_EQ(ui.log.back(), "close status");
  EXPECT_TRUE(ui.canvas.Pages().empty());
}

// A footer that leaves no room still prints one row a page, and a size the
// setup left at 0 prints in the font's default size.
TEST(ListPrintJob, NoRoomStillPrintsARowAPageAndSizeZeroIsTheDefault) {
  FakeUi ui;
  ui.setup = [](CListPrintSetupModel& model) {
    CListPrintSetupModel::Fields f = model.InitialFields();
    f.sizes[CListPrintSetupModel::kContentFont] = "none";
    for (int i = 0; i < 20000; ++i) f.footerText += "ww ";
    return model.Accept(f) < 0;
  };
  CMyListModel list = SampleList(4);
  CListCtrlPrint job(ui);
  Describe(job, list);
  ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
  EXPECT_EQ(job.Layout().content.pointSize, 8);
  EXPECT_EQ(job.Layout().rowsPerPage, 1);
  EXPECT_EQ(ui.canvas.Pages().size(), 4u);
}

// A margin outside 0 to 300 keeps the setup open with the range message,
// on that margin; a size box's text counts by the number it starts with.
TEST(ListPrintSetup, MarginsOutsideTheRangeAreRefused) {
  CListPrintSetupModel model;
  model.fonts = {PrintFontChoice{"Arial", 12}, PrintFontChoice{"Times New Roman", 6}, PrintFontChoice{"Arial", 8}};
  const struct {
    const char* margin;
    int field;
    const char* message;
  } cases[] = {{"301", 2, "Please enter an integer between 0 and 300."},
               {"-1", 2, "Please enter an integer between 0 and 300."},
               {"ten", 2, "Please enter an integer."},
               {"300", -1, nullptr},
               {" 0 ", -1, nullptr}};
  for (const auto& c : cases) {
    msgbox::Script messages;
    CListPrintSetupModel::Fields f = model.InitialFields();
    f.margins[CListPrintSetupModel::kRight] = c.margin;
    f.sizes[0] = "14 points";
    EXPECT_EQ(model.Accept(f), c.field) << c.margin;
    if (c.message) {
      ASSERT_EQ(messages.Shown().size(), 1u);
      EXPECT_EQ(messages.Shown()[0].text, c.message);
      EXPECT_EQ(model.fonts[0].size, 12);  // nothing taken
    } else {
      EXPECT_TRUE(messages.Shown().empty());
      EXPECT_EQ(model.fonts[0].size, 14);
    }
  }
  EXPECT_EQ(model.margins[CListPrintSetupModel::kRight], 0);

  EXPECT_EQ(CListPrintSetupModel::Sizes(), (std::vector<int>{6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22}));
  EXPECT_EQ(CListPrintSetupModel::SizeOfText("abc"), 0);
  EXPECT_EQ(CListPrintSetupModel::PreviewPixels(12, 96), 16);
  EXPECT_EQ(CListPrintSetupModel::PreviewPixels(9, 96), 12);
  EXPECT_EQ(CListPrintSetupModel::PreviewPixels(0, 96), 0);
  const std::vector<CString> faces{"DejaVu Sans", "DejaVu Serif", "Arial Black", "Arial"};
  EXPECT_EQ(CListPrintSetupModel::FaceIndex(faces, "arial"), 2);  // the first that begins with it
  EXPECT_EQ(CListPrintSetupModel::FaceIndex(faces, "Times New Roman"), 0);
  EXPECT_EQ(CListPrintSetupModel::FaceIndex({}, "Arial"), -1);
  EXPECT_EQ(PrintableFaces({{"DejaVu Sans", true, false}, {"Fixed", false, false}, {"Symbol", true, true}}),
            (std::vector<CString>{"DejaVu Sans"}));
}
