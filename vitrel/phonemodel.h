// The rules of the phone keypad ("Phone Number Entry"): an on-screen
// telephone keypad with which a number is entered by mouse. The number's
// edit is read-only, so the keys are its only input.
#pragma once

#include <vector>

#include "cstring.h"

// A rectangle in screen pixels.
struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Where a dialog of the given size opens: centred over the owner, with its
// left and top edges not below 0.
ScreenRect CentredOver(const ScreenRect& owner, int width, int height);

class CPhoneKeypadModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdNumber = 422,   // the read-only edit
    kIdPrompt = 428,
    kIdKey1 = 424,
    kIdKey2 = 203,
    kIdKey3 = 204,
    kIdKey4 = 205,
    kIdKey5 = 206,
    kIdKey6 = 425,
    kIdKey7 = 208,
    kIdKey8 = 209,
    kIdKey9 = 210,
    kIdKeyStar = 212,
    kIdKey0 = 211,
    kIdKeyHash = 213,
    kIdPause = 426,
    kIdClear = 427,
  };

  struct Key {
    int Id;
    const char* Caption;  // two lines on the drawn keys: letters, then the key
    const char* Appends;  // null: the key empties the number
    bool Drawn;           // one of the twelve drawn telephone keys
  };

  // The twelve telephone keys in keypad order (three a row), then "Insert
  // Pause" and "Clear Number".
  static const std::vector<Key>& Keys();
  static const Key* FindKey(int id);

  CPhoneKeypadModel(const CString& number, const CString& prompt) : m_number(number), m_prompt(prompt) {}

  // A click (or double click) on a key: appends its character or empties
  // the number; false for an id that is no key.
  bool Press(int id);

  const CString& Number() const { return m_number; }
  const CString& Prompt() const { return m_prompt; }

 private:
  CString m_number;
  CString m_prompt;
};
