/*
 * Stores price contracts, bill-and-hold contracts and the customer pricing sequence, and finds the
 * row that applies to a customer. Searches go from the specific to the general: the customer's own
 * row first, then the wider ones, until a status of 0 ends the search. Their keys are fixed-width
 * text padded with blanks, which has to match the key segments in Def byte for byte. Both contract
 * tables delete through the same helpers, which rely on keys 1 and 2 meaning the same in each.
 */
#include "contracts.h"

#include "valuehelpers.h"

using namespace tbl;

namespace {

// For keys that don't identify a row: several contracts may share one customer or chain and item,
// and a rewrite may change these parts.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// The cast comes first because char may be signed, and a letter above 127 would otherwise reach
// ToUpper as a negative number.
char Upper(char c) { return static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(c))); }

// A month/day/year field of a line; a text that is no date leaves the time
// as it was.
void ParseDateField(const char* p, int width, qclock::Time& out) {
  CString text(p, width);
  ParseShortDate(text.c_str(), out);
}

// An amount of the export line: the magnitude, then its sign character.
CString ExportAmount(float v) {
  double d = v;
  return CString::Formatted(d < 0 ? "%10.2f-" : "%10.2f ", d < 0 ? -d : d);
}

CString ExportDate(qclock::Time t) {
  CString s(qclock::FormatLocal(t, "%m/%d/%Y"));
  return CString::Formatted("%-10.10s", s.c_str());
}


// A contract delete: with a chain, every contract of the chain for the item
// unit (key 2) goes; otherwise every contract of the customer for it (key 1).
template <class Table, class C>
int DeleteContracts(Table& table, const C& key) {
  // The chain decides even when a customer is given too, as key 2 is chain, item and unit and does
  // not hold the customer. Both tables that use this helper have to keep keys 1 and 2 in that
  // form.
  if (IsBlank(FixedKeyPart(key.Chain, 4))) return table.DeleteOnKey(key, 1, true);
  return table.DeleteOnKey(key, 2, true);
}

// The key parts of a delete text: chain (4), customer (6), item (12), unit (3).
template <class C>
C ContractKey(const char* text) {
  // Padding to 25 keeps each part at its place and full width when the text is short; whatever
  // follows the 25th character is ignored.
  CString t = CString(text).Left(25);
  while (t.GetLength() < 25) t += ' ';
  C key;
  key.Chain = t.Mid(0, 4);
  key.CustomerNumber = t.Mid(4, 6);
  key.ItemNumber = t.Mid(10, 12);
  key.UnitCode = t.Mid(22, 3);
  return key;
}
}  // namespace

// ---------------------------------------------------------------------------
// PCONT.DB

qclock::Time CPriceContract::GetEndDate() const {
  // A contract without an end date counts as running to the end of 2037, the last full year a
  // signed 32-bit time can hold. WriteImported depends on this to keep such a contract instead of
  // taking it for expired.
  return EndDate == qclock::kNoTime ? qclock::FromLocal(2037, 12, 31, 23, 59, 59) : EndDate;
}

qclock::Time CPriceContract::GetStartDate() const {
  return StartDate == qclock::kNoTime ? qclock::FromLocal(1970, 1, 1, 1, 1, 1) : StartDate;
}

