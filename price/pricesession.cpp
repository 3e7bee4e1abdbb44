#include "pricesession.h"

#include <stdexcept>

#include "tamsel.h"

namespace pricing {

namespace {

struct Session {
  bool active = false;
  bool lineOpen = false;  // a priced line's calls share their records
  CString customer;
  CString profile;  // the profile whose folder the tables were opened in
  TableSet tables;
};

// Never destroyed: a session still open when the process ends is not
// closed by a static destructor that might run after the record manager's
// own have (the process's end releases its files).
Session& TheSession() {
  static Session* session = new Session;
  return *session;
}

TableSet* g_current = nullptr;  // the tables of the call under way
int g_depth = 0;                // CallScopes alive

}  // namespace

const CItem* TableSet::Item(const CString& itemNumber) {
  return Remembered(m_items, itemNumber, [&](CItem& r) {
    CItemDB* t = Table<CItemDB>();
    return t && t->GetRecord(r, itemNumber) == 0;
  });
}

const CItemUnit* TableSet::ItemUnit(const CString& itemNumber, const CString& unitCode) {
  // The item is 12 characters at most: the pair cannot be mistaken.
  return Remembered(m_itemUnits, itemNumber + '\x01' + unitCode, [&](CItemUnit& r) {
    CItemUnitDB* t = Table<CItemUnitDB>();
    return t && t->GetRecord(r, itemNumber, unitCode) == 0;
  });
}

const CPriceCode* TableSet::PriceCode(const CString& code) {
  return Remembered(m_priceCodes, code, [&](CPriceCode& r) {
    CPriceCodeDB* t = Table<CPriceCodeDB>();
    return t && t->GetRecord(r, code) == 0;
  });
}

const CPricing* TableSet::Pricing(const CString& pricingKey) {
  return Remembered(m_pricings, pricingKey, [&](CPricing& r) {
    CPricingDB* t = Table<CPricingDB>();
    return t && t->GetRecord(r, pricingKey) == 0;
  });
}

const CDevCost* TableSet::DevCost(const CString& customer, const CString& itemNumber, const CString& unitCode) {
  return Remembered(m_devCosts, customer + '\x01' + itemNumber + '\x01' + unitCode, [&](CDevCost& r) {
    CDevCostDB* t = Table<CDevCostDB>();
    return t && t->GetRecord(r, customer, itemNumber, unitCode) == 0;
  });
}

void TableSet::NewCall() {
  m_items.clear();
  m_itemUnits.clear();
  m_priceCodes.clear();
  m_pricings.clear();
  m_devCosts.clear();
}

void TableSet::CloseAll() {
  NewCall();
  m_tables.clear();  // each table closes its file; the failed opens are forgotten
}

int TableSet::OpenTables() const {
  int n = 0;
  for (const auto& entry : m_tables)
    if (entry.second) ++n;
  return n;
}

CallScope::CallScope() {
  if (g_depth == 0) {
    Session& s = TheSession();
    // Another profile made active (its folder the current directory) ends
    // the session: its tables are those of the folder before.
    if (s.active && ProfileLocation() != s.profile) EndSession();
    if (s.active) {
      g_current = &s.tables;
    } else {
      m_owned = std::make_unique<TableSet>();
      g_current = m_owned.get();
    }
    if (!(s.active && s.lineOpen)) g_current->NewCall();
  }
  ++g_depth;
}

CallScope::~CallScope() {
  --g_depth;
  if (g_depth > 0) return;
  // A session that ended during the call closes its tables now.
  Session& s = TheSession();
  if (g_current == &s.tables && !s.active) s.tables.CloseAll();
  g_current = nullptr;
}

TableSet& Tables() {
  if (!g_current) throw std::logic_error("pricing tables used outside a call");
  return *g_current;
}

void BeginSession(const CString& customerNumber) {
  Session& s = TheSession();
  if (s.active && s.customer == customerNumber && s.profile == ProfileLocation()) return;
  EndSession();
  s.active = true;
  s.customer = customerNumber;
  s.profile = ProfileLocation();
}

void EndSession() {
  Session& s = TheSession();
  s.active = false;
  s.lineOpen = false;
  s.customer.Empty();
  s.profile.Empty();
  // Not while a call is using the tables: they close when it ends.
  if (g_depth == 0 || g_current != &s.tables) s.tables.CloseAll();
}

bool InSession() { return TheSession().active; }

TableSet& SessionTables() { return TheSession().tables; }

void EndSessionUnlessFor(const CString& customerNumber) {
  Session& s = TheSession();
  if (s.active && s.customer != customerNumber) EndSession();
}

void BeginLine() {
  Session& s = TheSession();
  if (!s.active) return;
  s.lineOpen = true;
  if (g_depth == 0) s.tables.NewCall();
}

void EndLine() {
  Session& s = TheSession();
  s.lineOpen = false;
  if (g_depth == 0) s.tables.NewCall();
}

}  // namespace pricing
