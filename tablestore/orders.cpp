#include "orders.h"

#include <algorithm>
#include <charconv>

#include "valuehelpers.h"

using namespace tbl;

using orderfmt::Clean;
using orderfmt::Trimmed;

// ---------------------------------------------------------------------------
// Record forms

namespace orderfmt {

CString Trimmed(const CString& s, int cut) {
  CString r = cut < 0 ? s : s.Left(cut);
  TrimRightBlanks(r);
  return r;
}

CString Clean(const CString& s, int cut) {
  CString r = CleanTransmissionField(cut < 0 ? s : s.Left(cut));
  TrimRightBlanks(r);
  return r;
}

CString PackZip(const CString& zip) {
  CString r;
  for (char c : zip.str())
    if (c != ' ' && c != '-') r += c;
  r = r.Left(9);
  while (r.GetLength() < 9) r += ' ';
  return r;
}

CString UnpackZip(const CString& stored) { return stored.Left(5) + "-" + stored.Mid(5, 4); }

CString PackPhone(const CString& phone) {
  CString r;
  for (char c : phone.str())
    if (c != ' ' && c != '-' && c != '(' && c != ')') r += c;
  r = r.Left(10);
  while (r.GetLength() < 10) r += ' ';
  return r;
}

CString UnpackPhone(const CString& stored) {
  return "(" + stored.Left(3) + ") " + stored.Mid(3, 3) + "-" + stored.Mid(6, 4);
}

CString DateText(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return "00/00/0000";
  return CString::Formatted("%.2d/%.2d/%.4d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

CFieldLine::CFieldLine(const char* first) {
  m_s.reserve(256);
  m_s += first;
}

size_t CFieldLine::Begin() {
  m_s += '\t';
  m_last = m_s.size();
  return m_last;
}

CFieldLine& CFieldLine::Add(const char* s, size_t n) {
  Begin();
  m_s.append(s, n);
  return *this;
}

CFieldLine& CFieldLine::Cut(const CString& s, int cut, bool clean, bool trim) {
  const size_t at = Begin();
  const size_t n = cut < 0 ? s.str().size() : std::min(s.str().size(), static_cast<size_t>(cut));
  m_s.append(s.c_str(), n);
  if (clean)
    for (size_t i = at; i < m_s.size(); ++i)
      if (IsTransmissionBlank(static_cast<unsigned char>(m_s[i]))) m_s[i] = ' ';
  if (trim)
    while (m_s.size() > at && m_s.back() == ' ') m_s.pop_back();
  return *this;
}

CFieldLine& CFieldLine::Trimmed(const CString& s, int cut) { return Cut(s, cut, false, true); }
CFieldLine& CFieldLine::Clean(const CString& s, int cut) { return Cut(s, cut, true, true); }
CFieldLine& CFieldLine::CleanKeep(const CString& s, int cut) { return Cut(s, cut, true, false); }

namespace {
// Appends text right-aligned in `width`.
void Padded(std::string& out, const char* text, size_t n, int width) {
  if (static_cast<int>(n) < width) out.append(static_cast<size_t>(width) - n, ' ');
  out.append(text, n);
}
}  // namespace

CFieldLine& CFieldLine::Int(int32_t v, int width) {
  Begin();
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  Padded(m_s, buf, static_cast<size_t>(r.ptr - buf), width);
  return *this;
}

CFieldLine& CFieldLine::Fixed(double v, int decimals, int width) {
  Begin();
  // to_chars rounds as printf does, and knows no locale.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  Padded(m_s, buf, static_cast<size_t>(r.ptr - buf), width);
  return *this;
}

void CFieldLine::Write(FILE* out, bool newline) {
  if (newline) m_s += '\n';
  std::fwrite(m_s.data(), 1, m_s.size(), out);
}

}  // namespace orderfmt

// ---------------------------------------------------------------------------
// COrderItem

COrderItem::COrderItem(const CString& itemKey, int32_t sourceIndex, const CString& description,
                       const CString& category, int32_t lineKey, bool lineFlag, int32_t quantity)
    : LineKey(lineKey),
      Quantity(quantity),
      SecondQuantity(quantity),
      ItemKey(itemKey),
      SourceIndex(sourceIndex),
      Description(Trimmed(description)),
      Category(category),
      LineFlag(lineFlag) {
  ItemKey.MakeUpper();
  Category.MakeUpper();
}

COrderItem& COrderItem::CopyFrom(const COrderItem& other) {
  if (this != &other) *this = other;
  ItemKey.MakeUpper();
  return *this;
}

bool COrderItem::IsEqual(const COrderItem& o) const {
  return OrderNumber == o.OrderNumber && LineKey == o.LineKey && Quantity == o.Quantity &&
         SecondQuantity == o.SecondQuantity && ThirdQuantity == o.ThirdQuantity && ManualPrice == o.ManualPrice &&
         Cost == o.Cost && ThirdValue == o.ThirdValue && ItemKey == o.ItemKey && Comment == o.Comment &&
         CommentKind == o.CommentKind && SourceIndex == o.SourceIndex && ManualPriceCode == o.ManualPriceCode &&
         LineFlag == o.LineFlag && HostFlag == o.HostFlag && SecondValue == o.SecondValue &&
         ThirdFlag == o.ThirdFlag && FourthNumber == o.FourthNumber && TaxFlag == o.TaxFlag &&
         ReasonCode == o.ReasonCode;
}

void COrderItem::WriteTransmitLines(FILE* out, const CString& orderKey) const {
  orderfmt::CFieldLine f("ORDITEM");
  f.Add(orderKey).Trimmed(ItemKey, 12).Int(Quantity);
  // The unit, the price code and the comment can be typed (the line's
  // dialogs): cleaned like every other text, so that a typed tab or line
  // break cannot shift the host's fields.
  f.Clean(ItemKey.Mid(12));
  // No price (-1) and a price of 0 both leave the field empty.
  if (ManualPrice > 0.0f)
    f.Fixed(ManualPrice, 2, 7);
  else
    f.Empty();
  f.Clean(ManualPriceCode);
  if (TaxFlag != ' ' && TaxFlag != '\0')
    f.Add(&TaxFlag, 1);
  else
    f.Empty();
  const bool comment = f.Clean(Comment).LastLength() > 0;
  if (comment)
    f.Int(CommentKind, 2);
  else
    f.Empty();
  if (SourceIndex >= 0)
    f.Int(SourceIndex + 1);
  else
    f.Empty();
  f.Clean(Description);
  if (Cost > 0.0f)
    f.Fixed(Cost, 2, 2);
  else
    f.Empty();
  f.Write(out, true);
}

// ---------------------------------------------------------------------------
// COrder

COrderItem* COrder::FindLine(int32_t lineKey) const {
  for (auto& l : Items)
    if (l->LineKey == lineKey) return l.get();
  return nullptr;
}

COrderItem* COrder::FindOffLine(int32_t lineKey, size_t* index) const {
  for (size_t i = 0; i < OffItems.size(); ++i)
    if (OffItems[i]->LineKey == lineKey) {
      if (index) *index = i;
      return OffItems[i].get();
    }
  return nullptr;
}

void COrder::SetItemQuantity(const CString& itemKey, int32_t sourceIndex, const CString& description,
                             const CString& category, int32_t lineKey, bool lineFlag, int32_t quantity) {
  if (COrderItem* l = FindLine(lineKey)) {
    if (l->Quantity != quantity) {
      l->Quantity = l->SecondQuantity = quantity;
      l->LineFlag = lineFlag;
      l->Changed = true;
      Changed = true;
    }
    return;
  }
  size_t at = 0;
  if (FindOffLine(lineKey, &at)) {
    std::unique_ptr<COrderItem> l = std::move(OffItems[at]);
    OffItems.erase(OffItems.begin() + static_cast<std::ptrdiff_t>(at));
    l->Quantity = l->SecondQuantity = quantity;
    l->LineFlag = lineFlag;
    l->Changed = true;
    Items.push_back(std::move(l));
    Changed = true;
    return;
  }
  auto l = std::make_unique<COrderItem>(itemKey, sourceIndex, description, category, lineKey, lineFlag, quantity);
  l->Changed = true;
  Items.push_back(std::move(l));
  Changed = true;
}

template <class Unchanged, class Apply>
void COrder::EditLine(const CString& itemKey, int32_t sourceIndex, const CString& description,
                      const CString& category, int32_t lineKey, bool lineFlag, Unchanged unchanged, Apply apply) {
  if (COrderItem* l = FindLine(lineKey)) {
    if (unchanged(*l)) return;
    apply(*l);
    l->Changed = true;
    Changed = true;
    return;
  }
  if (COrderItem* l = FindOffLine(lineKey)) {
    apply(*l);
    return;
  }
  auto l = std::make_unique<COrderItem>(itemKey, sourceIndex, description, category, lineKey, lineFlag, 0);
  apply(*l);
  OffItems.push_back(std::move(l));
}

void COrder::SetItemPrice(const CString& itemKey, int32_t sourceIndex, const CString& description,
                          const CString& category, int32_t lineKey, bool lineFlag, float price,
                          const CString& priceCode, bool taxable) {
  const char tax = taxable ? 'Y' : 'N';
  EditLine(
      itemKey, sourceIndex, description, category, lineKey, lineFlag,
      [&](const COrderItem& l) { return l.ManualPrice == price && l.ManualPriceCode == priceCode && l.TaxFlag == tax; },
      [&](COrderItem& l) {
        l.ManualPrice = l.CurrentPrice = price;
        l.ManualPriceCode = l.CurrentPriceCode = priceCode;
        l.TaxFlag = tax;
        l.LineFlag = lineFlag;
      });
}

void COrder::SetItemComment(const CString& itemKey, int32_t sourceIndex, const CString& description,
                            const CString& category, int32_t lineKey, bool lineFlag, const CString& comment,
                            int32_t commentKind) {
  const CString text = Trimmed(comment);
  EditLine(
      itemKey, sourceIndex, description, category, lineKey, lineFlag,
      [&](const COrderItem& l) { return l.Comment == text && l.CommentKind == commentKind; },
      [&](COrderItem& l) {
        l.LineFlag = lineFlag;
        l.Comment = text;
        l.CommentKind = commentKind;
      });
}

void COrder::SetItemDescriptionCost(int32_t lineKey, const CString& description, float cost) {
  COrderItem* l = FindLine(lineKey);
  if (!l) return;
  const CString text = Trimmed(description);
  if (l->Description == text && l->Cost == cost) return;
  l->Description = text;
  l->Cost = cost;
  l->Changed = true;
  Changed = true;
}

bool COrder::SetItemPriceAt(int index, float price, const CString& priceCode) {
  if (index < 0 || index >= GetItemCount()) return false;
  Items[static_cast<size_t>(index)]->CurrentPrice = price;
  Items[static_cast<size_t>(index)]->CurrentPriceCode = priceCode;
  return true;
}

void COrder::TakeOffOrder(size_t index) {
  std::unique_ptr<COrderItem> l = std::move(Items[index]);
  Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
  l->Changed = true;
  OffItems.push_back(std::move(l));
  Changed = true;
}

bool COrder::RemoveItemByKey(int32_t lineKey) {
  for (size_t i = 0; i < Items.size(); ++i) {
    if (Items[i]->LineKey != lineKey) continue;
    TakeOffOrder(i);
    return true;
  }
  return false;
}

void COrder::RemoveZeroQuantityItems() {
  for (size_t i = 0; i < Items.size();) {
    if (Items[i]->Quantity != 0)
      ++i;
    else
      TakeOffOrder(i);
  }
}

bool COrder::DeleteItemAt(int index) { return headerlines::EraseAt(Items, index); }

bool COrder::FindItemByKey(int32_t lineKey, COrderItem& out) const {
  const COrderItem* l = FindLine(lineKey);
  if (!l) return false;
  out = *l;
  return true;
}

int COrder::FindItemIndexByKey(int32_t lineKey) const { return headerlines::IndexOfKey(Items, lineKey); }

bool COrder::GetItemAt(int index, COrderItem& out) const {
  if (index < 0 || index >= GetItemCount()) return false;
  out = *Items[static_cast<size_t>(index)];
  return true;
}

bool COrder::HasItem(const CString& itemNumber, const CString& unit) const {
  CString key = itemNumber.Left(12);
  while (key.GetLength() < 12) key += ' ';
  key += unit;
  while (key.GetLength() < 15) key += ' ';
  for (auto& l : Items)
    if (l->ItemKey == key) return true;
  return false;
}

bool COrder::SetItemSequence(const COrderItem& like, int32_t sequence) {
  return headerlines::SetSequenceOfFirst(
      Items, [&like](const COrderItem& l) { return l.IsEqual(like); }, sequence, false);
}

bool COrder::SetItemSequenceAndKey(const COrderItem& like, int32_t value) {
  return headerlines::SetSequenceOfFirst(
      Items, [&like](const COrderItem& l) { return l.IsEqual(like); }, value, true);
}

void COrder::MergeItem(const COrderItem& line) {
  if (headerlines::MergeLine(Items, line)) Changed = true;
}

void COrder::CollectPriceChanges(COrderItemList& out) const {
  for (auto& l : Items)
    if (l->IsModified() && l->ManualPrice != -1.0f) out.push_back(std::make_unique<COrderItem>(*l));
  for (auto& l : OffItems) out.push_back(std::make_unique<COrderItem>(*l));
}

void COrder::ClearModified() {
  Changed = false;
  for (auto& l : Items) l->Changed = false;
  for (auto& l : OffItems) l->Changed = false;
}

void COrder::ClearItemSequences() {
  for (auto& l : Items) l->Sequence = -1;
  for (auto& l : OffItems) l->Sequence = -1;
}

void COrder::ClearItemKeys() {
  for (auto& l : Items) l->LineKey = -1;
  for (auto& l : OffItems) l->LineKey = -1;
}

void COrder::Clear() {
  MerchandiseTotal = -1.0;
  TaxTotal = 0.0;
  CostTotal1 = 0.0;
  TotalPieces = -1;
  OrderKey.Empty();
  DateKey.Empty();
  ConfirmationReference.Empty();
  Changed = false;
  Flag = true;
  Status = 'Y';
  Items.clear();
  OffItems.clear();
}

COrder& COrder::CopyFrom(const COrder& o) {
  if (this == &o) return *this;
  Number = o.Number;
  TotalPieces = o.TotalPieces;
  MerchandiseTotal = o.MerchandiseTotal;
  TaxTotal = o.TaxTotal;
  CostTotal1 = o.CostTotal1;
  CostTotal2 = o.CostTotal2;
  FifthTotal = o.FifthTotal;
  OrderKey = o.OrderKey;
  DateKey = o.DateKey;
  CustomerNumber = o.CustomerNumber;
  CustomerName = o.CustomerName;
  PONumber = o.PONumber;
  ShipInstructions = o.ShipInstructions;
  ARInstructions = o.ARInstructions;
  ShipDate = o.ShipDate;
  Status = o.Status;
  ShipViaCode = o.ShipViaCode;
  CashFlag = o.CashFlag;
  Flag = o.Flag;
  Changed = o.Changed;
  SetShipTo(o.GetShipTo());
  ShipToCode = o.ShipToCode;
  FaxBackNumber = o.FaxBackNumber;
  ConfirmationReference = o.ConfirmationReference;
  Items.clear();
  OffItems.clear();
  for (auto& l : o.Items) Items.push_back(std::make_unique<COrderItem>(*l));
  for (auto& l : o.OffItems) OffItems.push_back(std::make_unique<COrderItem>(*l));
  return *this;
}

void COrder::WriteTransmitLines(FILE* out) const {
  const CString key = Trimmed(OrderKey, 14);
  orderfmt::CFieldLine f("ORDER");
  f.Add(key).Trimmed(CustomerNumber, 6).Clean(CustomerName, 25).Clean(PONumber).Add(orderfmt::DateText(ShipDate));
  f.Clean(ShipInstructions).Clean(ARInstructions).CleanKeep(ShipToCode, 2).Clean(ShipToName, 25);
  f.Clean(ShipToAttention, 15);
  for (const CString& line : ShipToAddress) f.Clean(line, 25);
  f.Clean(ShipToCity, 15).Clean(ShipToState, 2).CleanKeep(ShipToTaxJurisdiction, 6).Clean(ShipToZip, 10);
  f.Clean(ShipToPhone, 25).Clean(ShipToFax, 25).Clean(FaxBackNumber, 20).Int(GetItemCount());
  f.CleanKeep(CString(ShipViaCode), 1).CleanKeep(CString(CashFlag), 1);
  f.Write(out, true);
  for (auto& l : Items) l->WriteTransmitLines(out, key);
}

// ---------------------------------------------------------------------------
// ORDRITEM.DB

const TableDef<COrderItem>& COrderItemDB::Def() {
  using recmgr::kDuplicates;
  using recmgr::kInteger;
  using recmgr::kModifiable;
  static const TableDef<COrderItem> def{
      .fileName = "ORDRITEM.DB",
      .displayName = "Order Item",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, kModifiable, kInteger}, Segment{5, 4, kModifiable, kInteger}}},
               Key{{Segment{1, 4, kDuplicates, kInteger}, Segment{9, 15, kDuplicates}}},
               Key{{Segment{1, 4, kDuplicates, kInteger}, Segment{9, 12, kDuplicates}}},
               Key{{Segment{9, 12, kDuplicates}}}},
      .fields =
          {
              {0, 4, Codec::Int32, &COrderItem::OrderNumber},
              {4, 4, Codec::Int32, &COrderItem::LineNumber},
              {8, 15, Codec::TextUpper, &COrderItem::ItemKey},
              {23, 30, Codec::Text, &COrderItem::Description},
              {53, 3, Codec::TextUpper, &COrderItem::Category},
              {56, 4, Codec::Int32, &COrderItem::SourceIndex},
              {60, 4, Codec::Int32, &COrderItem::Quantity},
              {64, 4, Codec::Int32, &COrderItem::SecondQuantity},
              {68, 4, Codec::Int32, &COrderItem::ThirdQuantity},
              {72, 4, Codec::Float32, &COrderItem::ManualPrice},
              {76, 4, Codec::Float32, &COrderItem::Cost},
              {80, 4, Codec::Float32, &COrderItem::ThirdValue},
              {84, 4, Codec::Float32, &COrderItem::SecondValue},
              {88, 4, Codec::TextUpper, &COrderItem::ManualPriceCode},
              {92, 60, Codec::Text, &COrderItem::Comment},
              {152, 4, Codec::Int32, &COrderItem::CommentKind},
              {156, 1, Codec::Flag, &COrderItem::ThirdFlag},
              {157, 1, Codec::CharUpper, &COrderItem::TaxFlag},
              {158, 1, Codec::Flag, &COrderItem::LineFlag},
              {159, 1, Codec::Flag, &COrderItem::HostFlag},
              {160, 2, Codec::TextUpper, &COrderItem::ReasonCode},
              {164, 4, Codec::Int32, &COrderItem::FourthNumber},
              {168, 4, Codec::Float32, &COrderItem::CurrentPrice},
              {172, 4, Codec::TextUpper, &COrderItem::CurrentPriceCode},
          },
  };
  return def;
}

