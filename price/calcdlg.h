// The price calculator dialog ("Calculator"): a thin view over CCalcModel.
#pragma once

#include <QDialog>

#include "calcmodel.h"

class QLineEdit;
class QLabel;
class QPushButton;

class CCalcDlg : public QDialog {
  Q_OBJECT
 public:
  // The display and the controls keep the ids of the calculator's layout:
  // the display 422, the indicator 449, digits 433 ("0") and 436-444 ("1" to
  // "9"), "." 434, "=" 435, "X" 445, "/" 446, "-" 447, "+" 448, "Clr" 450,
  // "Use Val" 1 and "Off" 2. Each widget's object name is "id<number>".
  CCalcDlg(double start, QWidget* parent);

  const CCalcModel& Model() const { return m_model; }
  // The value handed back on "Use Val".
  double Result() const { return m_model.Accumulator(); }
  QPushButton* Button(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* AddButton(int id, const char* caption);
  void Show();
  void Beep(bool accepted);

  CCalcModel m_model;
  QLineEdit* m_display;
  QLabel* m_indicator;
  bool m_placed = false;
};

// Runs the calculator modally over `parent` (a QWidget* or null), starting
// from `value`: 1 on "Use Val" (then `value` is its result), 2 on "Off".
// Throws without a QApplication.
int RunCalcDlg(double& value, void* parent);
