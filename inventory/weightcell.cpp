/*
 * Holds the weight as the text shown and works the number out from it on each event, so typing,
 * steps, spins and leaving the cell start from what the user sees. Each event hands back an Effect
 * for the caller to carry out. BeforeChar has to run before AfterChar, which compares with the
 * tenths it noted.
 */
#include "weightcell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "numparse.h"

namespace {
int ToTenths(double value) {
  // Rounds before clamping, so 2.46 gives 25 tenths, and clamps while still long long, so the
  // narrowing to int cannot overflow.
  return static_cast<int>(std::clamp<long long>(std::llround(value * 10.0), 0, CWeightCellModel::kMaxTenths));
}
}  // namespace

CWeightCellModel::CWeightCellModel(int row, float weight, bool enabled) : m_row(row), m_enabled(enabled) {
  // The text is still empty here and counts as 0, so a weight of 0 leaves the cell blank instead
  // of showing 0.0.
  SetRow(row, weight);
}

std::string CWeightCellModel::FormatTenths(int tenths, bool emptyForZero) {
  if (tenths == 0 && emptyForZero) return std::string();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
  return buf;
}

float CWeightCellModel::Value() const { return static_cast<float>(numparse::ToDouble(m_text.c_str())); }

// A typed text can hold more than a tenth or less than 0: it is counted as
// the nearest tenth within the limits.
int CWeightCellModel::Tenths() const { return ToTenths(numparse::ToDouble(m_text.c_str())); }

void CWeightCellModel::SetRow(int row, float weight) {
  m_row = row;
  const int tenths = ToTenths(weight);
  // Compared in tenths, so a "3" left by the spin arrows stays as it is for a weight of 3.0.
  if (tenths != Tenths() || (m_text.empty() && tenths != 0)) {
    m_text = FormatTenths(tenths, false);
    m_spinPos = std::min(tenths / 10, kSpinLimit);
  }
  m_modified = false;
}

CWeightCellModel::Effect CWeightCellModel::Report(int tenths, bool emptyForZero) {
  Effect e;
  m_text = FormatTenths(tenths, emptyForZero);
  m_modified = true;
  m_spinPos = std::min(tenths / 10, kSpinLimit);
  e.report = true;
  e.weight = static_cast<float>(tenths) / 10.0f;
  e.selectAll = true;
  return e;
}

CWeightCellModel::CharAction CWeightCellModel::BeforeChar(char ch, Effect& effect) {
  effect = {};
  m_beforeChar = Tenths();
  if (!m_enabled) {
    effect.beep = true;
    return CharAction::Drop;
  }
  if (ch == '+' || ch == '-') {
    const int to = std::clamp(m_beforeChar + (ch == '+' ? 1 : -1), 0, kMaxTenths);
    // Report alters the text at once; AfterChar, given that text, still finds 41 against the noted
    // 40 and reports the change.
    effect = Report(to, false);
    // Told after the character, with the other changes.
    effect.report = false;
    return CharAction::Handled;
  }
  const unsigned char c = static_cast<unsigned char>(ch);
  // Control characters pass so that editing keys such as backspace reach the edit box.
  if (std::isdigit(c) || std::isspace(c) || std::iscntrl(c) || ch == '.') return CharAction::PassToEdit;
  return CharAction::Drop;
}

CWeightCellModel::Effect CWeightCellModel::AfterChar(const std::string& newText) {
  Effect e;
  if (newText != m_text) {
    m_text = newText.substr(0, kMaxLength);
    m_modified = true;
  }
  // A "." typed after "4" changes the text but not the tenths: nothing is reported now, but the
  // modified flag makes FocusOut report.
  if (Tenths() == m_beforeChar) return e;
  e.report = true;
  e.weight = Value();
  return e;
}

CWeightCellModel::Effect CWeightCellModel::Step(int tenths) {
  const int now = Tenths();
  const int to = std::clamp(now + tenths, 0, kMaxTenths);
  if (!m_enabled || to == now) {
    Effect e;
    e.beep = true;
    return e;
  }
  return Report(to, true);
}

CWeightCellModel::Effect CWeightCellModel::Spin(int delta) {
  Effect e;
  if (!m_enabled) {
    e.beep = true;
    return e;
  }
  // The fraction is dropped first: from 2.4, up gives 3 and down gives 1.
  const int whole = Tenths() / 10;
  const int pos = std::clamp(whole + (delta > 0 ? 1 : -1), 0, kSpinLimit);
  m_spinPos = pos;
  // No beep at an end of the range, unlike Step.
  if (pos * 10 == Tenths()) return e;
  // Whole pounds, as the arrows count them; nothing shown for 0.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", pos);
  m_text = pos <= 0 ? std::string() : std::string(buf);
  m_modified = true;
  e.report = true;
  e.weight = static_cast<float>(pos);
  return e;
}

CWeightCellModel::Effect CWeightCellModel::FocusOut() {
  Effect e;
  if (!m_modified) return e;
  const int tenths = Tenths();
  // Tidies what was typed: "123456.7" becomes 9999.9, and an emptied cell 0.0.
  m_text = FormatTenths(tenths, false);
  m_modified = false;
  e.report = true;
  e.weight = static_cast<float>(tenths) / 10.0f;
  return e;
}
