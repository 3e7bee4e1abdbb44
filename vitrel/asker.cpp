/*
 * Puts a dialog's questions to its host window through one shared block and turns the replies into
 * plain values. The public questions all pass through Send, which fills the block, sends the
 * message and copies the answer out before returning. The waiting flag is shared by every asker in
 * the process, so a question asked from within another one comes back with `asked` false.
 */
#include "asker.h"

#include <cstdio>

#include "ipcmessages.h"
#include "sharedblock.h"
#include "windowhandle.h"

namespace vitrel {
namespace {
qipc::WindowRef (*g_resolver)(void*) = nullptr;
bool g_waiting = false;  // the dialogs ask from the GUI thread only
}

bool CSharedAsker::Waiting() { return g_waiting; }

void SetHostResolver(qipc::WindowRef (*resolver)(void* window)) { g_resolver = resolver; }

// A null window gives a null reference, and Send then leaves every question of that asker unasked.
// An installed resolver replaces the plain handle lookup entirely.
qipc::WindowRef HostRefOf(void* window) {
  if (!window) return {};
  if (g_resolver) return g_resolver(window);
  return qipc::WindowOfHandle(window);
}

CSharedAsker::CSharedAsker(void* hostWindow) : m_host(HostRefOf(hostWindow)) {}

SharedAnswer CSharedAsker::Send(std::uint32_t msg, std::uint32_t code, const QByteArray& text, bool flag) const {
  SharedAnswer a;
  if (m_host.IsNull() || g_waiting) return a;
  qipc::SharedBlock block = qipc::SharedBlock::Open();
  if (!block) return a;
  // Text and flag must be in the block before the message goes, since the host reads them while
  // handling it.
  qipc::SetRequestText(*block, text.constData());
  block->flag = flag ? 1 : 0;
  a.asked = true;
  g_waiting = true;
  a.result = qipc::SendMessage(m_host, msg, code, 0);
  g_waiting = false;
  // The flag byte carries the request out and the answer back, so it is read only after
  // SendMessage returns.
  a.flag = block->flag != 0;
  a.row = block->row;
  a.customer = qipc::CustomerNumber(*block);
  return a;
}

SharedAnswer CSharedAsker::Ask(std::uint32_t code, const QByteArray& text, bool flag) const {
  return Send(qipc::WM_SHAREDREQUEST, code, text, flag);
}

SharedAnswer CSharedAsker::AddItem(const char* item, const char* unit) const {
  char text[16];
  // Both fields have fixed width, padded on the left and cut on the right: ABC and CS become nine
  // spaces, ABC, one space, CS. The 15 characters and the terminator fill the buffer exactly.
  std::snprintf(text, sizeof text, "%12.12s%3.3s", item ? item : "", unit ? unit : "");
  return Send(qipc::WM_SHAREDADDITEM, 1, QByteArray(text), false);
}

bool CSharedAsker::IsOrderOpen() const {
  SharedAnswer a = Ask(qipc::SRQ_ORDEROPEN);
  return a.asked && a.result && a.flag;
}

bool CSharedAsker::IsOrderEditable() const {
  SharedAnswer a = Ask(qipc::SRQ_ORDEREDITABLE);
  return a.asked && a.result && a.flag;
}

bool CSharedAsker::AcceptItem(const char* item, const char* category, const char* majorCategory,
                              const char* productLine) const {
  char text[64];
  // A null argument becomes an empty field, so the tabs keep the other fields in their positions.
  std::snprintf(text, sizeof text, "%s\t%s\t%s\t%s", item ? item : "", category ? category : "",
                majorCategory ? majorCategory : "", productLine ? productLine : "");
  SharedAnswer a = Ask(qipc::SRQ_ACCEPTITEM, QByteArray(text));
  return a.asked && a.result != 0;
}

QByteArray CSharedAsker::GetCustomer() const {
  SharedAnswer a = Ask(qipc::SRQ_GETCUSTOMER);
  return a.asked && a.result ? a.customer : QByteArray();
}

bool CSharedAsker::IsHostFlag() const {
  SharedAnswer a = Ask(qipc::SRQ_HOSTFLAG);
  return a.asked && a.result && a.flag;
}

int CSharedAsker::FindItem(const QByteArray& text, bool move) const {
  SharedAnswer a = Ask(qipc::SRQ_FINDITEM, text, move);
  // Row 0 is a valid find, which is why a failure answers -1.
  return a.asked && a.result && a.flag ? a.row : -1;
}

}  // namespace vitrel
