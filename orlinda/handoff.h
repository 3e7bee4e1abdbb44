// The price book's side of the programs it works for: the order program,
// whose customer and authorizations a fill asks for, and the order, pickup
// and inventory programs an item is handed to. Every exchange is a
// synchronous message to the program's main window with the shared request
// block between them: the question is written into the block, the message
// goes out, and the answer is read back once it returned.
//
// Who may take an item is a pure function of who runs and what they
// answered (Takers, AskAddTo, Target); the rest is the messages around it.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "cstring.h"
#include "ipcwindow.h"
#include "sharedblock.h"

class CItem;

namespace pricebook {

constexpr const char* kOrderClass = "OrderAppClass";
constexpr const char* kPickupClass = "PickupAppClass";
constexpr const char* kInventoryClass = "InventoryAppClass";

// The inter-program layer as the price book uses it; Default() binds the
// real one, tests their own programs.
struct ProgramLink {
  std::function<qipc::WindowRef(const QString& className)> findWindow;
  std::function<qipc::LResult(qipc::WindowRef to, std::uint32_t msg, qipc::WParam, qipc::LParam)> sendMessage;
  // The user's block; not valid when none can be opened.
  std::function<qipc::SharedBlock()> openBlock;

  static ProgramLink Default();
};

// The programs an item can go to, in the order they are asked.
enum Taker : int { kTakeOrder = 0, kTakePickup = 1, kTakeInventory = 2 };
constexpr int kTakers = 3;

struct Takers {
  std::array<bool, kTakers> may{};
  int Count() const { return may[0] + may[1] + may[2]; }
};

// The question "Add To?" for two or more takers: the buttons of those who
// may take the item, the first of them preselected.
struct AddToQuestion {
  std::array<bool, kTakers> enabled{};
  int preselected = -1;
};
AddToQuestion AskAddTo(const Takers& takers);
// The user's answer: a choice leaves only the chosen program, Cancel (-1)
// none.
Takers AfterAnswer(const Takers& takers, int choice);

// Where the item goes once the takers are known: the order program first,
// unless the item is a special order and those are not sold; then the
// pickup, then the inventory program.
enum class Target { None, SpecialRefused, Order, Pickup, Inventory };
Target TargetFor(const Takers& takers, bool specialOrderRefused);

// An item that is a special order which may not be sold: its stock status
// text begins with 'S' while special-order items are not allowed.
bool IsRefusedSpecial(const CString& stockStatusText, bool noSpecialOrderItems);

// What the hand-off and the relays ask of the user.
struct HandOffUi {
  // CItemAddSell: the choice (0 order, 1 pickup, 2 inventory), -1 Cancel.
  std::function<int(const AddToQuestion& question)> askAddTo;
  // The pricing rules' NoSpecialOrderItems.
  std::function<bool()> noSpecialOrderItems;
  std::function<void()> beep;
};

// The questions of one fill: the block is held from Begin to End, and
// only while the order program runs.
class COrderQuestions {
 public:
  explicit COrderQuestions(ProgramLink link) : m_link(std::move(link)) {}

  // The order program's customer (empty: none) and its host-kind answer;
  // without an order program or a block, none and 0.
  void Begin(CString& customer, int& hostAnswer);
  // Whether the order program lets its customer buy the item: asked only
  // while the block is held; true otherwise.
  bool AcceptItem(const CItem& item);
  void End();
  bool Holding() const { return m_block.IsValid(); }

 private:
  ProgramLink m_link;
  qipc::SharedBlock m_block;
  qipc::WindowRef m_order;
};

// Hands the item unit to the program that may take it, asking the user
// when several may; a beep when none takes it.
void HandOffItem(const ProgramLink& link, const HandOffUi& ui, const CString& item, const CString& unit,
                 const CString& stockStatusText);

// The display dialogs the price book opens ask their host (the main
// window); the questions go on to the order program, else the pickup
// program. With neither, an item may be sold and nothing else is answered.
qipc::LResult RelaySharedRequest(const ProgramLink& link, qipc::WParam code, qipc::LParam lParam);
// The dialog has written the item into the block: it goes to the order or
// the pickup program that may take it, asking the user when both may.
qipc::LResult RelaySharedAddItem(const ProgramLink& link, const HandOffUi& ui, qipc::WParam wParam,
                                 qipc::LParam lParam);

// "%12.12s%3.3s": the item and unit as the block's text carries them to
// the program that adds it.
CString ItemAndUnitText(const CString& item, const CString& unit);

}  // namespace pricebook
