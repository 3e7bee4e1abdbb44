// The rules of the quantity cell that the line-list views place over the
// quantity column of each visible row: up to four digits, '+' and '-' and the
// spin arrows step by one, the row's maximum is enforced, and each change is
// reported to the view. The widget (CMyEdit) only forwards its events here
// and shows the text.
#pragma once

#include <string>

class CQuantityCellModel {
 public:
  static constexpr int kMaxLength = 4;
  static constexpr int kNoLimit = 9999;

  // What an event asks of the widget and the view.
  struct Effect {
    bool beep = false;
    bool maximumMessage = false;  // "Maximum quantity is %d", stop icon
    bool report = false;          // tell the view SetRowQuantity(row, quantity)
    int quantity = 0;
    bool selectAll = false;       // select all text and scroll the caret into view
  };
  // How the edit box treats a typed character.
  enum class CharAction { Handled, PassToEdit, Drop };

  CQuantityCellModel(int row, int quantity, bool editable, int maximum);

  int Row() const { return m_row; }
  bool Editable() const { return m_editable; }
  int Maximum() const { return m_maximum; }
  const std::string& Text() const { return m_text; }
  bool Modified() const { return m_modified; }
  int SpinPos() const { return m_spinPos; }
  // The spin arrows' range: 0 to the maximum, or to 9999 without one.
  int Limit() const { return m_maximum > 0 ? m_maximum : kNoLimit; }
  // The text (at most 4 characters) as a number; 0 when empty.
  int GetQuantity() const;

  // Rebinds the cell to another row.
  void SetRow(int row, int quantity, int maximum);
  void EnableSpin(bool editable);

  // A character typed: first what to do with it (the widget lets the edit box
  // insert a PassToEdit character and then calls AfterChar with the new text).
  CharAction BeforeChar(char ch, Effect& effect);
  Effect AfterChar(const std::string& newText);
  // Left / Right: the quantity -1 / +1 within 0 and the limit.
  Effect Step(int delta);
  // The spin arrows: +1 for the upper, -1 for the lower one; each press steps once.
  Effect Spin(int delta);
  // The cell loses the focus.
  Effect FocusOut();

  // Sets the text the way the user would see it typed (tests, and the widget
  // after the edit box's own handling).
  void SetText(const std::string& text) { m_text = text.substr(0, kMaxLength); }
  void SetModified(bool modified) { m_modified = modified; }

 private:
  Effect StepTo(int quantity);
  static std::string Format2(int quantity);  // "%2d", empty for 0

  int m_row;
  bool m_editable;
  int m_maximum;
  std::string m_text;
  bool m_modified = false;
  int m_spinPos = 0;
  int m_beforeChar = 0;
};
