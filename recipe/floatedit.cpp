/*
 * Keeps an amount as edited text with a caret, and a double that follows it. SetValue, SetDecimals
 * and SetGrouping go from number to text through Format; Char and DeleteKey go the other way,
 * changing the text first and then calling Recompute to read the number back. Digits added to or
 * removed from the integer part pass through Regroup, which puts separators and caret in place
 * again, while decimals are overwritten where they stand, so their count stays fixed.
 */
#include "floatedit.h"

#include <algorithm>

#include "numparse.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr int kMaxDecimals = 15;
}  // namespace

CFloatEditModel::CFloatEditModel(char thousandsSeparator, char decimalSeparator)
    : m_thousandsSep(thousandsSeparator), m_decimalSep(decimalSeparator) {
  m_text = Format(m_value, m_decimals, m_grouping, m_thousandsSep, m_decimalSep);
}

void CFloatEditModel::LocaleSeparators(const CString& decimal, const CString& thousands, char& decimalOut,
                                       char& thousandsOut) {
  decimalOut = '.';
  thousandsOut = ',';
  auto first = [](const CString& s, char fallback) {
    if (s.IsEmpty()) return fallback;
    const char c = s[0];
    // A character Windows-1252 does not have came as '?'.
    if (c == '?') return fallback;
    return c;
  };
  decimalOut = first(decimal, '.');
  const char t = first(thousands, ',');
  if (t != decimalOut) thousandsOut = t;
}

CString CFloatEditModel::Format(double value, int decimals, bool grouping, char thousands, char decimal) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  CString s = CString::Formatted("%.*f", decimals, value);
  bool negative = !s.IsEmpty() && s[0] == '-';
  if (negative) s = s.Mid(1);
  const int point = s.Find('.');
  CString whole = point < 0 ? s : s.Left(point);
  const CString fraction = point < 0 ? CString() : s.Mid(point + 1);
  // A value that rounds to zero carries no sign.
  if (negative && s.FindOneOf("123456789") < 0) negative = false;
  // From 1234.5 with two decimals come "1234" and "50", later joined as "1,234.50"; -0.001 gives
  // "-0.00", loses its sign and ends as ".00".
  if (whole == "0") whole.Empty();
  CString grouped;
  for (int i = 0; i < whole.GetLength(); ++i) {
    if (grouping && i > 0 && (whole.GetLength() - i) % 3 == 0) grouped += thousands;
    grouped += whole[i];
  }
  CString out = negative ? CString("-") : CString();
  out += grouped;
  if (decimals > 0) {
    out += decimal;
    out += fraction;
  }
  return out;
}

void CFloatEditModel::SetValue(double value) {
  // The value is kept unrounded: 1.239 shows as "1.24" at two decimals, but SetDecimals(3) can
  // still bring back "1.239". The first edit ends that, because Recompute reads the rounded text.
  m_value = value;
  m_text = Format(value, m_decimals, m_grouping, m_thousandsSep, m_decimalSep);
  SetCaret(0);
}

void CFloatEditModel::SetDecimals(int count) {
  m_decimals = std::clamp(count, 0, kMaxDecimals);
  SetValue(m_value);
}

void CFloatEditModel::SetGrouping(bool grouping) {
  m_grouping = grouping;
  SetValue(m_value);
}

void CFloatEditModel::SetSelection(int start, int end) {
  const int len = m_text.GetLength();
  m_selStart = std::clamp(std::min(start, end), 0, len);
  m_selEnd = std::clamp(std::max(start, end), 0, len);
}

void CFloatEditModel::Recompute() {
  CString s = m_text;
  // Thousands separators go before the decimal one becomes '.': where '.' groups thousands,
  // "1.234,50" must turn into "1234,50" first, or the new point would be removed with them.
  s.Remove(m_thousandsSep);
  const int point = s.Find(m_decimalSep);
  if (point >= 0) s.SetAt(point, '.');
  m_value = numparse::ToDouble(s.c_str());
}

void CFloatEditModel::Regroup(int caret) {
  // The caret is counted from the end because separators stand by their distance from there, so
  // the text to its right keeps its length. Deleting the 4 of "1,234.50" leaves "1,23.50" with the
  // caret at 4, three from the end; in the regrouped "123.50" that is 3.
  const int fromEnd = m_text.GetLength() - caret;
  const int point = DecimalAt();
  const bool negative = !m_text.IsEmpty() && m_text[0] == '-';
  const CString integerPart =
      m_text.Mid(negative ? 1 : 0, (point < 0 ? m_text.GetLength() : point) - (negative ? 1 : 0));
  CString digits;
  for (int i = 0; i < integerPart.GetLength(); ++i)
    if (IsDigit(integerPart[i])) digits += integerPart[i];
  CString grouped;
  for (int i = 0; i < digits.GetLength(); ++i) {
    if (m_grouping && i > 0 && (digits.GetLength() - i) % 3 == 0) grouped += m_thousandsSep;
    grouped += digits[i];
  }
  m_text = (negative ? CString("-") : CString()) + grouped + (point < 0 ? CString() : m_text.Mid(point));
  SetCaret(std::clamp(m_text.GetLength() - fromEnd, 0, m_text.GetLength()));
}

