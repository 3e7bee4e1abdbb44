// The rules of the item search pop-up ("Find Item:"): every change of the
// text asks the host to move its cursor to the first line whose item number
// begins with it; Enter adds the item to the host's open order.
#pragma once

#include "asker.h"
#include "cstring.h"
#include "itemcommon.h"

class CFindItemModel {
 public:
  // host: the window the search runs over, which answers the questions.
  explicit CFindItemModel(void* host) : m_host(host) {}
  explicit CFindItemModel(qipc::WindowRef host) : m_host(host) {}

  // A change of the find text: an empty text asks nothing.
  void TextChanged(const CString& text);
  // Enter: adds the item (nothing for an empty text). The pop-up closes
  // afterwards in every case.
  vitrel::AddResult Enter(const CString& text, const vitrel::UnitChooser& choose);

  const vitrel::CSharedAsker& Host() const { return m_host; }

 private:
  vitrel::CSharedAsker m_host;
};
