// The two cells of an inventory row: the count (or, in par-level mode, the
// par level) in a quantity cell whose Enter goes on to the row's weight, and
// the weight of a catch-weight item. Their rules are CQuantityCellModel's
// (no maximum: 0 to 9999) and CWeightCellModel's.
#pragma once

#include <QLineEdit>

#include "myedit.h"
#include "weightcell.h"

class QToolButton;

namespace inventory {

class CInventoryView;

class CInvEditBox : public CMyEdit {
  Q_OBJECT

 public:
  CInvEditBox(CInventoryView* view, const QRect& rect, int row, int value);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CInventoryView* m_inventoryView;
};

class CWeightEditBox : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kId = 500;

  CWeightEditBox(CInventoryView* view, const QRect& rect, int row, float weight, bool enabled);

  int Row() const { return m_model.Row(); }
  float GetWeight() const { return m_model.Value(); }
  bool IsCellEnabled() const { return m_model.Enabled(); }
  // Rebinds the cell to a row: shown and enabled only for a catch-weight one.
  void SetRow(int row, float weight, bool enabled);
  const CWeightCellModel& Model() const { return m_model; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Apply(const CWeightCellModel::Effect& effect);
  void ShowText();
  void OnSpin(int delta);

  CInventoryView* m_view;
  CWeightCellModel m_model;
  QToolButton* m_up;
  QToolButton* m_down;
};

}  // namespace inventory
