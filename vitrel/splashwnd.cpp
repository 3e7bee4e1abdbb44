#include "splashwnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

CSplashWnd::CSplashWnd(QWidget* parent, QPixmap picture, std::function<void()> closed)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(std::move(picture)),
      m_closed(std::move(closed)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(m_picture.size());
  // Centred over the owner when it is already on the screen, else on the
  // screen (the owner's, or the primary one without owner).
  if (parent && parent->window()->isVisible()) {
    move(parent->window()->frameGeometry().center() - rect().center());
  } else if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  QTimer::singleShot(kShowMs, this, [this] {
    close();
    if (QWidget* main = QApplication::activeWindow()) main->update();
  });
}

CSplashWnd::~CSplashWnd() {
  if (m_closed) m_closed();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, m_picture);
}

QPixmap CSplashWnd::LoadPicture() {
  QPixmap own;
  if (QFileInfo::exists(QStringLiteral("splash.bmp")) && own.load(QStringLiteral("splash.bmp"))) return own;
  return OwnPicture();
}

QPixmap CSplashWnd::OwnPicture() {
  QPixmap pm(420, 240);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, 240);
  g.setColorAt(0, QColor(20, 60, 110));
  g.setColorAt(1, QColor(70, 130, 180));
  p.fillRect(pm.rect(), g);
  p.setPen(Qt::white);
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(44);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 50, 420, 80), Qt::AlignCenter, QStringLiteral("Quintar"));
  QFont sub(QStringLiteral("DejaVu Sans"));
  sub.setPixelSize(15);
  p.setFont(sub);
  p.drawText(QRect(0, 130, 420, 30), Qt::AlignCenter, QStringLiteral("Field order entry"));
  p.drawText(QRect(0, 190, 420, 24), Qt::AlignCenter, QStringLiteral("Version 4.4 build 4"));
  // The light outline, one pixel wide. Its sides are blended in pieces of
  // at most 64 rows: for a taller blended fill the raster engine first
  // starts a pool of worker threads, which costs more at start-up than the
  // whole picture. The pixels are those of one outlined rectangle.
  const QColor outline(255, 255, 255, 120);
  const QRect r = pm.rect();
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
  constexpr int kPieceRows = 64;
  for (int y = r.top() + 1; y < r.bottom(); y += kPieceRows) {
    const int rows = std::min(kPieceRows, r.bottom() - y);
    p.fillRect(QRect(r.left(), y, 1, rows), outline);
    p.fillRect(QRect(r.right(), y, 1, rows), outline);
  }
  return pm;
}
