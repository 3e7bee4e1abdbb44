#include "placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qdialogs {

void CentreOverOwner(QWidget& dialog) {
  QRect over;
  if (QWidget* owner = dialog.parentWidget(); owner && owner->window()->isVisible())
    over = owner->window()->frameGeometry();
  else if (QWidget* active = QApplication::activeWindow(); active && active != &dialog)
    over = active->frameGeometry();
  QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  if (over.isEmpty() && screen) over = screen->availableGeometry();
  if (over.isEmpty()) return;
  const QSize own = dialog.frameGeometry().size();
  int left = std::max(0, over.center().x() - own.width() / 2);
  int top = std::max(0, over.center().y() - own.height() / 2);
  if (screen) {
    const QRect avail = screen->availableGeometry();
    left = std::max(avail.left(), std::min(left, avail.right() + 1 - own.width()));
    top = std::max(avail.top(), std::min(top, avail.bottom() + 1 - own.height()));
  }
  dialog.move(std::max(0, left), std::max(0, top));
}

}  // namespace qdialogs
