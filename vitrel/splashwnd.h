// The splash window: a borderless picture, centred, that closes itself after
// 1,750 ms. The picture is "splash.bmp" of the current folder (the profile's
// database folder) when it loads, else the suite's own.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

class CSplashWnd : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShowMs = 1750;

  // Owned by the parent when there is one; deletes itself when it closes.
  CSplashWnd(QWidget* parent, QPixmap picture, std::function<void()> closed);
  ~CSplashWnd() override;

  // "splash.bmp" of the current folder, else the suite's own picture.
  static QPixmap LoadPicture();
  static QPixmap OwnPicture();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QPixmap m_picture;
  std::function<void()> m_closed;
};
