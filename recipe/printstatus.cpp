/*
 * Shows the progress of a running print job and passes a Cancel on to the code that prints. The
 * window never stops the job itself: reject() raises a flag owned by the caller, which the job has
 * to poll. Update() is to be called as pages go out and fills the bar and the two labels. The
 * animation runs on its own timer, so it moves only while the application's events are being
 * processed.
 */
#include "printstatus.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sheets passing through a printer, in a loop, while the job runs.
class PrintAnimation : public QWidget {
 public:
  explicit PrintAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(64, 48);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
      // Twelve steps of 120 ms make one round of 1.44 seconds. The sheet's top edge then runs from
      // y 10 at step 0 to y 32 at step 11, where its lower edge still fits the height of 48.
      m_step = (m_step + 1) % 12;
      update();
    });
    timer->start(120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(ink);
    // The sheet comes out of the printer a little more at each step.
    const int out = m_step * 2;
    p.fillRect(QRect(18, 30 - 20 + out, 28, 14), Qt::white);
    p.drawRect(QRect(18, 30 - 20 + out, 28, 14));
    // The printer's body is painted after the sheet, so it hides the part of the sheet still
    // inside.
    p.fillRect(QRect(8, 22, 48, 14), palette().color(QPalette::Mid));
    p.drawRect(QRect(8, 22, 48, 14));
    p.fillRect(QRect(46, 26, 5, 3), palette().color(QPalette::Highlight));
  }

 private:
  int m_step = 0;
};

}  // namespace

CPrintStatus::CPrintStatus(const QString& caption, const QString& printing, bool* cancelFlag)
    : QDialog(nullptr),
      m_cancel(cancelFlag),
      m_page(new QLabel(this)),
      m_percent(new QLabel("100 %", this)),
      m_progress(new QProgressBar(this)) {
  setObjectName("id134");
  setWindowTitle(caption);
  setModal(false);
  auto* top = new QHBoxLayout;
  top->addWidget(new PrintAnimation(this));
  auto* printingLabel = new QLabel(printing, this);
  printingLabel->setObjectName("id1038");
  printingLabel->setWordWrap(true);
  top->addWidget(printingLabel, 1);
  m_page->setObjectName("id1039");
  m_percent->setObjectName("id1037");
  m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_progress->setObjectName("id1009");
  m_progress->setTextVisible(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_progress, 1);
  bar->addWidget(m_percent);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPrintStatus::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_page);
  layout->addLayout(bar);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The size has to be settled first, since centring uses rect().
    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
  }
}

void CPrintStatus::Update(int page, int pages, const QString& percent, const QString& pageText) {
  // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1: page
  // 3 of 0 shows as 1 of 1.
  m_progress->setRange(0, std::max(1, pages));
  m_progress->setValue(std::min(page, std::max(1, pages)));
  m_percent->setText(percent);
  if (!pageText.isEmpty()) m_page->setText(pageText);
  m_progress->repaint();
}

void CPrintStatus::reject() {
  // The flag is set before the window hides. It must live as long as this window does.
  if (m_cancel) *m_cancel = true;
  QDialog::reject();
}
