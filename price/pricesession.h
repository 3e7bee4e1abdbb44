// The pricing tables, kept open while they are needed. One export call (one
// priced line) opens each table it needs once and closes it when it returns;
// a pricing session (BeginPricingSession in price.h) keeps them open from
// line to line of one customer's order, so that a line costs its reads and
// nothing more.
//
// Within one export call the records read most (the item, the item unit, a
// price code, a pricing key and the deviated costs) are read once and
// remembered; nothing is remembered from one call to the next, so every line
// sees what the tables hold when it is priced. In a session, a priced line
// (BeginPricedLine in price.h) keeps them over the calls that price that one
// line.
//
// One set per process, used from the program's one thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

#include "btrievedb.h"
#include "cstring.h"
#include "devcost.h"
#include "item.h"
#include "itemunit.h"
#include "pricetables.h"

namespace pricing {

class TableSet {
 public:
  // The table of that class, opened at its first use; nullptr when it
  // cannot be opened (tried again in the next call, or in a session in the
  // next session).
  template <class DB>
  DB* Table() {
    auto it = m_tables.find(typeid(DB));
    if (it == m_tables.end()) {
      auto table = std::make_unique<DB>();
      const bool opened = table->Open() == 0;
      it = m_tables.emplace(typeid(DB), opened ? std::move(table) : nullptr).first;
    }
    return static_cast<DB*>(it->second.get());
  }

  // The records of this call, read once each; nullptr when not found.
  const CItem* Item(const CString& itemNumber);
  const CItemUnit* ItemUnit(const CString& itemNumber, const CString& unitCode);
  const CPriceCode* PriceCode(const CString& code);
  const CPricing* Pricing(const CString& pricingKey);
  const CDevCost* DevCost(const CString& customer, const CString& itemNumber, const CString& unitCode);

  // A new call: the remembered records are forgotten.
  void NewCall();
  // Closes every table and forgets everything.
  void CloseAll();
  // The tables open (for the tests).
  int OpenTables() const;

 private:
  template <class R, class Read>
  const R* Remembered(std::map<CString, std::optional<R>>& memo, const CString& key, Read&& read) {
    auto it = memo.find(key);
    if (it == memo.end()) {
      R record;
      it = memo.emplace(key, read(record) ? std::optional<R>(std::move(record)) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
  }

  std::map<std::type_index, std::unique_ptr<CBtrieveDB>> m_tables;
  std::map<CString, std::optional<CItem>> m_items;
  std::map<CString, std::optional<CItemUnit>> m_itemUnits;
  std::map<CString, std::optional<CPriceCode>> m_priceCodes;
  std::map<CString, std::optional<CPricing>> m_pricings;
  std::map<CString, std::optional<CDevCost>> m_devCosts;
};

// Held by every export that reads pricing tables. The outermost one of a
// call starts the call's records afresh; without a session it also owns the
// tables and closes them when the call ends.
class CallScope {
 public:
  CallScope();
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  std::unique_ptr<TableSet> m_owned;
};

// The tables of the call under way (a CallScope must be alive).
TableSet& Tables();

// The pricing session: the tables stay open for the customer's lines until
// it ends. Another customer's price, another active profile, a reload of the
// parameters or EndSession ends it and closes the tables, so that the next
// session opens what the tables then are.
void BeginSession(const CString& customerNumber);
void EndSession();
bool InSession();
// The tables of the session (for the tests).
TableSet& SessionTables();
// Ends the session unless it belongs to this customer (six characters,
// blank-padded, upper case, as the pricing context keeps it).
void EndSessionUnlessFor(const CString& customerNumber);
// One priced line of the session: its calls share the records they read
// (a new call does not forget them) until EndLine, or the session's end.
// Nothing outside a session.
void BeginLine();
void EndLine();

}  // namespace pricing
