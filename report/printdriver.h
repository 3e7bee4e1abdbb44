// The page loop of a print run, as the caller's print loop runs it over
// the library's print exports: before each page the end question, then
// the page; the page on which the report ends is printed in full.
#pragma once

#include <functional>

#include "report.h"

// The page source of a run: by default the report library's print exports;
// a program that lays out pages of its own gives its functions instead.
struct ReportPrintFunctions {
  std::function<int(CPrintInfo*)> initPrint = &InitPrint;
  std::function<bool()> atEnd = &AtEndOfReport;
  std::function<int(ReportCanvas*, CPrintInfo*)> printPage = &PrintReport;
  std::function<int(ReportCanvas*, CPrintInfo*)> cleanup = &CleanupPrint;
};

// Passes everything on to the page's canvas, counting what is drawn.
class CountingCanvas : public ReportCanvas {
 public:
  explicit CountingCanvas(ReportCanvas& to) : m_to(to) {}
  ReportMapping Mapping() const override { return m_to.Mapping(); }
  void SetMapping(ReportMapping m) override { m_to.SetMapping(m); }
  ReportRect DeviceToLogical(const ReportRect& d) const override { return m_to.DeviceToLogical(d); }
  ReportFont GetFont() const override { return m_to.GetFont(); }
  void SetFont(const ReportFont& f) override { m_to.SetFont(f); }
  ReportSize TextExtent(const CString& t) const override { return m_to.TextExtent(t); }
  void DrawText(int left, int y, const CString& t, int x, int a) override {
    ++drawn;
    m_to.DrawText(left, y, t, x, a);
  }
  void DrawLine(int x1, int y1, int x2, int y2) override {
    ++drawn;
    m_to.DrawLine(x1, y1, x2, y2);
  }
  int DotsPerInch() const override { return m_to.DotsPerInch(); }
  void FillRect(const ReportRect& box, ReportColour colour) override {
    ++drawn;
    m_to.FillRect(box, colour);
  }
  void FrameRect(const ReportRect& box) override {
    ++drawn;
    m_to.FrameRect(box);
  }
  ReportRect MeasureTextBox(const ReportRect& box, const CString& t, int flags) const override {
    return m_to.MeasureTextBox(box, t, flags);
  }
  void DrawTextBox(const ReportRect& box, const CString& t, int flags) override {
    ++drawn;
    m_to.DrawTextBox(box, t, flags);
  }
  int drawn = 0;

 private:
  ReportCanvas& m_to;
};

// Prints pages from info.CurrentPage until the report says it is at its
// end; newPage is called before every page after the first. A page on
// which nothing was drawn also ends the run: without a report (or with one
// that cannot print) the end question alone would never end it. Answers
// the pages printed, or -1 when an export failed.
inline int PrintAllPages(const ReportPrintFunctions& f, ReportCanvas& canvas, CPrintInfo& info,
                         const std::function<void()>& newPage) {
  int pages = 0;
  for (;;) {
    info.Continue = !f.atEnd();
    if (!info.Continue) break;
    if (pages > 0 && newPage) newPage();
    CountingCanvas page(canvas);
    if (f.printPage(&page, &info) != 0) return -1;
    if (page.drawn == 0) break;
    ++pages;
    ++info.CurrentPage;
  }
  return pages;
}