const TableDef<CPriceContract>& CPriceContractDB::Def() {
  using C = CPriceContract;
  // Key 1 is customer, item and unit; key 2 chain, item and unit; key 3 franchise, chain, item and
  // unit. Segment{22, 27} starts at Franchise, offset 21, and covers 8 + 4 + 12 + 3 bytes, so
  // these fields have to stay adjacent and in this order. PriceCode moves with the version: two
  // columns at 105 before 0x203, from then on four at 157, which lengthens the line to 162.
  static const TableDef<C> def{
      .fileName = "PCONT.DB",
      .displayName = "Price Contracts",
      .tableNumber = 22,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 15, 0}}},
               Key{{Segment{16, 6, kDupMod}, Segment{34, 15, kDupMod}}},
               Key{{Segment{30, 19, kDupMod}}},
               Key{{Segment{22, 27, kDupMod}}}},
      .fields = {{0, 15, Codec::TextUpper, &C::ContractId},
                 {15, 6, Codec::TextUpper, &C::CustomerNumber},
                 {21, 8, Codec::TextUpper, &C::Franchise},
                 {29, 4, Codec::TextUpper, &C::Chain},
                 {33, 12, Codec::TextUpper, &C::ItemNumber},
                 {45, 3, Codec::TextUpper, &C::UnitCode},
                 {48, 4, Codec::Time32, &C::EndDate},
                 {52, 4, Codec::Time32, &C::StartDate},
                 {56, 1, Codec::Flag, &C::FixedPriceFlag},
                 {57, 1, Codec::CharUpper, &C::ContractType},
                 {60, 4, Codec::Float32, &C::InvoiceCost},
                 {64, 4, Codec::Float32, &C::OfficeCost},
                 {68, 4, Codec::Float32, &C::Value},
                 {72, 4, Codec::Float32, &C::SalesCost},
                 {76, 4, Codec::Float32, &C::FixedPrice},
                 {80, 1, Codec::CharUpper, &C::CostLetter},
                 {81, 1, Codec::CharUpper, &C::PricingLetter},
                 {82, 4, Codec::TextUpper, &C::PriceCode}},
      .lineLengths = {{0, 158}, {0x203, 162}},
      // The dates are read by ParseLineExtra.
      .lineFields = {{5, 6, LineCodec::Text, &C::CustomerNumber},
                     {11, 4, LineCodec::Text, &C::Chain},
                     {31, 11, LineCodec::Real, &C::InvoiceCost},
                     {42, 12, LineCodec::Text, &C::ItemNumber},
                     {54, 11, LineCodec::Real, &C::OfficeCost},
                     {65, 11, LineCodec::Real, &C::Value},
                     {76, 11, LineCodec::Real, &C::SalesCost},
                     {88, 1, LineCodec::FlagUpper, &C::FixedPriceFlag},
                     {89, 11, LineCodec::Real, &C::FixedPrice},
                     {100, 3, LineCodec::Text, &C::UnitCode},
                     {103, 1, LineCodec::Char, &C::CostLetter},
                     {104, 1, LineCodec::Char, &C::PricingLetter},
                     {105, 2, LineCodec::Text, &C::PriceCode, 0, 0x203},
                     {133, 8, LineCodec::Text, &C::Franchise},
                     {141, 1, LineCodec::Char, &C::ContractType},
                     {142, 15, LineCodec::Text, &C::ContractId},
                     {157, 4, LineCodec::Text, &C::PriceCode, 0x203}},
      .deleteLineLength = 34,
      .deleteFields = {{0, 4, LineCodec::Text, &C::Chain},
                       {4, 6, LineCodec::Text, &C::CustomerNumber},
                       {10, 12, LineCodec::Text, &C::ItemNumber},
                       {22, 3, LineCodec::Text, &C::UnitCode}},
      .deleteMessage = "Error %d Deleting PriceContract for %s",
      .writeMessage = "Error %d Writing to database",
      .badLine = BadLine::SkipsLine,
  };
  return def;
}

void CPriceContractDB::FromRecord(const uint8_t* rec, CPriceContract& obj) {
  CTable::FromRecord(rec, obj);
  obj.CostLetter = Upper(obj.CostLetter);
  obj.PricingLetter = Upper(obj.PricingLetter);
  obj.ContractType = Upper(obj.ContractType);
}

void CPriceContractDB::ParseLineExtra(const char* line, int /*length*/, CPriceContract& obj) {
  ParseDateField(line + 113, 10, obj.EndDate);
  ParseDateField(line + 123, 10, obj.StartDate);
}

