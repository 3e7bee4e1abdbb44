// The rules of the weight cell that the inventory view places beside the
// count of each visible row while counting: a weight of 0 to 9999.9 pounds
// in tenths, typed, stepped by a tenth with '+', '-', Left and Right, or by
// whole pounds with the spin arrows, and only on a catch-weight row. The
// widget (CWeightEditBox) forwards its events here and shows the text.
#pragma once

#include <string>

class CWeightCellModel {
 public:
  static constexpr int kMaxLength = 8;
  // The limits in tenths: 0 to 9999.9.
  static constexpr int kMaxTenths = 99999;
  // The spin arrows' range, in whole pounds.
  static constexpr int kSpinLimit = 9999;

  // What an event asks of the widget and the view.
  struct Effect {
    bool beep = false;
    bool report = false;  // tell the view SetRowWeight(row, weight)
    float weight = 0.0f;
    bool selectAll = false;
  };
  enum class CharAction { Handled, PassToEdit, Drop };

  CWeightCellModel(int row, float weight, bool enabled);

  int Row() const { return m_row; }
  bool Enabled() const { return m_enabled; }
  const std::string& Text() const { return m_text; }
  bool Modified() const { return m_modified; }
  int SpinPos() const { return m_spinPos; }
  // The text as a number (as atof, in the C locale); 0 when empty.
  float Value() const;

  // Rebinds the cell to a row; the text changes only when the weight
  // differs from what it shows.
  void SetRow(int row, float weight);
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  // A character typed: what to do with it first; after the edit box took a
  // PassToEdit character, AfterChar with its new text.
  CharAction BeforeChar(char ch, Effect& effect);
  Effect AfterChar(const std::string& newText);
  // Left / Right: a tenth down / up within the limits; a beep when nothing
  // changes or the cell is not enabled.
  Effect Step(int tenths);
  // The spin arrows: +1 for the upper, -1 for the lower one, whole pounds.
  Effect Spin(int delta);
  Effect FocusOut();

  void SetText(const std::string& text) { m_text = text.substr(0, kMaxLength); }
  void SetModified(bool modified) { m_modified = modified; }

  // "%.1f" of the tenths; with emptyForZero, nothing for 0.
  static std::string FormatTenths(int tenths, bool emptyForZero);

 private:
  int Tenths() const;
  Effect Report(int tenths, bool emptyForZero);

  int m_row;
  bool m_enabled;
  std::string m_text;
  bool m_modified = false;
  int m_spinPos = 0;
  int m_beforeChar = 0;  // the tenths before a typed character
};
