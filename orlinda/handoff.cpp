/*
 * Asks the order, pickup and inventory programs questions through a shared block and decides which
 * of them gets an item. A question is written into the block, sent as a message and answered
 * through the result and the block. COrderQuestions keeps its block across a whole fill, while
 * HandOffItem and RelaySharedAddItem open one for each call. Those two first find out who can take
 * the item, let the user choose if several can, and then send WM_SHAREDADDITEM.
 */
#include "handoff.h"

#include <cstdio>

#include "ipcmessages.h"
#include "item.h"
#include "msgbox.h"

namespace pricebook {

namespace {

// Indexed by Taker, so the order here must match that enum.
const QString kClasses[kTakers] = {QString::fromLatin1(kOrderClass), QString::fromLatin1(kPickupClass),
                                   QString::fromLatin1(kInventoryClass)};

qipc::WindowRef Find(const ProgramLink& link, int taker) {
  return link.findWindow ? link.findWindow(kClasses[taker]) : qipc::WindowRef();
}

// A missing window or an unset port gives 0, which callers cannot tell from a program that
// answered 0.
qipc::LResult Send(const ProgramLink& link, qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
  return link.sendMessage && !to.IsNull() ? link.sendMessage(to, msg, w, l) : 0;
}

qipc::SharedBlock Open(const ProgramLink& link) { return link.openBlock ? link.openBlock() : qipc::SharedBlock(); }

// Whether the program has a document open that takes items: it answers the
// question and says yes in the flag byte.
bool IsEditable(const ProgramLink& link, qipc::SharedRequestBlock& block, qipc::WindowRef window) {
  if (window.IsNull()) return false;
  block.flag = 0;  // an answer that writes no flag is no yes
  return Send(link, window, qipc::WM_SHAREDREQUEST, qipc::SRQ_ORDEREDITABLE, 0) != 0 && block.flag != 0;
}

}  // namespace

ProgramLink ProgramLink::Default() {
  ProgramLink p;
  p.findWindow = [](const QString& name) { return qipc::FindWindow(name); };
  p.sendMessage = [](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
    return qipc::SendMessage(to, msg, w, l);
  };
  p.openBlock = [] { return qipc::SharedBlock::Open(); };
  return p;
}

AddToQuestion AskAddTo(const Takers& takers) {
  AddToQuestion q;
  q.enabled = takers.may;
  // Stops at the first program that may take the item: with only pickup and inventory able to, 1
  // is preselected. With no taker it stays -1.
  for (int i = 0; i < kTakers && q.preselected < 0; ++i)
    if (takers.may[static_cast<size_t>(i)]) q.preselected = i;
  return q;
}

Takers AfterAnswer(const Takers& takers, int choice) {
  Takers after;
  // A choice of a program that may not take the item counts like Cancel and leaves no taker.
  if (choice >= 0 && choice < kTakers && takers.may[static_cast<size_t>(choice)])
    after.may[static_cast<size_t>(choice)] = true;
  return after;
}

Target TargetFor(const Takers& takers, bool specialOrderRefused) {
  // A refused special order ends here; it is not passed on to pickup or inventory, even if they
  // could take it.
  if (takers.may[kTakeOrder]) return specialOrderRefused ? Target::SpecialRefused : Target::Order;
  if (takers.may[kTakePickup]) return Target::Pickup;
  if (takers.may[kTakeInventory]) return Target::Inventory;
  return Target::None;
}

bool IsRefusedSpecial(const CString& stockStatusText, bool noSpecialOrderItems) {
  return noSpecialOrderItems && !stockStatusText.IsEmpty() && stockStatusText[0] == 'S';
}

// Twelve characters and three more, plus the terminator, fill the 16 bytes exactly. Shorter values
// are padded on the left and longer ones cut, so the unit always starts at offset 12: item "ABC"
// with unit "EA" becomes nine spaces, "ABC", one space, "EA".
CString ItemAndUnitText(const CString& item, const CString& unit) {
  char text[16];
  std::snprintf(text, sizeof text, "%12.12s%3.3s", item.c_str(), unit.c_str());
  return text;
}

// ---- A fill's questions ------------------------------------------------------

void COrderQuestions::Begin(CString& customer, int& hostAnswer) {
  // Both results are reset first, so each early return below leaves no customer and 0.
  customer.Empty();
  hostAnswer = 0;
  m_order = Find(m_link, kTakeOrder);
  if (m_order.IsNull()) return;
  if (!m_block) m_block = Open(m_link);
  if (!m_block) return;
  // Blanked before asking, so that a number left from an earlier exchange cannot be taken for the
  // answer.
  qipc::SetCustomerNumber(*m_block, "");
  if (Send(m_link, m_order, qipc::WM_SHAREDREQUEST, qipc::SRQ_GETCUSTOMER, 0) != 0) {
    const QByteArray number = qipc::CustomerNumber(*m_block);
    // No order open: no customer, also when the field is blank.
    customer = CString(number.constData(), static_cast<int>(number.size())).Trim();
  }
  m_block->flag = 0;
  if (Send(m_link, m_order, qipc::WM_SHAREDREQUEST, qipc::SRQ_HOSTFLAG, 0) != 0) hostAnswer = m_block->flag;
}

// Without a held block or an order program there is nobody to object, so the item is accepted.
// Once asked, only an answer of exactly 1 accepts it.
bool COrderQuestions::AcceptItem(const CItem& item) {
  if (!m_block || m_order.IsNull()) return true;
  char text[64];
  std::snprintf(text, sizeof text, "%s\t%s\t%s\t%s", item.ItemNumber.c_str(), item.Category.c_str(),
                item.MajorCategory.c_str(), item.ProductLine.c_str());
  qipc::SetRequestText(*m_block, text);  // at most 48 characters
  return Send(m_link, m_order, qipc::WM_SHAREDREQUEST, qipc::SRQ_ACCEPTITEM, 0) == 1;
}

// From here until the next successful Begin, AcceptItem answers true without asking.
void COrderQuestions::End() {
  m_block = {};
  m_order = {};
}

// ---- Handing an item on --------------------------------------------------------

void HandOffItem(const ProgramLink& link, const HandOffUi& ui, const CString& item, const CString& unit,
                 const CString& stockStatusText) {
  qipc::WindowRef windows[kTakers];
  for (int i = 0; i < kTakers; ++i) windows[i] = Find(link, i);
  qipc::SharedBlock block = Open(link);
  if (!block) return;
  Takers takers;
  for (int i = 0; i < kTakers; ++i) takers.may[static_cast<size_t>(i)] = IsEditable(link, *block, windows[i]);
  // A single taker gets the item without a question. With several, a missing askAddTo acts like
  // Cancel and ends in the beep.
  if (takers.Count() >= 2) takers = AfterAnswer(takers, ui.askAddTo ? ui.askAddTo(AskAddTo(takers)) : -1);
  // Written only after the IsEditable questions, which use the same block, and before the message
  // that makes the taker read it.
  qipc::SetRequestText(*block, ItemAndUnitText(item, unit));
  // The special-order rule is looked up only when the order program is the taker; for the others
  // the stock status does not matter.
  const bool special =
      takers.may[kTakeOrder] && IsRefusedSpecial(stockStatusText, ui.noSpecialOrderItems && ui.noSpecialOrderItems());
  switch (TargetFor(takers, special)) {
    case Target::Order: Send(link, windows[kTakeOrder], qipc::WM_SHAREDADDITEM, 1, 0); break;
    case Target::Pickup: Send(link, windows[kTakePickup], qipc::WM_SHAREDADDITEM, 1, 0); break;
    case Target::Inventory: Send(link, windows[kTakeInventory], qipc::WM_SHAREDADDITEM, 1, 0); break;
    case Target::SpecialRefused:
      msgbox::Show("Cannot order special order items", msgbox::Buttons::Ok, msgbox::Icon::Warning);
      break;
    case Target::None:
      if (ui.beep) ui.beep();
      break;
  }
}

// ---- The display dialogs' questions ----------------------------------------------

qipc::LResult RelaySharedRequest(const ProgramLink& link, qipc::WParam code, qipc::LParam lParam) {
  // The pickup program is asked only when no order program runs, not when one runs without an open
  // document.
  qipc::WindowRef to = Find(link, kTakeOrder);
  if (to.IsNull()) to = Find(link, kTakePickup);
  if (!to.IsNull()) return Send(link, to, qipc::WM_SHAREDREQUEST, code, lParam);
  return code == qipc::SRQ_ACCEPTITEM ? 1 : 0;
}

qipc::LResult RelaySharedAddItem(const ProgramLink& link, const HandOffUi& ui, qipc::WParam wParam,
                                 qipc::LParam lParam) {
  const qipc::WindowRef order = Find(link, kTakeOrder), pickup = Find(link, kTakePickup);
  if (order.IsNull() && pickup.IsNull()) return 0;
  Takers takers;
  {
    // The inner scope ends this function's hold on the block before the user is asked and the item
    // is sent.
    qipc::SharedBlock block = Open(link);
    if (!block) return 0;
    // The dialog's item stays in the text for the program that takes it.
    const QByteArray item = qipc::RequestText(*block);
    takers.may[kTakeOrder] = IsEditable(link, *block, order);
    takers.may[kTakePickup] = IsEditable(link, *block, pickup);
    // Puts the item text back, since the two questions above went through the same block.
    qipc::SetRequestText(*block, item.constData());
  }
  // The inventory program is never a taker here, so only these two can compete. Cancel leaves
  // neither and the caller gets 0.
  if (takers.may[kTakeOrder] && takers.may[kTakePickup])
    takers = AfterAnswer(takers, ui.askAddTo ? ui.askAddTo(AskAddTo(takers)) : -1);
  if (takers.may[kTakeOrder]) return Send(link, order, qipc::WM_SHAREDADDITEM, wParam, lParam);
  if (takers.may[kTakePickup]) return Send(link, pickup, qipc::WM_SHAREDADDITEM, wParam, lParam);
  return 0;
}

}  // namespace pricebook