int CPriceContractDB::WriteImported(CPriceContract& obj) {
  // An update whose end date has passed removes the stored contract instead of writing it. A line
  // without an end date is written, since GetEndDate puts it in 2037.
  if (obj.GetEndDate() < qclock::Now()) return DeleteRecordByObjectKey(obj);
  return CTable::WriteImported(obj);
}

int CPriceContractDB::DeleteImported(CPriceContract& obj) { return DeleteContracts(*this, obj); }

int CPriceContractDB::DeleteRecord(const char* text) {
  CPriceContract key = ContractKey<CPriceContract>(text);
  return DeleteImported(key);
}

int CPriceContractDB::FindContract(CPriceContract& out, const char* chain, const char* franchise,
                                   const char* customer, const char* item, const char* unit) {
  const qclock::Time now = qclock::Now();
  const CString itemUnit = FixedKeyPart(item, 12) + FixedKeyPart(unit, 3);
  const CString chainPart = FixedKeyPart(chain, 4);
  const CString franchisePart = FixedKeyPart(franchise, 8);
  auto probe = [&](const CString& key, int keyNum) {
    std::memcpy(m_key.data(), key.c_str(), static_cast<size_t>(key.GetLength()));
    int status = ReadRecord(recmgr::kGetEqual, out, m_key.data(), keyNum);
    // A contract that isn't current counts as not found, which lets the next, wider probe run. The
    // object has been filled by then, so only the status tells whether it applies.
    if (status == 0 && !out.IsCurrent(now)) status = kStatusKeyNotFound;
    return status;
  };
  int status = probe(FixedKeyPart(customer, 6) + itemUnit, 1);
  // A blank franchise is skipped because its key would be the same as that of the next probe.
  if (status != 0 && !IsBlank(franchisePart)) status = probe(franchisePart + chainPart + itemUnit, 3);
  // Looks for a contract of the chain stored with a blank franchise. Without the test for a blank
  // chain, the key would hold nothing but item and unit, and could match a contract that belongs
  // to some other customer.
  if (status != 0 && !IsBlank(chainPart)) status = probe(CString(' ', 8) + chainPart + itemUnit, 3);
  return status;
}

// The line has its own column order, not that of lineFields: the dates, for example, follow the
// chain at column 15, where the import line has them at 113. A change to the columns in Def
// therefore doesn't alter the export.
int CPriceContractDB::ExportRecord(const uint8_t* record, FILE* out) {
  CPriceContract c;
  FromRecord(record, c);
  CString line;
  line += CString::Formatted("%-5.5s%-6.6s%-4.4s", c.ContractId.c_str(), c.CustomerNumber.c_str(), c.Chain.c_str());
  line += ExportDate(c.EndDate) + ExportDate(c.StartDate);
  line += ExportAmount(c.InvoiceCost);
  line += CString::Formatted("%-12.12s", c.ItemNumber.c_str());
  line += ExportAmount(c.OfficeCost) + ExportAmount(c.Value) + ExportAmount(c.SalesCost);
  line += CString(c.ContractType ? c.ContractType : ' ');
  line += c.FixedPriceFlag ? 'Y' : 'N';
  line += ExportAmount(c.FixedPrice);
  line += CString::Formatted("%-3.3s%c%c%-2.2s%-6.6s\n", c.UnitCode.c_str(), c.CostLetter ? c.CostLetter : ' ',
                             c.PricingLetter ? c.PricingLetter : ' ', c.PriceCode.c_str(), c.ContractId.c_str());
  std::fwrite(line.c_str(), 1, static_cast<size_t>(line.GetLength()), out);
  return 0;
}

// ---------------------------------------------------------------------------
// PRCHCONT.DB

