/*
 * Drives a whole print run on the caller's side: start the library, settle on a printer or PDF
 * file, then draw the pages, either directly or from within a preview. RunReportPrint keeps the
 * sequence and leaves the drawing to PrintReportTo, which wraps the chosen device in a canvas.
 * Cleanup comes last on both return paths, because the report must outlast each rendering.
 */
#include "reportprint.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "paintercanvas.h"

int PrintReportTo(QPagedPaintDevice& device, const ReportPrintFunctions& f, CPrintInfo& info) {
  PainterCanvas canvas(device);
  info.CurrentPage = 1;
  // The layout follows the device actually chosen, so the rectangle has to be set before the first
  // page is drawn.
  info.DrawRect = canvas.DeviceRect();
  const int pages = PrintAllPages(f, canvas, info, [&] { canvas.NewPage(); });
  if (!canvas.Finish()) return -1;
  return pages;
}

namespace {

// The printer the user picks; with no printer installed, a PDF file.
bool ChoosePrinter(QPrinter& printer, QWidget* parent, const ReportPrintOptions& options) {
  if (!options.pdfFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(options.pdfFile);
    return true;
  }
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString file =
        QFileDialog::getSaveFileName(parent, "Print to PDF File", "report.pdf", "PDF files (*.pdf)");
    // Cancelling here makes RunReportPrint answer 0, not the -1 of a failure.
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  }
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

int RunReportPrint(QWidget* parent, const ReportPrintFunctions& f, const ReportPrintOptions& options) {
  CPrintInfo info;
  if (f.initPrint(&info) != 0) {
    f.cleanup(nullptr, &info);
    return -1;
  }
  QPrinter printer(QPrinter::HighResolution);
  int pages = 0;
  if (ChoosePrinter(printer, parent, options)) {
    if (options.preview) {
      QPrintPreviewDialog preview(&printer, parent);
      preview.setWindowTitle("Print Preview");
      // Big enough to read a page, within the screen.
      QSize size(900, 1000);
      if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
      preview.resize(size);
      int printed = 0;
      QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        // Every rendering (the preview's, then the print's) is a run of its own.
        CPrintInfo run;
        // Overwritten, not added up: after preview and print of a three-page report it holds 3.
        printed = f.initPrint(&run) == 0 ? PrintReportTo(*target, f, run) : -1;
      });
      // Closing the preview without printing counts as 0, although pages were rendered for the
      // screen.
      pages = preview.exec() == QDialog::Accepted ? printed : 0;
    } else {
      pages = PrintReportTo(printer, f, info);
    }
  }
  f.cleanup(nullptr, &info);
  return pages;
}
