// The printed message: its pages as a table, and pages drawn out of order
// as a preview draws them.
#include <gtest/gtest.h>

#include "mailfixture.h"  // the time zone, before the times below
#include "mailprint.h"
#include "printdriver.h"
#include "recordingcanvas.h"
#include "report.h"

using namespace mail;

namespace {

const qclock::Time kPrinted = qclock::FromLocal(2026, 5, 2, 9, 3, 7);
const qclock::Time kWritten = qclock::FromLocal(2026, 4, 30, 14, 5, 9);

CMailMsg Message(const CString& text, qclock::Time t = kWritten) {
  CMailMsg m;
  m.MessageId = "DEM043026140509";
  m.Subject = "Truck schedule";
  m.Recipients = "ALICE       ,BOB         ";
  m.Text = text;
  m.Created = t;
  return m;
}

CString Lines(int from, int to) {
  CString text;
  for (int n = from; n <= to; ++n) text += CString::Formatted("line %d", n) + (n < to ? "\r\n" : "");
  return text;
}

// A page of 850 by `height` device units at 100 per inch: with the
// recording canvas's 14-unit line, a page of 1100 takes 46 lines, one of
// 300 takes 4.
std::vector<std::vector<std::string>> PrintAll(const CMailMsg& msg, int height, const CString& laptop = "DEMO01",
                                               const CString& company = "Lakeshore") {
  CMailPrintJob job;
  ReportPrintFunctions f;
  f.initPrint = [&](CPrintInfo*) {
    job.Begin(msg, laptop, company, kPrinted);
    return 0;
  };
  f.atEnd = [&] { return job.AtEnd(); };
  f.printPage = [&](ReportCanvas* dc, CPrintInfo* info) {
    job.PrintPage(*dc, *info);
    return 0;
  };
  RecordingCanvas canvas(100);
  CPrintInfo info;
  info.DrawRect = {0, 0, 850, height};
  f.initPrint(&info);
  PrintAllPages(f, canvas, info, [&] { canvas.NewPage(); });
  std::vector<std::vector<std::string>> pages;
  for (const auto& page : canvas.Pages()) pages.push_back(RecordingCanvas::Texts(page));
  return pages;
}

bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(MailPrint, Pages) {
  const CString hundred(std::string(100, 'x'));
  struct Case {
    const char* what;
    CMailMsg msg;
    size_t pages;
    std::vector<std::string> firstPageHas;
    std::vector<std::string> lastPageHas;
  } cases[] = {
      {"empty text", Message(""), 0, {}, {}},
      {"one page",
       Message("Hello\r\nSee you"),
       1,
       {"Lakeshore", "PAGE:", " 1", "DEMO01", "E-Mail Listing", "05/02/2026", "Saturday May 2, 2026", "09:03:07",
        "From: You", "Date: 04/30/2026", "To: ALICE,BOB", "Time: 02:05:09 PM", "Subj: Truck schedule",
        "MsgId:DEM043026140509", "Hello", "See you"},
       {}},
      {"second page", Message(Lines(1, 50)), 2, {"line 46"}, {" 2", "MsgId:DEM043026140509", "CONTINUED", "line 47", "line 50"}},
      {"long line whole", Message(hundred), 1, {hundred.str()}, {}},
      {"no time", Message("x", -1), 1, {"Date:   /  /  ", "Time:   :  :     "}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pages = PrintAll(c.msg, 1100);
    ASSERT_EQ(pages.size(), c.pages);
    for (const std::string& t : c.firstPageHas) EXPECT_TRUE(Has(pages.front(), t)) << t;
    for (const std::string& t : c.lastPageHas) EXPECT_TRUE(Has(pages.back(), t)) << t;
  }
  // The second page starts with the first line the first did not print.
  const auto pages = PrintAll(Message(Lines(1, 50)), 1100);
  EXPECT_FALSE(Has(pages[0], "line 47"));
  EXPECT_FALSE(Has(pages[1], "line 46"));
  EXPECT_FALSE(Has(pages[1], "From: You"));
}

// An empty company or laptop leaves its place blank; the rest stays.
TEST(MailPrint, EmptyCompanyAndLaptopLeaveTheirPlaceBlank) {
  const auto pages = PrintAll(Message("x"), 1100, "", "");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], "");
  EXPECT_TRUE(Has(pages[0], "E-Mail Listing"));
  EXPECT_TRUE(Has(pages[0], "PAGE:"));
}

// A page too short for any line prints its header once instead of never
// ending.
TEST(MailPrint, PageWithoutRoomForTextEnds) {
  EXPECT_EQ(PrintAll(Message(Lines(1, 3)), 200).size(), 1u);
}

// Every page's header, its page number at the right.
std::string Header(int page) {
  return "T 425 -14 C - Lakeshore\n"
         "T 815 -14 R - PAGE:\n"
         "T 845 -14 R -  " + std::to_string(page) + "\n"
         "T 5 -28 L - DEMO01\n"
         "T 425 -28 C - E-Mail Listing\n"
         "T 845 -28 R - 05/02/2026\n"
         "T 425 -42 C - Saturday May 2, 2026\n"
         "T 845 -42 R - 09:03:07\n"
         "L 5 -61 800 -61\n";
}

// A preview draws page 2 before page 1: each matches what it holds.
TEST(MailPrint, PagesDrawnOutOfOrderMatchTheirGoldenDraws) {
  CMailPrintJob job;
  job.Begin(Message(Lines(1, 6)), "DEMO01", "Lakeshore", kPrinted);
  RecordingCanvas canvas(100);
  CPrintInfo info;
  info.DrawRect = {0, 0, 850, 300};
  job.LayOut(canvas, info);
  ASSERT_EQ(job.PageCount(), 2);
  job.DrawPage(canvas, 2);
  canvas.NewPage();
  job.DrawPage(canvas, 1);
  ASSERT_EQ(canvas.Pages().size(), 2u);
  EXPECT_EQ(RecordingCanvas::Dump(canvas.Pages()[0]),
            Header(2) +
            "T 5 -142 L - MsgId:DEM043026140509\n"
            "T 19 -161 L - CONTINUED\n"
            "T 5 -199 L - line 5\n"
            "T 5 -218 L - line 6\n");
  EXPECT_EQ(RecordingCanvas::Dump(canvas.Pages()[1]),
            Header(1) +
            "T 5 -123 L - From: You\n"
            "T 845 -123 R - Date: 04/30/2026\n"
            "T 5 -142 L - To: ALICE,BOB\n"
            "T 845 -142 R - Time: 02:05:09 PM\n"
            "T 5 -161 L - Subj: Truck schedule\n"
            "T 845 -161 R - MsgId:DEM043026140509\n"
            "T 5 -199 L - line 1\n"
            "T 5 -218 L - line 2\n"
            "T 5 -237 L - line 3\n"
            "T 5 -256 L - line 4\n");
}

TEST(MailPrint, DestinationBlanksAndLines) {
  EXPECT_EQ(DestinationsWithoutBlanks("  A B ,C   "), CString(" AB,C"));
  EXPECT_EQ(PrintedLines("a\r\n\r\nb\r\n"), (std::vector<CString>{"a", "", "b"}));
  // A bare line feed does not eat the line's last character.
  EXPECT_EQ(PrintedLines("ab\ncd"), (std::vector<CString>{"ab", "cd"}));
}

}  // namespace
