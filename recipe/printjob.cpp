/*
 * Runs a print job from choosing the printer to closing the status window. Print gets a target
 * through the preparation hooks, turns the page range into a loop and calls OnPrint between
 * StartPage and EndPage. Cancelling works through m_cancelled, which the status window gets by
 * reference and AbortCheck reads after a page.
 */
#include "printjob.h"

#include <algorithm>

#include "msgbox.h"

PageRange ComputePageRange(int fromPage, int toPage, int minPage, int maxPage) {
  PageRange r;
  r.first = std::min(std::max(fromPage, minPage), maxPage);
  r.last = std::min(std::max(toPage, minPage), maxPage);
  // A range given backwards prints backwards: with a known maximum, 5 to 2 gives step -1, end 1
  // and 4 pages, while 1 to 3 gives end 4 and 3 pages.
  r.step = r.last < r.first ? -1 : 1;
  r.end = maxPage == CJobPrintInfo::kNoPageCount ? maxPage : r.last + r.step;
  r.pages = std::abs(r.end - r.first);
  return r;
}

namespace printstatus {

CString Caption(const CString& title) { return CString::Formatted("Stampa di %s in corso ..", title.c_str()); }

CString PrintingText(const CString& title, const CString& device, const CString& port) {
  return CString::Formatted("Printing %s on %s on %s  ..", title.c_str(), device.c_str(), port.c_str());
}

CString PercentText(int page, int pages) {
  // The 64-bit product cannot overflow as an int could; the division cuts off, so 1 of 3 shows 33.
  return CString::Formatted("%d %%", pages > 0 ? static_cast<int>(100LL * page / pages) : 100);
}

CString RemainingTimeText(int pages, int page, int64_t averageMs) {
  // The current page still counts as left: page 4 of 10 at 10000 ms gives 7 * 10 = 70 seconds,
  // shown as 1 minute and 10 seconds.
  const int64_t s = (pages - page + 1) * averageMs / 1000;
  if (s > 60) return CString::Formatted("%d minuti, %d secondi", static_cast<int>(s / 60), static_cast<int>(s % 60));
  if (pages > 1) return s > 0 ? CString::Formatted("%d secondi", static_cast<int>(s)) : CString("??");
  return CString();
}

CString PageText(int page, int pages, const CString& remaining) {
  return CString::Formatted("Page %d of %d, %s left to end ..", page, pages, remaining.c_str());
}

}  // namespace printstatus

CPrinterJob::CPrinterJob(CPrintJobUi& ui) : m_ui(ui) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::OnPrint(ReportCanvas&, CJobPrintInfo&) {}
void CPrinterJob::OnEndPrinting(ReportCanvas&, CJobPrintInfo&) {}
void CPrinterJob::OnBeginPrinting(ReportCanvas&, CJobPrintInfo&) {}

bool CPrinterJob::OnPreparePrinting(CJobPrintInfo& info, bool direct) {
  if (!direct) return DoPreparePrinting(info);
  m_target = m_ui.DefaultPrinter();
  return m_target != nullptr;
}

bool CPrinterJob::DoPreparePrinting(CJobPrintInfo& info) {
  // Keeps the range from running backwards when MaxPage lies below MinPage.
  info.MaxPage = std::max(info.MaxPage, info.MinPage);
  info.FromPage = info.MinPage;
  info.ToPage = info.MaxPage;
  m_target = m_ui.PrintDialog(info);
  return m_target != nullptr;
}

bool CPrinterJob::AbortCheck() {
  // Handling events can set m_cancelled, so the flag is read again afterwards.
  if (!m_cancelled && !m_ui.ProcessEvents()) return false;
  return !m_cancelled;
}

CPrinterJob::Outcome CPrinterJob::Print() {
  CJobPrintInfo info;
  m_target.reset();
  if (!OnPreparePrinting(info, m_direct) || !m_target) return Outcome::NotStarted;
  ReportCanvas& dc = m_target->Canvas();
  info.DrawRect = m_target->PageRect();

  OnBeginPrinting(dc, info);
  m_ui.EnableMainWindow(false);
  // Print can run again on the same object, so an earlier Cancel is cleared before the window gets
  // the flag.
  m_cancelled = false;
  m_ui.ShowStatus(printstatus::Caption(m_title),
                  printstatus::PrintingText(m_title, m_target->DeviceName(), m_target->PortName()), m_cancelled);
  auto finish = [&] {
    m_ui.EnableMainWindow(true);
    // dc comes from the target, so finish has to run before m_target is reset.
    OnEndPrinting(dc, info);
    m_ui.CloseStatus();
  };
  if (!m_target->StartDoc(m_title)) {
    finish();
    m_target.reset();
    msgbox::Error("Failed to start print job.");
    return Outcome::Failed;
  }

  const PageRange range = ComputePageRange(info.FromPage, info.ToPage, info.MinPage, info.MaxPage);
  const int64_t start = m_ui.NowMs();
  int64_t average = 0;
  bool aborted = false;
  int page = range.first;
  for (int k = 1; page != range.end && k <= range.pages; ++k, page += range.step) {
    const CString percent = printstatus::PercentText(k, range.pages);
    // Without a page count one page is printed; the second round only updates the window and
    // leaves.
    if (info.MaxPage == CJobPrintInfo::kNoPageCount && k > 1) {
      m_ui.UpdateStatus(k, range.pages, percent, CString());
      break;
    }
    const CString remaining = printstatus::RemainingTimeText(range.pages, k, average);
    m_ui.UpdateStatus(k, range.pages, percent, printstatus::PageText(k, range.pages, remaining));
    info.CurrentPage = page;
    info.DrawRect = m_target->PageRect();
    if (!m_target->StartPage()) {
      aborted = true;
      break;
    }
    // Kept so that font changes in OnPrint do not carry over to the next page.
    const ReportFont font = dc.GetFont();
    OnPrint(dc, info);
    dc.SetFont(font);
    // Checked after the last page too, so a late Cancel still ends in AbortDoc instead of EndDoc.
    if (!m_target->EndPage() || !AbortCheck()) {
      aborted = true;
      break;
    }
    // Time since the start over the pages done: 12000 ms after 3 pages gives 4000.
    average = (m_ui.NowMs() - start) / k;
  }
  bool failed = false;
  if (aborted)
    m_target->AbortDoc();
  else
    failed = !m_target->EndDoc();
  finish();
  m_target.reset();
  // A document the printer (or the file) did not take is no print.
  if (failed) msgbox::Error("The document could not be printed.");
  return failed ? Outcome::Failed : aborted ? Outcome::Aborted : Outcome::Printed;
}
