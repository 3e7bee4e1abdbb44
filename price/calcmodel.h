// The price calculator's rules, free of any window: a four-function
// calculator whose accumulator is the value handed back on "Use Val".
#pragma once

#include "cstring.h"

class CCalcModel {
 public:
  enum Operation { kMultiply = 0, kDivide = 1, kAdd = 2, kSubtract = 3, kEquals = 4, kNone = 5 };

  // The starting value is the accumulator and shows in the display.
  explicit CCalcModel(double start);

  // The dialog opened: nothing pending, no indicator.
  void Open();
  // Each key answers false when it only beeps.
  bool Digit(int digit);
  bool Point();
  bool Press(Operation op);  // an operator or equals
  void Clear();

  double Accumulator() const { return m_accumulator; }
  const CString& Display() const { return m_display; }
  const CString& Indicator() const { return m_indicator; }
  Operation Pending() const { return m_pending; }

  // A number as the display shows it: 12 decimals, trailing zeros removed
  // ("12.5", "3.", "0."), exponent form below 1e-8 ("1.50E-10").
  static CString Format(double value);

 private:
  Operation m_pending = kNone;
  // The next digit starts a new number. Set at the start too, so that the
  // first digit typed replaces the starting value.
  bool m_newEntry = true;
  double m_accumulator;
  CString m_display;
  CString m_indicator;
};
