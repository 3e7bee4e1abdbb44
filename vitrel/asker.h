// How a dialog asks the program that opened it a question: the request goes
// into the shared request block, WM_SHAREDREQUEST (or WM_SHAREDADDITEM)
// travels to the host window, and the answer is read back once the host
// answered. When the block or the host cannot be reached the question is not
// asked, and the answer counts as "no". One question at a time: while one
// waits for its answer (the event loop runs meanwhile), another would
// overwrite the block the host is about to read, so it is not asked either.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "ipcwindow.h"

namespace vitrel {

struct SharedAnswer {
  bool asked = false;       // the block was open and the message went out
  std::int64_t result = 0;  // the message's result
  bool flag = false;        // byte 64 after the answer
  int row = 0;              // offset 60 after the answer
  QByteArray customer;      // offset 0 after the answer
};

class CSharedAsker {
 public:
  // The host window: the widget a dialog export was given, resolved through
  // the program's binding (qipc::BindWindowHandle), or a window reference.
  explicit CSharedAsker(void* hostWindow);
  explicit CSharedAsker(qipc::WindowRef host) : m_host(host) {}

  qipc::WindowRef Host() const { return m_host; }

  // WM_SHAREDREQUEST with the request code; the text (cut to 48 bytes) and
  // the flag byte are written first.
  SharedAnswer Ask(std::uint32_t code, const QByteArray& text = {}, bool flag = false) const;
  // WM_SHAREDADDITEM for the item (12 characters) and unit (3).
  SharedAnswer AddItem(const char* item, const char* unit) const;

  bool IsOrderOpen() const;
  bool IsOrderEditable() const;
  bool AcceptItem(const char* item, const char* category, const char* majorCategory, const char* productLine) const;
  // Empty when there is no answer.
  QByteArray GetCustomer() const;
  bool IsHostFlag() const;
  // The row found, -1 when none (or no answer).
  int FindItem(const QByteArray& text, bool move) const;
  // A question of this process waits for its answer.
  static bool Waiting();

 private:
  SharedAnswer Send(std::uint32_t msg, std::uint32_t code, const QByteArray& text, bool flag) const;
  qipc::WindowRef m_host;
};

// A window handle's reference; the dialogs library installs the resolver that
// also looks at the widget's parents.
qipc::WindowRef HostRefOf(void* window);
void SetHostResolver(qipc::WindowRef (*resolver)(void* window));

}  // namespace vitrel
