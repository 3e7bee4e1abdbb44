// The quantity cell: a small right-aligned edit box over a row's quantity,
// with up/down arrows, that passes the navigation keys to its view. Its rules
// are CQuantityCellModel's.
#pragma once

#include <QLineEdit>
#include <utility>

#include "qtycell.h"

class CGenView;
class QToolButton;

class CMyEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kId = 500;

  CMyEdit(CGenView* view, const QRect& rect, int row, int quantity, bool editable, int maximum);

  int GetQuantity() const { return m_model.GetQuantity(); }
  int Row() const { return m_model.Row(); }
  void SetRow(int row, int quantity, int maximum);
  void EnableSpin(bool editable);
  const CQuantityCellModel& Model() const { return m_model; }

  // What the cells of a row share: the keys that move through the view's
  // rows (Enter, Escape, the page and line keys), true when the key was
  // one; and the spin arrows at an edit box's right edge.
  static bool NavigationKey(CGenView* view, int key);
  static std::pair<QToolButton*, QToolButton*> MakeSpinArrows(QLineEdit* edit);
  static void PlaceSpinArrows(QLineEdit* edit, QToolButton* up, QToolButton* down);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Apply(const CQuantityCellModel::Effect& effect);
  void ShowText();
  void OnSpin(int delta);
  void PlaceArrows();

  CGenView* m_view;
  CQuantityCellModel m_model;
  QToolButton* m_up;
  QToolButton* m_down;
};
