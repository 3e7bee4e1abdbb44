/*
 * Chooses a rectangle to centre a dialog over, then shifts the result into the screen's available
 * area. Without an owner on show, CentreOverOwner asks MainWindowFor, then falls back to the
 * screen.
 */
#include "placement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qdialogs {

QWidget* MainWindowFor(const QWidget& dialog) {
  if (QWidget* active = QApplication::activeWindow(); active && active != &dialog) return active;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &dialog && w->isVisible() && !qobject_cast<QDialog*>(w)) return w;
  return nullptr;
}

void CentreOverOwner(QWidget& dialog) {
  QRect over;
  if (QWidget* owner = dialog.parentWidget(); owner && owner->window()->isVisible())
    over = owner->window()->frameGeometry();
  else if (QWidget* main = MainWindowFor(dialog))
    over = main->frameGeometry();
  QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  if (over.isEmpty() && screen) over = screen->availableGeometry();
  if (over.isEmpty()) return;
  const QSize own = dialog.frameGeometry().size();
  int left = std::max(0, over.center().x() - own.width() / 2);
  int top = std::max(0, over.center().y() - own.height() / 2);
  if (screen) {
    const QRect avail = screen->availableGeometry();
    // QRect's right() is left + width - 1, hence the + 1: on an area from 0 to 1919 a 300-wide
    // dialog starts at 1620 at most. The outer max wins for a dialog wider than the area.
    left = std::max(avail.left(), std::min(left, avail.right() + 1 - own.width()));
    top = std::max(avail.top(), std::min(top, avail.bottom() + 1 - own.height()));
  }
  dialog.move(std::max(0, left), std::max(0, top));
}

}  // namespace qdialogs