void COrderItemDB::FromRecord(const uint8_t* rec, COrderItem& obj) {
  CTable::FromRecord(rec, obj);
  obj.Sequence = -1;
  obj.LineKey = -1;
}

int COrderItemDB::DeleteLine(const COrderItem& line) {
  SetLineKey(line.OrderNumber, line.LineNumber);
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetEqual(m_record.data(), &len, m_keys[0], 0);
  if (status != 0) return status;
  return Delete();
}

int COrderItemDB::DeleteItems(const COrderItemList& lines) {
  for (auto& l : lines) {
    if (l->LineNumber == -1) continue;
    int status = DeleteLine(*l);
    if (status != 0 && status != kStatusKeyNotFound) return status;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// ORDER.DB

const TableDef<COrder>& COrderDB::Def() {
  static const TableDef<COrder> def{
      .fileName = "ORDER.DB",
      .displayName = "Order",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 4, 0, recmgr::kInteger}}}, Key{{Segment{5, 14, 0}}}, Key{{Segment{19, 14, 0}}}},
      // The ZIP, phone and fax are stored in their packed forms (ToRecord).
      .fields =
          {
              {0, 4, Codec::Int32, &COrder::Number},
              {4, 14, Codec::TextUpper, &COrder::OrderKey},
              {18, 14, Codec::TextUpper, &COrder::DateKey},
              {32, 6, Codec::TextUpper, &COrder::CustomerNumber},
              {38, 14, Codec::Text, &COrder::PONumber},
              {52, 1, Codec::Char, &COrder::Status},
              {53, 42, Codec::Text, &COrder::ShipInstructions},
              {95, 25, Codec::Text, &COrder::ARInstructions},
              {120, 4, Codec::Time32, &COrder::ShipDate},
              {124, 1, Codec::Flag, &COrder::Flag},
              {128, 4, Codec::Int32, &COrder::TotalPieces},
              {136, 8, Codec::Float64, &COrder::FifthTotal},
              {144, 8, Codec::Float64, &COrder::MerchandiseTotal},
              {152, 8, Codec::Float64, &COrder::TaxTotal},
              {160, 8, Codec::Float64, &COrder::CostTotal1},
              {168, 8, Codec::Float64, &COrder::CostTotal2},
              {176, 25, Codec::Text, &COrder::CustomerName},
              {201, 25, Codec::Text, &COrder::ShipToName},
              {226, 25, Codec::Text, {&COrder::ShipToAddress, 0}},
              {251, 25, Codec::Text, {&COrder::ShipToAddress, 1}},
              {276, 25, Codec::Text, {&COrder::ShipToAddress, 2}},
              {301, 15, Codec::Text, &COrder::ShipToCity},
              {316, 2, Codec::Text, &COrder::ShipToState},
              {327, 15, Codec::Text, &COrder::ShipToAttention},
              {342, 6, Codec::Text, &COrder::ShipToTaxJurisdiction},
              {368, 2, Codec::Text, &COrder::ShipToCode},
              {370, 20, Codec::Text, &COrder::FaxBackNumber},
              {390, 1, Codec::Char, &COrder::ShipViaCode},
              {391, 1, Codec::Char, &COrder::CashFlag},
              {392, 15, Codec::Text, &COrder::ConfirmationReference},
          },
  };
  return def;
}

