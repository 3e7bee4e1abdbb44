/*
 * Digits and the point only edit the display text; Press reads that text as a number, joins it to
 * the accumulator by the operator pressed before, and keeps the new operator for the next time. So
 * in 2 X 3 = the X only stores 2, and the equals computes 6.
 */
#include "calcmodel.h"

#include <cstdlib>
#include <vector>

#include "numparse.h"

CCalcModel::CCalcModel(double start) : m_accumulator(start), m_display(Format(start)) {}

void CCalcModel::Open() {
  m_pending = kNone;
  m_indicator = " ";
}

CString CCalcModel::Format(double value) {
  // The digits with 12 decimals, the position of the point and the sign.
  int point = 0;
  int negative = 0;
  std::vector<char> digits(512);
  if (fcvt_r(value, 12, &point, &negative, digits.data(), digits.size()) != 0) return "Error";
  const CString d(digits.data());

  CString text;
  if (point < 0 && -point >= 9) {
    // No digit is left when the value is too small for 12 decimals.
    if (d.IsEmpty()) {
      text = "0.";
    } else {
      text = d.Left(1) + "." + d.Mid(1, 8) + "E-";
      // For 1.5E-10 the digits are 150 and the point is -9, which gives 1.50E-10.
      text.AppendFormat("%d", -point + 1);
    }
  } else if (point < 0) {
    text = "0." + CString('0', -point) + d;
  } else if (point == 0) {
    text = "0." + d;
  } else {
    text = d.Left(point) + "." + d.Mid(point);
  }
  if (negative) text = "-" + text;
  // The exponent form is left out, as trimming would turn 1.50E-10 into 1.50E-1.
  if (text.Find('.') >= 0 && text.Find('E') < 0) text.TrimRight('0');
  return text;
}

bool CCalcModel::Digit(int digit) {
  const char c = static_cast<char>('0' + (digit % 10));
  if (m_newEntry)
    m_display = CString(c);
  else
    m_display += c;
  m_newEntry = false;
  return true;
}

bool CCalcModel::Point() {
  // Emptied before the search, or the point in an old result such as "3." would refuse the key.
  if (m_newEntry) m_display.Empty();
  if (m_display.Find('.') >= 0) return false;
  if (m_display.IsEmpty()) m_display = "0";
  m_display += '.';
  m_newEntry = false;
  return true;
}

bool CCalcModel::Press(Operation op) {
  bool compute = true;
  if (m_newEntry) {
    if (op == kEquals) return false;
    compute = false;  // the new operator replaces the pending one
  }
  if (compute) {
    // The display is the right operand and the accumulator the left: 8 / 2 has x = 2 and gives 4.
    double x = numparse::ToDouble(m_display.c_str());
    bool failed = false;
    switch (m_pending) {
      case kMultiply: x = x * m_accumulator; break;
      case kDivide:
        if (x == 0.0)
          failed = true;
        else
          x = m_accumulator / x;
        break;
      case kAdd: x = x + m_accumulator; break;
      case kSubtract: x = m_accumulator - x; break;
      default: break;
    }
    if (failed) {
      // The accumulator keeps the dividend, so after 8 / 0 it is still 8.
      m_display = "Error";
    } else {
      m_accumulator = x;
      m_display = Format(x);
    }
  }
  // In the order of Operation's values, which index it.
  static const char* const kIndicators[] = {"X", "/", "+", "-", " ", " "};
  m_indicator = kIndicators[op];
  m_pending = op;
  m_newEntry = true;
  return true;
}

void CCalcModel::Clear() {
  m_accumulator = 0.0;
  m_pending = kNone;
  m_display = "0";
  m_indicator = " ";
}
