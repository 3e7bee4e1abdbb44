// The specials a customer is entitled to for an item unit: the special price
// found last, and the sum of the discounts.
#include <memory>

#include "clock.h"
#include "methods.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "specials.h"
#include "valuehelpers.h"

namespace pricemethods {

namespace {

// The customer-list key: customer at 0, chain at 6, franchise at 10, the
// special id at 18; blanks elsewhere.
constexpr int kListKeyLength = 24;

CString ListKey(int position, const CString& code, int width, const CString& specialId) {
  CString key(' ', kListKeyLength);
  const CString field = Padded(code, width);
  for (int i = 0; i < width; ++i) key.SetAt(position + i, field[i]);
  const CString id = Padded(specialId, 6);
  for (int i = 0; i < 6; ++i) key.SetAt(18 + i, id[i]);
  return key;
}

// Whether the customer gets a special of a header: within the header's
// window, and by its customer list against its open-to-all flag.
class Entitlement {
 public:
  Entitlement(const SpecialPriceRequest& request, qclock::Time now) : m_request(request), m_now(now) {}

  bool Applies(const CString& specialId) {
    CSpecialHdrDB* headers = pricing::Tables().Table<CSpecialHdrDB>();
    if (!headers) return false;
    CSpecialHdr header;
    if (headers->GetRecord(header, specialId) != 0) return false;
    // A header with no start has been running since the first days of
    // the clock; one with no end (-1) is over.
    const qclock::Time start =
        header.StartTime == qclock::kNoTime ? qclock::FromLocal(1970, 1, 3, 0, 0, 0) : header.StartTime;
    if (!(start < m_now) || header.EndTime < m_now) return false;

    CSpecialCustDB* list = pricing::Tables().Table<CSpecialCustDB>();
    if (!list) return header.OpenToAll;

    const CString chain = FieldText(m_request.Chain);
    CSpecialCust entry;
    bool listed = list->GetRecord(entry, ListKey(0, FieldText(m_request.CustomerNumber), 6, specialId)) == 0;
    if (!listed && Padded(chain, 4) != "    ") listed = list->GetRecord(entry, ListKey(6, chain, 4, specialId)) == 0;
    if (!listed) listed = list->GetRecord(entry, ListKey(10, FieldText(m_request.Franchise), 8, specialId)) == 0;

    if (listed) return header.OpenToAll ? entry.Included : true;
    return header.OpenToAll;
  }

 private:
  const SpecialPriceRequest& m_request;
  qclock::Time m_now;
};

}  // namespace

int CalcSpecialPrice(SpecialPriceRequest& request) {
  request.PriceFound = 0;
  request.DiscountFound = 0;
  request.Discount = 0.0f;

  const CString item = Padded(FieldText(request.ItemNumber), 12).MakeUpper();
  const CString unit = Padded(FieldText(request.UnitCode), 3).MakeUpper();
  const qclock::Time now = qclock::Now();

  CSpecialDB* table = pricing::Tables().Table<CSpecialDB>();
  if (!table) return 0;
  CSpecialDB& specials = *table;
  Entitlement entitlement(request, now);

  CSpecial special;
  int status = specials.GetFirstForItem(special, item, unit, true);
  while (status == 0) {
    if (Padded(special.ItemNumber, 12) != item || Padded(special.UnitCode, 3) != unit) break;
    bool applies = special.EndTime > now;
    if (applies && special.Restricted && !request.IncludeRestricted) applies = false;
    if (applies) {
      CString id = special.SpecialId;
      TrimLeftBlanks(id);
      if (!id.IsEmpty()) applies = entitlement.Applies(id);
    }
    if (applies) {
      request.Restricted = special.Restricted ? 1 : 0;
      if (special.Kind) {
        request.PriceFound = 1;
        request.SpecialPrice = special.Amount3;
      } else {
        request.DiscountFound = 1;
        request.Discount += special.Amount3;
      }
    }
    status = specials.GetNextRecord(special, CSpecialDB::kKeyItemUnit, true);
  }
  return 0;
}

}  // namespace pricemethods
