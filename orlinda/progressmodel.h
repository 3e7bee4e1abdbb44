// The rules of the search progress window ("Searching ..."): a message and
// a bar that a long fill moves. Show makes the window on its first call
// with the range and position set so far, later calls only give it the
// focus; Close ends the window and sets the range back to 0 to 100 at 0.
// The window follows through `changed`.
#pragma once

#include <functional>

#include "cstring.h"

namespace pricebook {

class CSearchProgressModel {
 public:
  void SetMessage(const CString& text) {
    m_message = text;
    Changed();
  }
  void Show() {
    m_created = true;
    Changed();
  }
  void Close() {
    m_created = false;
    m_low = m_pos = 0;
    m_high = 100;
    Changed();
  }
  // Also moves the bar to the range's start.
  void SetRange(int low, int high) {
    m_low = m_pos = low;
    m_high = high;
    Changed();
  }
  void SetPos(int pos) {
    m_pos = pos;
    Changed();
  }

  bool Created() const { return m_created; }
  const CString& Message() const { return m_message; }
  int Low() const { return m_low; }
  int High() const { return m_high; }
  int Pos() const { return m_pos; }

  std::function<void()> changed;

 private:
  void Changed() {
    if (changed) changed();
  }
  bool m_created = false;
  CString m_message;
  int m_low = 0;
  int m_high = 100;
  int m_pos = 0;
};

}  // namespace pricebook
