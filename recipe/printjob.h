// A print job that drives the printer itself, outside any document: the
// print dialog, the pages from the chosen range with a status window that
// counts them and can cancel the job, and the derived job's own pages
// (CListCtrlPrint). The printer, the dialogs and the status window are
// behind CPrintJobUi, which the dialogs library implements with Qt and
// tests with a recording canvas.
#pragma once

#include <cstdint>
#include <memory>

#include "canvas.h"
#include "cstring.h"

class CListPrintSetupModel;

// One run's pages, as the print dialog and the job set them.
struct CJobPrintInfo {
  // A maximum page that no job has set.
  static constexpr int kNoPageCount = 65535;
  int MinPage = 1;
  int MaxPage = kNoPageCount;
  int FromPage = 1;
  int ToPage = kNoPageCount;
  int CurrentPage = 1;
  ReportRect DrawRect;  // the whole printable page, device units
};

// The pages a run prints: from the first to the last (the dialog's range
// within the job's pages) by step, ending before `end`; `pages` of them.
struct PageRange {
  int first = 1;
  int last = 1;
  int step = 1;
  int end = 2;
  int pages = 1;
  bool operator==(const PageRange&) const = default;
};
PageRange ComputePageRange(int fromPage, int toPage, int minPage, int maxPage);

// The status window's texts: its caption, its first line (the job, the
// printer and where it prints), and per page the count, the share done and
// the time left at the average time a page took so far ("??" before the
// first page is done, nothing for a job of one page).
namespace printstatus {
constexpr const char* kUntitled = "senza nome";
CString Caption(const CString& title);
CString PrintingText(const CString& title, const CString& device, const CString& port);
CString PercentText(int page, int pages);
CString RemainingTimeText(int pages, int page, int64_t averageMs);
CString PageText(int page, int pages, const CString& remaining);
}  // namespace printstatus

// The printer a job prints on, as the print dialog chose it.
class CPrintTarget {
 public:
  virtual ~CPrintTarget() = default;
  virtual ReportCanvas& Canvas() = 0;
  // The whole printable page, device units from its top left corner.
  virtual ReportRect PageRect() = 0;
  virtual CString DeviceName() const = 0;
  // Where it prints: its place, or the file when printing to one.
  virtual CString PortName() const = 0;
  virtual bool StartDoc(const CString& documentName) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  virtual void AbortDoc() = 0;
};

// The windows a job shows and the printers it gets.
class CPrintJobUi {
 public:
  virtual ~CPrintJobUi() = default;
  // The print dialog over info's range; on OK the range is in info. The
  // printer chosen, or null when the dialog was cancelled or gave none.
  virtual std::unique_ptr<CPrintTarget> PrintDialog(CJobPrintInfo& info) = 0;
  // The default printer without a dialog (direct printing), or null.
  virtual std::unique_ptr<CPrintTarget> DefaultPrinter() = 0;
  // The list print setup, modal; true on "Print ...", the model then
  // holding what the user chose.
  virtual bool ListPrintSetup(CListPrintSetupModel& model) = 0;
  virtual void EnableMainWindow(bool enable) = 0;
  // The status window (no parent); its Cancel sets cancelFlag, which lives
  // until CloseStatus.
  virtual void ShowStatus(const CString& caption, const CString& printing, bool& cancelFlag) = 0;
  virtual void UpdateStatus(int page, int pages, const CString& percent, const CString& pageText) = 0;
  virtual void CloseStatus() = 0;
  // Handles what waits for the program (the status window's Cancel among
  // it); false when the program is quitting.
  virtual bool ProcessEvents() = 0;
  // Milliseconds of a steady clock.
  virtual int64_t NowMs() = 0;
};

class CPrinterJob {
 public:
  enum class Outcome { NotStarted, Printed, Aborted, Failed };

  explicit CPrinterJob(CPrintJobUi& ui);
  virtual ~CPrinterJob();
  CPrinterJob(const CPrinterJob&) = delete;
  CPrinterJob& operator=(const CPrinterJob&) = delete;

  // Runs the whole job: preparation (the dialogs), then the pages.
  Outcome Print();
  virtual void OnPrint(ReportCanvas& dc, CJobPrintInfo& info);
  virtual void OnEndPrinting(ReportCanvas& dc, CJobPrintInfo& info);
  virtual void OnBeginPrinting(ReportCanvas& dc, CJobPrintInfo& info);
  // The print dialog, unless direct printing (then the default printer).
  virtual bool OnPreparePrinting(CJobPrintInfo& info, bool direct);
  bool DoPreparePrinting(CJobPrintInfo& info);

  // Between pages: lets the program handle what waits while the job is
  // not cancelled; false when it is cancelled or the program quits.
  bool AbortCheck();

  const CString& Title() const { return m_title; }
  void SetTitle(const CString& title) { m_title = title; }
  void SetDirect(bool direct) { m_direct = direct; }

 protected:
  CPrintJobUi& m_ui;

 private:
  CString m_title = printstatus::kUntitled;
  bool m_direct = false;
  bool m_cancelled = false;
  std::unique_ptr<CPrintTarget> m_target;
};