void CFloatEditModel::StepOverSeparator() {
  // After a 9 typed behind the 1 of "1,234" the text is "19,234" with the caret at 2; it moves to
  // 3, past the separator.
  if (m_selEnd < m_text.GetLength() && m_text[m_selEnd] == m_thousandsSep) SetCaret(m_selEnd + 1);
}

void CFloatEditModel::DeleteSelection() {
  const int point = DecimalAt();
  CString out;
  for (int i = 0; i < m_text.GetLength(); ++i) {
    const char c = m_text[i];
    // The decimal separator survives even inside the selection. Deleting "234.5" from "1,234.56"
    // leaves "1,.06", which Regroup makes "1.06" with the caret before the point.
    if (i < m_selStart || i >= m_selEnd || i == point) {
      out += c;
    } else if (point >= 0 && i > point) {
      out += '0';  // the decimals keep their count
    }
  }
  const int caret = m_selStart;
  m_text = out;
  Regroup(caret);
}

void CFloatEditModel::Char(char c) {
  const bool negative = !m_text.IsEmpty() && m_text[0] == '-';
  if (c == '-' || c == '+') {
    if (negative) {
      m_text = m_text.Mid(1);
      SetSelection(m_selStart - 1, m_selEnd - 1);
    } else if (c == '-') {
      m_text = "-" + m_text;
      SetSelection(m_selStart + 1, m_selEnd + 1);
    }
    Recompute();
    return;
  }
  if (IsDigit(c)) {
    if (HasSelection()) DeleteSelection();
    // A digit never goes before the sign.
    if (Caret() == 0 && !m_text.IsEmpty() && m_text[0] == '-') SetCaret(1);
    const int point = DecimalAt();
    const int caret = Caret();
    // Up to the place right before the decimal separator a digit is inserted and the amount grows;
    // behind it the digit replaces a decimal, and past the last decimal it is dropped.
    if (point < 0 || caret <= point) {
      m_text.Insert(caret, c);
      Regroup(caret + 1);
    } else if (caret < m_text.GetLength()) {
      m_text.SetAt(caret, c);
      SetCaret(caret + 1);
    }
    StepOverSeparator();
    Recompute();
    return;
  }
  if (c == '\b') {
    if (HasSelection()) {
      DeleteSelection();
      Recompute();
      return;
    }
    const int point = DecimalAt();
    int caret = Caret();
    // Backspace right behind the decimal separator passes over it and takes the last integer
    // digit: "12.50" becomes "1.50".
    if (point >= 0 && caret == point + 1) caret = point;
    if (point < 0 || caret <= point) {
      if (caret > 0 && IsDigit(m_text[caret - 1])) {
        m_text.Delete(caret - 1);
        Regroup(caret - 1);
      } else if (caret > 1 && m_text[caret - 1] == m_thousandsSep && IsDigit(m_text[caret - 2])) {
        // The digit before the separator goes as well, since Regroup would only put back a
        // separator deleted alone: "1,234" becomes "234".
        m_text.Delete(caret - 2, 2);
        Regroup(caret - 2);
      } else {
        SetCaret(caret);
      }
    } else {
      m_text.SetAt(caret - 1, '0');
      SetCaret(caret - 1);
    }
    Recompute();
    return;
  }
  if (c == m_decimalSep) {
    if (HasSelection()) DeleteSelection();
    const int point = DecimalAt();
    SetCaret(point < 0 ? m_text.GetLength() : point + 1);
    Recompute();
  }
}

void CFloatEditModel::DeleteKey() {
  if (HasSelection()) {
    DeleteSelection();
    Recompute();
    return;
  }
  const int point = DecimalAt();
  int caret = Caret();
  // The mirror of Backspace: the caret crosses the decimal separator and the first decimal becomes
  // 0, so "12.50" turns into "12.00".
  if (point >= 0 && caret == point) caret = point + 1;
  if (point < 0 || caret < point) {
    if (caret < m_text.GetLength() && IsDigit(m_text[caret])) {
      m_text.Delete(caret);
      Regroup(caret);
    } else if (caret + 1 < m_text.GetLength() && m_text[caret] == m_thousandsSep && IsDigit(m_text[caret + 1])) {
      m_text.Delete(caret, 2);
      Regroup(caret);
    } else {
      SetCaret(caret);
    }
  } else if (caret < m_text.GetLength()) {
    m_text.SetAt(caret, '0');
    SetCaret(caret + 1);
  } else {
    SetCaret(caret);
  }
  Recompute();
}