void COrderDB::ToRecord(const COrder& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  fields::PutText(rec, 318, 9, orderfmt::PackZip(obj.ShipToZip));
  fields::PutText(rec, 348, 10, orderfmt::PackPhone(obj.ShipToPhone));
  fields::PutText(rec, 358, 10, orderfmt::PackPhone(obj.ShipToFax));
}

void COrderDB::FromRecord(const uint8_t* rec, COrder& obj) {
  CTable::FromRecord(rec, obj);
  obj.ShipToZip = orderfmt::UnpackZip(fields::GetText(rec, 318, 9));
  obj.ShipToPhone = orderfmt::UnpackPhone(fields::GetText(rec, 348, 10));
  obj.ShipToFax = orderfmt::UnpackPhone(fields::GetText(rec, 358, 10));
}

void COrderDB::KeyFromRecord(const uint8_t* rec, int keyNum, uint8_t* key) const {
  int at = 0;
  for (auto& s : OrderDef().keys.at(static_cast<size_t>(keyNum)).segments) {
    std::memcpy(key + at, rec + s.position - 1, static_cast<size_t>(s.length));
    at += s.length;
  }
}

std::unique_ptr<COrderItemDB> COrderDB::CreateItemTable() { return std::make_unique<COrderItemDB>(); }

