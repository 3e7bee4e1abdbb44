// The order line dialog: a borderless one-row editor laid over the selected
// row of the order view and stretched to its width, so that the row itself
// seems to turn editable. Every rule is COrderLineModel's; this only shows
// the fields and forwards the user's events.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "orderlinemodel.h"

class QLabel;

// An entry field of the line dialog: selects its text when it gets the
// focus, moves the focus on Enter and may take only numbers.
class COrderLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;
  // nullptr: the focus stays on Enter.
  void SetNextField(QWidget* next) { m_next = next; }
  void SetNumbersOnly(bool on) { m_numbersOnly = on; }
  void SetUpperCase(bool on) { m_upper = on; }
  // Enter is the dialog's OK here (returnPressed), not a focus move.
  void SetEnterIsOk(bool on) { m_enterIsOk = on; }

 signals:
  void FocusLost();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QWidget* m_next = nullptr;
  bool m_numbersOnly = false;
  bool m_upper = false;
  bool m_enterIsOk = false;
};

class COrderLine : public QDialog {
  Q_OBJECT

 public:
  // rowTop: the row's top within area (the view's rectangle, in the
  // parent's coordinates); rowHeight: the row's height, which the editor
  // takes (0: the dialog's own height).
  COrderLine(const CLineItem& line, int rowTop, int rowHeight, const QRect& area, QWidget* parent,
             COrderLineModel::Context context);

  // The edited copy; valid after exec() answered Accepted.
  const CLineItem& Line() const { return m_model.Line(); }
  COrderLineModel& Model() { return m_model; }
  COrderLineEdit* Field(COrderLineModel::Field f) { return f == COrderLineModel::kComment ? m_comment : m_edits[f]; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnPriceFocusLost();
  void OnOk();

  COrderLineModel m_model;
  COrderLineEdit* m_edits[COrderLineModel::kFieldCount] = {};
  COrderLineEdit* m_comment = nullptr;
  QLabel* m_itemLabel = nullptr;
  bool m_checkingPrice = false;
};
