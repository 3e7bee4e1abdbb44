/*
 * Connects the print job's interface to Qt's printer, dialogs and event loop. A job gets a
 * CPrintTarget from PrintDialog() or DefaultPrinter() and drives it through StartDoc, the pages,
 * and EndDoc or AbortDoc. Targets refer to the one QPrinter held here, so they must be gone before
 * this object is, and settings made on that printer carry over to the next target. While pages are
 * printed, ProcessEvents() is what lets the status window repaint and take a Cancel.
 */
#include "qtprintjob.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <chrono>

#include "listprintsetup.h"
#include "paintercanvas.h"
#include "printstatus.h"

namespace {

class PrinterTarget : public CPrintTarget {
 public:
  explicit PrinterTarget(QPrinter& printer) : m_printer(printer), m_canvas(printer) {}
  // Finish() also runs from EndDoc and AbortDoc, so it has to bear being called a second time.
  ~PrinterTarget() override { m_canvas.Finish(); }

  ReportCanvas& Canvas() override { return m_canvas; }
  ReportRect PageRect() override { return m_canvas.DeviceRect(); }
  CString DeviceName() const override {
    // Without a printer name the device counts as "PDF", just as with an output file.
    const QString name = m_printer.printerName();
    return CString::FromQString(ToFile() || name.isEmpty() ? QStringLiteral("PDF") : name);
  }
  // Falls back step by step: the output file, the printer's location, then the printer's name.
  CString PortName() const override {
    if (ToFile()) return CString::FromQString(m_printer.outputFileName());
    const QString where = QPrinterInfo::printerInfo(m_printer.printerName()).location();
    return CString::FromQString(where.isEmpty() ? m_printer.printerName() : where);
  }
  bool StartDoc(const CString& documentName) override {
    m_printer.setDocName(documentName.ToQString());
    return m_canvas.StartDocument();
  }
  // Starting the document already provides the first page, so only the second and later calls ask
  // the canvas for a new one.
  bool StartPage() override { return m_pages++ == 0 || m_canvas.NewPage(); }
  bool EndPage() override { return true; }
  bool EndDoc() override { return m_canvas.Finish(); }
  void AbortDoc() override {
    // The order matters: the printer drops the job, the canvas lets go of it, and only then can a
    // partial file be removed.
    m_printer.abort();
    m_canvas.Finish();
    // A file cut short is no print: it goes.
    if (ToFile()) QFile::remove(m_printer.outputFileName());
  }

 private:
  bool ToFile() const { return !m_printer.outputFileName().isEmpty(); }

  QPrinter& m_printer;
  PainterCanvas m_canvas;
  int m_pages = 0;
};

}  // namespace

std::unique_ptr<CPrintTarget> MakePrinterTarget(QPrinter& printer) { return std::make_unique<PrinterTarget>(printer); }

CQtPrintJobUi::CQtPrintJobUi(QWidget* parent) : m_parent(parent), m_printer(QPrinter::HighResolution) {}

CQtPrintJobUi::~CQtPrintJobUi() { CloseStatus(); }

CPrintStatus* CQtPrintJobUi::Status() const { return m_status.data(); }

void CQtPrintJobUi::PrinterSetup() {
  QPrintDialog dialog(&m_printer, m_parent);
  dialog.setWindowTitle("Printer Setup");
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.exec();
}

std::unique_ptr<CPrintTarget> CQtPrintJobUi::PrintDialog(CJobPrintInfo& info) {
  // With a PDF file set no question is asked and the whole page range is printed.
  if (!m_pdfFile.isEmpty()) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(m_pdfFile);
    info.FromPage = info.MinPage;
    info.ToPage = info.MaxPage;
    return MakePrinterTarget(m_printer);
  }
  QPrintDialog dialog(&m_printer, m_parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setMinMax(info.MinPage, info.MaxPage);
  // The printer outlives a job, so a page range chosen last time is reset before the dialog opens.
  m_printer.setPrintRange(QPrinter::AllPages);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  // With pages 1 to 9 on offer, a chosen range of 2 to 4 gives 2 and 4. A range without an end
  // runs to MaxPage.
  if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
    info.FromPage = m_printer.fromPage();
    info.ToPage = m_printer.toPage() > 0 ? m_printer.toPage() : info.MaxPage;
  } else {
    info.FromPage = info.MinPage;
    info.ToPage = info.MaxPage;
  }
  return MakePrinterTarget(m_printer);
}

std::unique_ptr<CPrintTarget> CQtPrintJobUi::DefaultPrinter() {
  if (QPrinterInfo::defaultPrinter().isNull() && m_printer.outputFileName().isEmpty()) return nullptr;
  return MakePrinterTarget(m_printer);
}

bool CQtPrintJobUi::ListPrintSetup(CListPrintSetupModel& model) {
  CListPrintSetup dialog(
      model, [this] { PrinterSetup(); }, m_parent);
  return dialog.exec() == QDialog::Accepted;
}

void CQtPrintJobUi::EnableMainWindow(bool enable) {
  if (m_parent) m_parent->window()->setEnabled(enable);
}

void CQtPrintJobUi::ShowStatus(const CString& caption, const CString& printing, bool& cancelFlag) {
  // A window left from an earlier job is deleted first, as m_status can hold just one.
  CloseStatus();
  m_status = new CPrintStatus(caption.ToQString(), printing.ToQString(), &cancelFlag);
  // Cancel therefore only hides the window, and updates may still reach it until CloseStatus()
  // deletes it. It has no parent that would do so.
  m_status->setAttribute(Qt::WA_DeleteOnClose, false);
  m_status->show();
  m_status->raise();
}

void CQtPrintJobUi::UpdateStatus(int page, int pages, const CString& percent, const CString& pageText) {
  if (m_status) m_status->Update(page, pages, percent.ToQString(), pageText.ToQString());
}

void CQtPrintJobUi::CloseStatus() {
  // The QPointer turns null with the deletion, so closing twice does nothing.
  if (m_status) delete m_status.data();
}

bool CQtPrintJobUi::ProcessEvents() {
  QCoreApplication::processEvents();
  return !QCoreApplication::closingDown();
}

int64_t CQtPrintJobUi::NowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed. Its values are good for
  // differences, not as a time of day.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