int COrderDB::NextOrderNumber() { return NextFreeNumber(1); }

CString COrderDB::MakeTimeStamp() {
  std::tm tm{};
  qclock::ToLocal(qclock::Now(), tm);
  return CString::Formatted("%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                            tm.tm_hour, tm.tm_min, tm.tm_sec);
}

namespace {
// The totals an order is stored with.
void SetTotals(COrder& order, int32_t totalPieces, double merchandise, double tax, double costTotal1,
               double costTotal2, double fifthTotal) {
  order.TotalPieces = totalPieces;
  order.MerchandiseTotal = merchandise;
  order.TaxTotal = tax;
  order.CostTotal1 = costTotal1;
  order.CostTotal2 = costTotal2;
  order.FifthTotal = fifthTotal;
}
}  // namespace

int COrderDB::AddOrder(COrder& order, int32_t totalPieces, double merchandise, double tax, double costTotal1,
                       double costTotal2, double fifthTotal, bool newNumber) {
  if (newNumber) {
    order.Number = NextOrderNumber();
    order.OrderKey = order.DateKey = MakeTimeStamp();
  }
  SetTotals(order, totalPieces, merchandise, tax, costTotal1, costTotal2, fifthTotal);
  return CTable::InsertRecord(order);
}

int COrderDB::UpdateOrder(COrder& order, int32_t totalPieces, double merchandise, double tax, double costTotal1,
                          double costTotal2, double fifthTotal, bool deleteAllLines) {
  SetTotals(order, totalPieces, merchandise, tax, costTotal1, costTotal2, fifthTotal);
  int status = RewriteHeader(order);
  if (status != 0) return status;
  if (deleteAllLines) return DeleteStoredLines(order.Number);
  return WithLineTable(LineFile::Optional, [&](COrderItemDB& items) { return items.DeleteItems(order.OffItems); });
}

int COrderDB::UpdateOrderItem(const COrderItem& line) { return UpdateLine(line); }

int COrderDB::AddOrderItem(const COrder& order, const COrderItem& line) { return AddLine(order, line); }

int COrderDB::GetFirstOrder(COrder& out, bool withLines) { return FirstHeader(out, withLines); }

namespace {
// The date prefix of the date key: "yyyymmdd" of the local date.
void DatePrefix(qclock::Time date, char prefix[8]) {
  std::tm tm{};
  CString text = qclock::ToLocal(date, tm)
                     ? CString::Formatted("%4.4d%2.2d%2.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)
                     : CString("00000000");
  std::memcpy(prefix, text.c_str(), 8);
}
}  // namespace

int COrderDB::GetFirstOrderForDate(COrder& out, qclock::Time date, bool withLines) {
  char prefix[8];
  DatePrefix(date, prefix);
  uint8_t* key = KeyBuffer(2);
  std::memset(key, 0, 14);
  std::memcpy(key, prefix, 8);
  int status = ReadRaw(recmgr::kGetGreaterOrEqual, 2);
  if (status != 0) return status;
  if (std::memcmp(m_record.data() + 18, prefix, 8) != 0) return kStatusKeyNotFound;
  return TakeHeader(out, withLines);
}

int COrderDB::GetNextOrderForDate(COrder& out, qclock::Time date, bool withLines) {
  char prefix[8];
  DatePrefix(date, prefix);
  if (std::memcmp(KeyBuffer(2), prefix, 8) != 0) return kStatusOtherDate;
  int status = ReadRaw(recmgr::kGetNext, 2);
  if (status != 0) return status;
  if (std::memcmp(m_record.data() + 18, prefix, 8) != 0) return kStatusKeyNotFound;
  return TakeHeader(out, withLines);
}

int COrderDB::InsertOrderRecord(COrder& order) { return CTable::InsertRecord(order); }

int COrderDB::GetNextOrder(COrder& out, bool withLines) { return NextHeader(out, withLines); }

int COrderDB::GetOrderByKey(COrder& out, const char* key, bool withLines) {
  CString k = CString(key).Left(14);
  while (k.GetLength() < 14) k += ' ';
  std::memcpy(KeyBuffer(1), k.c_str(), 14);
  return ReadHeader(recmgr::kGetEqual, 1, out, withLines);
}

int COrderDB::GetOrder(COrder& out, int32_t number, bool withLines) { return HeaderByNumber(out, number, withLines); }

int COrderDB::DeleteOrder(int32_t number) { return DeleteHeader(number); }

int COrderDB::LoadOrderItems(COrder& order) { return LoadLines(order); }