const TableDef<CPurchContract>& CPurchContractDB::Def() {
  using C = CPurchContract;
  // Key 1 needs two segments because Chain lies between customer and item: it joins offsets 5 to
  // 10 with 15 to 29. Chain, item and unit are adjacent, so key 2 is a single run of 19 bytes.
  static const TableDef<C> def{
      .fileName = "PRCHCONT.DB",
      .displayName = "Bill & Hold Contracts",
      .tableNumber = 38,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 5, 0}}},
               Key{{Segment{6, 6, kDupMod}, Segment{16, 15, kDupMod}}},
               Key{{Segment{12, 19, kDupMod}}}},
      .fields = {{0, 5, Codec::TextUpper, &C::ContractNumber},
                 {5, 6, Codec::TextUpper, &C::CustomerNumber},
                 {11, 4, Codec::TextUpper, &C::Chain},
                 {15, 12, Codec::TextUpper, &C::ItemNumber},
                 {27, 3, Codec::TextUpper, &C::UnitCode},
                 {32, 4, Codec::Float32, &C::Quantity},
                 {36, 4, Codec::Float32, &C::Price}},
      .lineLengths = {{0, 53}},
      .lineFields = {{0, 4, LineCodec::Text, &C::Chain},
                     {4, 6, LineCodec::Text, &C::CustomerNumber},
                     {10, 12, LineCodec::Text, &C::ItemNumber},
                     {22, 3, LineCodec::Text, &C::UnitCode},
                     {25, 5, LineCodec::Text, &C::ContractNumber},
                     {30, 11, LineCodec::Real, &C::Quantity},
                     {41, 11, LineCodec::Real, &C::Price}},
      .deleteLineLength = 26,
      .deleteFields = {{0, 4, LineCodec::Text, &C::Chain},
                       {4, 6, LineCodec::Text, &C::CustomerNumber},
                       {10, 12, LineCodec::Text, &C::ItemNumber},
                       {22, 3, LineCodec::Text, &C::UnitCode}},
      .deleteMessage = "Error %d Deleting PurchContract for %s",
      .writeMessage = "Error %d Writing to database",
      .badLine = BadLine::SkipsLine,
  };
  return def;
}

int CPurchContractDB::DeleteImported(CPurchContract& obj) { return DeleteContracts(*this, obj); }

int CPurchContractDB::DeleteRecord(const char* text) {
  CPurchContract key = ContractKey<CPurchContract>(text);
  return DeleteImported(key);
}

int CPurchContractDB::FindContract(CPurchContract& out, const char* chain, const char* customer, const char* item,
                                   const char* unit) {
  const CString itemUnit = FixedKeyPart(item, 12) + FixedKeyPart(unit, 3);
  const CString chainPart = FixedKeyPart(chain, 4);
  CString key = FixedKeyPart(customer, 6) + itemUnit;
  std::memcpy(m_key.data(), key.c_str(), static_cast<size_t>(key.GetLength()));
  int status = ReadRecord(recmgr::kGetEqual, out, m_key.data(), 1);
  // Contracts here carry no dates, so a row that is found counts as it is. A blank chain is not
  // tried, since its key could match another customer's contract for the item.
  if (status != 0 && !IsBlank(chainPart)) {
    key = chainPart + itemUnit;
    std::memcpy(m_key.data(), key.c_str(), static_cast<size_t>(key.GetLength()));
    status = ReadRecord(recmgr::kGetEqual, out, m_key.data(), 2);
  }
  return status;
}

// ---------------------------------------------------------------------------
// PRICESEQ.DB

