// The Qt side of a print job: the printer the program keeps for its run
// (which "Printer Setup .." changes and the print dialog starts from), the
// print dialog with its PDF output, the status window, and the printer's
// pages as a painter canvas.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <memory>

#include "printjob.h"

class CPrintStatus;
class QWidget;

class CQtPrintJobUi : public CPrintJobUi {
 public:
  // parent: the window the dialogs sit over and that is disabled while a
  // job prints (null for none).
  explicit CQtPrintJobUi(QWidget* parent = nullptr);
  ~CQtPrintJobUi() override;

  // Prints to this PDF file instead of asking (no print dialog).
  void SetPdfOutput(const QString& file) { m_pdfFile = file; }
  QPrinter& Printer() { return m_printer; }
  // The printer set-up: the printer only, no range, no file.
  void PrinterSetup();
  CPrintStatus* Status() const;

  std::unique_ptr<CPrintTarget> PrintDialog(CJobPrintInfo& info) override;
  std::unique_ptr<CPrintTarget> DefaultPrinter() override;
  bool ListPrintSetup(CListPrintSetupModel& model) override;
  void EnableMainWindow(bool enable) override;
  void ShowStatus(const CString& caption, const CString& printing, bool& cancelFlag) override;
  void UpdateStatus(int page, int pages, const CString& percent, const CString& pageText) override;
  void CloseStatus() override;
  bool ProcessEvents() override;
  int64_t NowMs() override;

 private:
  QPointer<QWidget> m_parent;
  QPrinter m_printer;
  QString m_pdfFile;
  QPointer<CPrintStatus> m_status;
};

// A QPrinter's pages as a print target (a PDF file or a printer).
std::unique_ptr<CPrintTarget> MakePrinterTarget(QPrinter& printer);
