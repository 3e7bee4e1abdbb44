/*
 * Holds the cell's text as the source of its quantity, which GetQuantity parses anew on each call,
 * and turns events into an Effect for the widget to carry out. A typed character goes through
 * BeforeChar and, if passed on, through the edit box and then AfterChar, which compares against
 * the number BeforeChar stored. FocusOut rewrites an edited text in plain form.
 */
#include "qtycell.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
std::string FormatD(int q) { return std::to_string(q); }
}  // namespace

CQuantityCellModel::CQuantityCellModel(int row, int quantity, bool editable, int maximum)
    : m_row(row), m_editable(editable), m_maximum(maximum), m_text(FormatD(quantity)),
      m_spinPos(quantity) {}

std::string CQuantityCellModel::Format2(int q) {
  // Zero shows as an empty cell, and 5 becomes " 5"; GetQuantity skips that leading blank.
  if (q <= 0) return std::string();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", q);
  return buf;
}

int CQuantityCellModel::GetQuantity() const {
  // As atoi: leading blanks, then digits.
  size_t i = 0;
  while (i < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[i]))) ++i;
  int q = 0;
  for (; i < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i])); ++i)
    q = q * 10 + (m_text[i] - '0');
  // Parsing ends at the first non-digit, so "12 3" counts as 12 and a text without digits as 0.
  return q;
}

void CQuantityCellModel::SetRow(int row, int quantity, int maximum) {
  m_row = row;
  // A text that already stands for this number is left as it is, so " 5" isn't rewritten to "5".
  if (quantity != GetQuantity()) {
    m_text = FormatD(quantity);
    m_spinPos = quantity;
  }
  m_maximum = maximum;
  // The new row starts unedited, so FocusOut reports nothing for it until something marks the text
  // modified.
  m_modified = false;
}

void CQuantityCellModel::EnableSpin(bool editable) {
  m_editable = editable;
  if (editable) m_spinPos = GetQuantity();
}

CQuantityCellModel::Effect CQuantityCellModel::StepTo(int q) {
  Effect e;
  m_text = Format2(q);
  m_modified = true;
  m_spinPos = q;
  e.report = true;
  e.quantity = q;
  e.selectAll = true;
  return e;
}

CQuantityCellModel::CharAction CQuantityCellModel::BeforeChar(char ch, Effect& effect) {
  effect = {};
  // Taken before the edit box changes the text; AfterChar needs the old number to tell whether the
  // quantity really changed.
  m_beforeChar = GetQuantity();
  if (ch == '+' || ch == '-') {
    int q = GetQuantity();
    bool can = m_editable && (ch == '+' ? q < Limit() : q > 0);
    if (!can) {
      effect.beep = true;
      return CharAction::Drop;
    }
    q += ch == '+' ? 1 : -1;
    m_text = Format2(q);
    m_modified = true;
    m_spinPos = q;
    effect.selectAll = true;
    return CharAction::Handled;
  }
  if (!m_editable) {
    effect.beep = true;
    return CharAction::Drop;
  }
  unsigned char c = static_cast<unsigned char>(ch);
  // Control characters have to pass, or Backspace would never reach the edit box.
  if (std::isdigit(c) || std::isspace(c) || std::iscntrl(c)) return CharAction::PassToEdit;
  return CharAction::Drop;
}

CQuantityCellModel::Effect CQuantityCellModel::AfterChar(const std::string& newText) {
  Effect e;
  if (newText != m_text) {
    m_text = newText.substr(0, kMaxLength);
    m_modified = true;
  }
  int q = GetQuantity();
  // An edit can change the text but not the number, as from "5" to "05"; the view then hears
  // nothing.
  if (q == m_beforeChar) return e;
  // With a maximum of 12, typing 3 after "1" makes 13: the text is set to "12" and the message is
  // asked for. A maximum of 0 or less means no limit.
  if (m_maximum > 0 && q > m_maximum) {
    // Not reported: the view keeps the quantity it had.
    e.beep = true;
    e.maximumMessage = true;
    m_text = Format2(m_maximum);
    return e;
  }
  e.report = true;
  e.quantity = q;
  return e;
}

CQuantityCellModel::Effect CQuantityCellModel::Step(int delta) {
  int q = GetQuantity();
  // At 0 a step down clamps back to 0, which equals q and so only beeps.
  int to = std::clamp(q + delta, 0, Limit());
  if (!m_editable || to == q) {
    Effect e;
    e.beep = true;
    return e;
  }
  return StepTo(to);
}

CQuantityCellModel::Effect CQuantityCellModel::Spin(int delta) {
  Effect e;
  if (!m_editable) {
    e.beep = true;
    return e;
  }
  int q = GetQuantity();
  if (delta > 0) {
    // Unlike Step, the arrows stop at the maximum without a beep. Only the sign of delta counts
    // here.
    if (m_maximum > 0 && m_spinPos >= m_maximum) return e;
    m_spinPos = std::min(q + 1, Limit());
  } else {
    m_spinPos = std::max(q - 1, 0);  // the bar keeps it at 0 or above
  }
  if (m_spinPos != q) {
    m_text = Format2(m_spinPos);
    e.report = true;
    e.quantity = m_spinPos;
  }
  return e;
}

CQuantityCellModel::Effect CQuantityCellModel::FocusOut() {
  Effect e;
  if (!m_editable || !m_modified) return e;
  int q = GetQuantity();
  if (m_maximum > 0 && q > m_maximum) {
    e.maximumMessage = true;
    m_text = FormatD(m_maximum);
  } else {
    m_text = FormatD(q);  // an empty text becomes "0"
  }
  e.report = true;
  // Read again after the text was rewritten, so a capped cell reports the maximum and not the
  // number typed.
  e.quantity = GetQuantity();
  m_modified = false;
  return e;
}