const TableDef<CPriceSeq>& CPriceSeqDB::Def() {
  using C = CPriceSeq;
  static const TableDef<C> def = [] {
    TableDef<C> d{
        .fileName = "PRICESEQ.DB",
        .displayName = "Customer Pricing Sequence",
        .tableNumber = 39,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, 4, kDupMod}}}, Key{{Segment{5, 6, kDupMod}}}, Key{{Segment{1, 10, 0}}}},
        .fields = {{0, 4, Codec::TextUpper, &C::Chain},
                   {4, 6, Codec::TextUpper, &C::CustomerNumber},
                   {10, 30, Codec::Text, &C::Description},
                   {40, 30, Codec::TextUpper, &C::CustomProgram}},
        .lineLengths = {{0, 125}},
        .lineFields = {{0, 4, LineCodec::Text, &C::Chain},
                       {4, 6, LineCodec::Text, &C::CustomerNumber},
                       {10, 30, LineCodec::Text, &C::Description},
                       {94, 30, LineCodec::Text, &C::CustomProgram}},
        .deleteLineLength = 11,
        .deleteFields = {{0, 4, LineCodec::Text, &C::Chain}, {4, 6, LineCodec::Text, &C::CustomerNumber}},
        .deleteMessage = "Error %d Deleting PriceSeq for %s",
        .writeMessage = "Error %d Writing to database",
        .recordKey = kKeyChainCustomer,
        .badLine = BadLine::SkipsLine,
    };
    // The position in this list sets both places of a value: entry i is at record offset 72 + 4 *
    // i and line column 40 + 6 * i, so MatrixStep, entry 3, is at 84 and 58. Inserting or moving
    // an entry shifts others in both layouts. Nine entries of six columns end at 94, where
    // CustomProgram starts.
    int32_t C::*steps[] = {&C::CostPlusStep,      &C::LastMarginStep,    &C::MarketStep,
                           &C::MatrixStep,        &C::PriceContractStep, &C::PurchContractStep,
                           &C::NumberOfSteps,     &C::SpecialStep,       &C::CustomStep};
    for (int i = 0; i < 9; ++i) {
      d.fields.push_back({72 + 4 * i, 4, Codec::Int32, steps[i]});
      d.lineFields.push_back({40 + 6 * i, 6, LineCodec::Number, steps[i]});
    }
    return d;
  }();
  return def;
}

void CPriceSeqDB::ToRecord(const CPriceSeq& obj, uint8_t* rec) {
  // The object is const, so a copy is normalised; the bytes then come from trimmed text whether or
  // not the caller normalised it.
  CPriceSeq stored(obj);
  Normalise(stored);
  CTable::ToRecord(stored, rec);
}

void CPriceSeqDB::Normalise(CPriceSeq& obj) {
  CTable::Normalise(obj);
  // Blanks that fill up the 30-column field would otherwise stay part of the value.
  obj.CustomProgram.TrimRight(' ');
}

int CPriceSeqDB::GetRecord(CPriceSeq& out, const char* chain, const char* customer) {
  const CString chainPart = FixedKeyPart(chain, 4);
  // A row is found by customer with a blank chain, or by chain with a blank customer. For chain
  // ABCD and customer 000123 the keys are four blanks and 000123, then ABCD and six blanks. Each
  // is ten characters, as the copy expects.
  CString key = CString(' ', 4) + FixedKeyPart(customer, 6);
  std::memcpy(m_key.data(), key.c_str(), 10);
  int status = ReadRecord(recmgr::kGetEqual, out, m_key.data(), kKeyChainCustomer);
  if (status != 0 && !IsBlank(chainPart)) {
    key = chainPart + CString(' ', 6);
    std::memcpy(m_key.data(), key.c_str(), 10);
    status = ReadRecord(recmgr::kGetEqual, out, m_key.data(), kKeyChainCustomer);
  }
  return status;
}

int CPriceSeqDB::DeleteRecord(const char* key) {
  // The text is chain and customer side by side, so a row for a customer alone needs four leading
  // blanks. A short text is padded, so ABCD names the row of the chain with a blank customer.
  CString t = CString(key).Left(10);
  while (t.GetLength() < 10) t += ' ';
  CPriceSeq obj;
  obj.Chain = t.Mid(0, 4);
  obj.CustomerNumber = t.Mid(4, 6);
  return DeleteRecordByObjectKey(obj);
}
