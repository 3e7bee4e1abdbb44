// The rules of the amount edit box (CFloatEdit) apart from its widget: an
// amount shown with a fixed number of decimals and thousands separators,
// edited in place digit by digit, its text and caret kept here. The
// separators are the user's locale's; the number itself is formatted and
// read in the C locale.
#pragma once

#include "cstring.h"

class CFloatEditModel {
 public:
  CFloatEditModel(char thousandsSeparator = ',', char decimalSeparator = '.');

  // The separators of a locale's texts: the first character of each, and
  // the thousands separator only where it differs from the decimal one
  // (else ','). A separator Windows-1252 has no character for ('?') is
  // the default.
  static void LocaleSeparators(const CString& decimal, const CString& thousands, char& decimalOut, char& thousandsOut);

  // The text of a value: rounded to the decimals, the integer part grouped
  // by threes, empty below 1 (0.5 is ".50"), a leading '-' when negative.
  static CString Format(double value, int decimals, bool grouping, char thousands, char decimal);

  // Shows the value formatted, the caret at the start.
  void SetValue(double value);
  void SetDecimals(int count);
  void SetGrouping(bool grouping);
  double GetValue() const { return m_value; }
  int Decimals() const { return m_decimals; }

  const CString& Text() const { return m_text; }
  int SelStart() const { return m_selStart; }
  int SelEnd() const { return m_selEnd; }
  // The caret (the selection's end).
  int Caret() const { return m_selEnd; }
  // The widget's own caret and selection moves (mouse, arrows).
  void SetSelection(int start, int end);

  // A character typed: '-' and '+', digits, Backspace ('\b'), the decimal
  // separator; every other character is ignored.
  void Char(char c);
  // The Delete key.
  void DeleteKey();

 private:
  int DecimalAt() const { return m_text.Find(m_decimalSep); }
  bool HasSelection() const { return m_selStart != m_selEnd; }
  // Removes the selection: its integer digits go, its decimals become 0.
  void DeleteSelection();
  // Groups the integer part again, the caret keeping its distance from the
  // end of the text.
  void Regroup(int caret);
  void SetCaret(int caret) { m_selStart = m_selEnd = caret; }
  // Past a thousands separator the caret stands before.
  void StepOverSeparator();
  void Recompute();

  double m_value = 0.0;
  bool m_grouping = true;
  char m_thousandsSep;
  char m_decimalSep;
  int m_decimals = 2;
  CString m_text;
  int m_selStart = 0;
  int m_selEnd = 0;
};
