/*
 * Imports the host's past orders into two tables that borrow the definitions of the local order
 * tables and change the file names, the import line layouts and, for the headers, the keys. An
 * imported header replaces the stored one with the same host order number, or is inserted under a
 * new number, and its old lines are removed. An imported line then finds its header by that host
 * number and takes over the header's own number. Headers therefore have to be imported before
 * their lines, because a line without a stored order is skipped. The header import also confirms
 * matching local orders and, unless the tables are re-created, first purges old open orders.
 */
#include "historders.h"

#include "numparse.h"
#include "recmgr.h"
#include "valuehelpers.h"

using namespace tbl;

namespace {

constexpr int kOrderKeyVersion = 0x302;  // the line brings its own 14-character order key
constexpr int kShipViaVersion = 0x307;   // the line brings the ship-via code
}  // namespace

// ---------------------------------------------------------------------------
// HORDRITM.DB

const TableDef<COrderItem>& CHistOrderItemDB::Def() {
  // Built once, as a copy of the local line table's definition, so whatever is not set here stays
  // as it is there, and a change to that table's definition reaches this one too.
  static const TableDef<COrderItem> def = [] {
    TableDef<COrderItem> d = COrderItemDB::Def();
    d.fileName = "HORDRITM.DB";
    d.displayName = "Historical Order Item";
    d.tableNumber = kTableNumber;
    // The length counts the line end: the last field covers 140 to 145, and the newline stands at
    // 146.
    d.lineLengths = {{0, kLineLength}};
    // The item key (item number at 15, unit at 89) and the comment behind
    // the fixed part are put together by the import.
    d.lineFields = {
        {9, 6, LineCodec::Number, &COrderItem::LineNumber},
        {28, 30, LineCodec::Text, &COrderItem::Description},
        {58, 2, LineCodec::Text, &COrderItem::Category},
        {60, 6, LineCodec::Number, &COrderItem::SecondQuantity},
        {66, 6, LineCodec::Number, &COrderItem::Quantity},
        {72, 6, LineCodec::Number, &COrderItem::ThirdQuantity},
        {78, 11, LineCodec::Real, &COrderItem::ManualPrice},
        {95, 1, LineCodec::Char, &COrderItem::TaxFlag},
        {96, 11, LineCodec::Real, &COrderItem::Cost},
        {107, 1, LineCodec::FlagUpper, &COrderItem::LineFlag},
        {108, 11, LineCodec::Real, &COrderItem::SecondValue},
        {119, 1, LineCodec::FlagUpper, &COrderItem::HostFlag},
        {122, 11, LineCodec::Real, &COrderItem::ThirdValue},
        {133, 4, LineCodec::TextUpper, &COrderItem::ManualPriceCode},
        {137, 2, LineCodec::TextUpper, &COrderItem::ReasonCode},
        {139, 1, LineCodec::FlagUpper, &COrderItem::ThirdFlag},
        {140, 6, LineCodec::Number, &COrderItem::FourthNumber},
    };
    d.writeMessage = "Error %d writing to database";
    return d;
  }();
  return def;
}

CHistOrderItemDB::CHistOrderItemDB() = default;
CHistOrderItemDB::~CHistOrderItemDB() = default;

bool CHistOrderItemDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  // Drops the header table kept from an earlier import; FindOrder opens a new one when the first
  // line needs it.
  m_orders.reset();
  return COrderItemDB::BeginImport(path, startOffset, fileVersion, recreate);
}

// The header table stays open between lines, so only the first lookup pays for the open. False
// covers both a failed open and an unknown order, and the caller skips the line in either case.
bool CHistOrderItemDB::FindOrder(const CString& hostKey, COrder& out) {
  if (!m_orders) m_orders = std::make_unique<CHistOrderDB>();
  if (!m_orders->IsOpen() && m_orders->Open() != 0) return false;
  return m_orders->GetHistOrder(out, hostKey, 3, false) == 0;
}

// Returns 0 on every path; trouble is reported through ImportFormatError or AddImportError
// instead.
int CHistOrderItemDB::ImportRecord(char firstByte) {
  // Room for the longest line, 147 + 40 = 187 characters, and a closing zero.
  char line[kLineLength + kCommentLength + 1] = {};
  int have = ReadImportLine(firstByte, line, kLineLength);
  int total = kLineLength;
  // Whether a comment follows is known only from position 121, so the fixed part is read first and
  // the other 40 characters on demand. Both parts must be consumed even if the order turns out to
  // be unknown, or the next record would start inside this one.
  if (have == kLineLength && line[121] == 'Y') {
    have += ReadImport(line + kLineLength, kCommentLength);
    total += kCommentLength;
  }
  // A line without its end is a format error whether or not its order is
  // known: the section ends rather than reading the rest out of step.
  if (have < total || line[total - 1] != '\n') {
    ImportFormatError();
    return 0;
  }
  COrder order;
  if (!FindOrder(CHistOrderDB::HostOrderKey(CString(line, 9)), order)) return 0;

  COrderItem item;
  if (!ApplyLineFields(Def().lineFields, line, item)) {
    ImportFormatError();
    return 0;
  }
  // The stored line belongs to the number the header has in HORDER.DB, not to the host's order
  // number at the start of the line.
  item.OrderNumber = order.Number;
  // Twelve characters of item number and three of unit make the 15-character key.
  item.ItemKey = (CString(line + 15, 12) + CString(line + 89, 3)).MakeUpper();
  item.CommentKind = 0;
  // The comment begins where a line without one has its newline: text at 146 to 185, newline at
  // 186.
  if (total > kLineLength) item.Comment = CString(line + kLineLength - 1, kCommentLength);
  // Rewriting comes first so that a line number sent twice for an order updates the stored line;
  // only when there is none is the line inserted.
  int status = UpdateRecord(item);
  if (status == kStatusKeyNotFound) status = InsertLine(item);
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}

// ---------------------------------------------------------------------------
// HORDER.DB

const TableDef<COrder>& CHistOrderDB::Def() {
  using recmgr::kDuplicates;
  using recmgr::kModifiable;
  constexpr uint16_t dm = kDuplicates | kModifiable;
  static const TableDef<COrder> def = [] {
    TableDef<COrder> d = COrderDB::Def();
    d.fileName = "HORDER.DB";
    d.displayName = "Historical Order";
    d.tableNumber = kTableNumber;
    // Segment positions count from 1, record offsets from 0: the status of key 5 is at position 53
    // here and at m_record[52] below. Key 0, the order number, is the one key that allows neither
    // duplicates nor changes, so a rewrite has to keep the stored number.
    d.keys = {Key{{Segment{1, 4, 0, recmgr::kInteger}}}, Key{{Segment{5, 14, dm}}}, Key{{Segment{19, 14, dm}}},
              Key{{Segment{39, 14, dm}}},  Key{{Segment{33, 6, dm}}},  Key{{Segment{53, 1, dm}}}};
    // Each newer field starts where the older line had its newline: 304 + 14 for the order key at
    // 303 gives 318, and one more for the ship-via code at 317 gives 319.
    d.lineLengths = {{0, 304}, {kOrderKeyVersion, 318}, {kShipViaVersion, 319}};
    // The host order number (18), the phone (244), the fax-back number
    // (254), the ship date (287) and the older order key (0) are converted
    // by the import.
    d.lineFields = {
        {12, 6, LineCodec::Text, &COrder::CustomerNumber},
        {35, 25, LineCodec::Text, &COrder::CustomerName},
        {60, 11, LineCodec::Real, &COrder::MerchandiseTotal},
        {71, 11, LineCodec::Real, &COrder::TaxTotal},
        {82, 11, LineCodec::Real, &COrder::CostTotal1},
        {93, 6, LineCodec::Number, &COrder::TotalPieces},
        {99, 25, LineCodec::Text, &COrder::ShipToName},
        {124, 25, LineCodec::Text, {&COrder::ShipToAddress, 0}},
        {149, 25, LineCodec::Text, {&COrder::ShipToAddress, 1}},
        {174, 25, LineCodec::Text, {&COrder::ShipToAddress, 2}},
        {199, 15, LineCodec::Text, &COrder::ShipToCity},
        {214, 2, LineCodec::Text, &COrder::ShipToState},
        {216, 10, LineCodec::Text, &COrder::ShipToZip},
        {226, 15, LineCodec::Text, &COrder::ShipToAttention},
        {264, 1, LineCodec::CharUpper, &COrder::Status},
        {265, 11, LineCodec::Real, &COrder::CostTotal2},
        {276, 11, LineCodec::Real, &COrder::FifthTotal},
        {297, 6, LineCodec::Text, &COrder::ShipToTaxJurisdiction},
        {303, 14, LineCodec::Text, &COrder::OrderKey, kOrderKeyVersion},
        {317, 1, LineCodec::CharUpper, &COrder::ShipViaCode, kShipViaVersion},
    };
    return d;
  }();
  return def;
}

// A number shorter than nine characters gets more blanks, so "12345" is followed by nine. The
// header and line imports both build their key here, which is what lets a line find its order.
CString CHistOrderDB::HostOrderKey(const CString& hostOrderNumber) {
  CString k = hostOrderNumber.Left(9);
  while (k.GetLength() < 14) k += ' ';
  return k;
}

// Keys 3 to 5 use this class's buffers 0 to 2; any other number is left to the base class.
uint8_t* CHistOrderDB::KeyBuffer(int keyNum) {
  if (keyNum >= 3 && keyNum <= 5) return m_histKeys[keyNum - 3];
  return COrderDB::KeyBuffer(keyNum);
}

int CHistOrderDB::CreateTable(const char* fileName) {
  const auto& d = Def();
  std::vector<uint8_t> spec = BuildSpec(d.recordLength, d.pageSize, d.variable, d.keys);
  int status = Create(spec.data(), static_cast<uint16_t>(spec.size()), fileName, 0);
  if (status != 0) return status;
  return Open(fileName);
}

// Makes DeleteStoredLines and the purge work on the historical lines rather than the local ones.
std::unique_ptr<COrderItemDB> CHistOrderDB::CreateItemTable() { return std::make_unique<CHistOrderItemDB>(); }

int CHistOrderDB::InsertOrderRecord(COrder& order) {
  if (order.Number == 0) order.Number = NextOrderNumber();
  Adopt(order);
  // Clears what the last record left in the shared buffer before the new one is laid out in it.
  std::fill(m_record.begin(), m_record.end(), 0);
  ToRecord(order, m_record.data());
  // Key 3 is this table's own: the key is taken from the record by its definition.
  KeyFromRecord(m_record.data(), 3, KeyBuffer(3));
  uint16_t len = kRecordLength;
  int status = Insert(m_record.data(), &len, KeyBuffer(3), 3);
  if (status == 0 && len != kRecordLength) return kStatusWrongLength;
  return status;
}

// The record has to be read before it can be rewritten, and that read also supplies the old
// number. The lines go last, so a failed rewrite leaves them in place.
int CHistOrderDB::ReplaceHistOrder(COrder& order) {
  CString key = HostOrderKey(order.PONumber);
  std::memcpy(KeyBuffer(3), key.c_str(), 14);
  int status = ReadRaw(recmgr::kGetEqual, 3);
  if (status != 0) return status;
  order.Number = fields::GetI32(m_record.data(), 0);
  status = RewriteCurrent(order, 3, KeyBuffer(3));
  if (status != 0) return status;
  return DeleteStoredLines(order.Number);
}

int CHistOrderDB::GetHistOrder(COrder& out, const char* value, int keyNum, bool withLines) {
  uint8_t* key = KeyBuffer(keyNum);
  if (!key) return kStatusBadKeyNumber;
  CString v(value);
  if (keyNum == 0) {
    SetNumberKey(static_cast<int32_t>(numparse::ToLong(v)));
  } else if (keyNum == 3) {
    CString k = v.Left(14);
    while (k.GetLength() < 14) k += ' ';
    std::memcpy(key, k.c_str(), 14);
  } else {
    // Unlike key 3, a short value here is followed by zero bytes, not blanks.
    std::memset(key, 0, 16);
    CString k = v.Left(6);
    std::memcpy(key, k.c_str(), static_cast<size_t>(k.GetLength()));
  }
  int status = ReadRaw(recmgr::kGetEqual, keyNum);
  return status != 0 ? status : TakeHeader(out, withLines);
}

// Sets the position on key 5, so GetNextRecord with key 5 can continue from here.
int CHistOrderDB::GetFirstForStatus(COrder& out, char status, bool withLines) {
  KeyBuffer(5)[0] = static_cast<uint8_t>(status);
  int s = ReadRaw(recmgr::kGetEqual, 5);
  if (s != 0) return s;
  if (m_record[52] != static_cast<uint8_t>(status)) return kStatusKeyNotFound;
  return TakeHeader(out, withLines);
}

// Does not check that the next record still has the same key value; a caller walking one status or
// customer must compare it, as PurgeOpenOrders does.
int CHistOrderDB::GetNextRecord(COrder& out, int keyNum, bool withLines) {
  if (keyNum != 0 && keyNum != 3 && keyNum != 5) keyNum = 4;
  int status = ReadRaw(recmgr::kGetNext, keyNum);
  return status != 0 ? status : TakeHeader(out, withLines);
}

bool CHistOrderDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  if (!COrderDB::BeginImport(path, startOffset, fileVersion, recreate)) return false;
  if (recreate) {
    // Both files start empty, so that no line outlives its order.
    CHistOrderItemDB items;
    return RecreateFile(items, items.GetFileName()) == 0;
  }
  // The import goes on without the purge: a stale open order is only shown
  // longer, and the next import purges it.
  if (const int status = PurgeOpenOrders()) AddImportError(FormatMessage(Def().writeMessage, status));
  return true;
}

int CHistOrderDB::PurgeOpenOrders() {
  // One day is 24 * 60 * 60 = 86400 seconds.
  const qclock::Time cutoff = qclock::Now() - 24 * 60 * 60;
  // Taken before Close, so that the same file is opened again below.
  const CString name = IsOpen() && !GetOpenFileName().IsEmpty() ? GetOpenFileName() : CString(GetFileName());
  Close();
  std::unique_ptr<COrderItemDB> items = CreateItemTable();
  // A history without a file has nothing to purge.
  if (Open(name) != 0) return 0;
  // Without a line file the headers are still purged.
  const bool haveItems = items && items->Open() == 0;
  COrder order;
  int status = GetFirstForStatus(order, 'O', false);
  while (status == 0) {
    if (order.ShipDate < cutoff) {
      status = Delete();
      // The number comes from the copy in order, which is still there after the header's record is
      // deleted.
      if (status == 0 && haveItems) status = items->DeleteAllLines(order.Number);
      if (status != 0) return status;
    }
    status = GetNextRecord(order, 5, false);
    // Key 5 keeps equal letters together, so the first other status ends the walk. It leaves
    // status at 0, which the return below accepts along with end of file and no open order at all.
    if (status == 0 && order.Status != 'O') break;
  }
  return status == kStatusEndOfFile || status == kStatusKeyNotFound || status == 0 ? 0 : status;
}

int CHistOrderDB::ConfirmLocalOrder(const CString& orderKey) {
  // An order that is not (or no longer) on the laptop has nothing to confirm.
  COrderDB local;
  if (local.Open() != 0) return 0;
  COrder order;
  if (local.GetOrderByKey(order, orderKey, false) != 0) return 0;
  order.Status = 'C';
  // The totals passed are the ones just read, so only the status is meant to change.
  return local.UpdateOrder(order, order.TotalPieces, order.MerchandiseTotal, order.TaxTotal, order.CostTotal1,
                           order.CostTotal2, order.FifthTotal, false);
}

int CHistOrderDB::ImportRecord(char firstByte) {
  const int full = GetImportLineLength();
  std::vector<char> line(static_cast<size_t>(full) + 1, 0);
  int have = ReadImportLine(firstByte, line.data(), full);
  // Checked before anything is applied: a line cut short must not confirm
  // a local order either.
  if (have < full || line[static_cast<size_t>(full - 1)] != '\n') {
    ImportFormatError();
    return 0;
  }
  const char* p = line.data();
  const int version = ImportVersion();
  COrder order;
  if (!ApplyLineFields(Def().lineFields, p, order, version)) {
    ImportFormatError();
    return 0;
  }
  // Older lines carry a 12-character key at the start; two blanks bring it to the 14 of the newer
  // field.
  if (version < kOrderKeyVersion) order.OrderKey = CString(p, 12) + "  ";
  order.PONumber = HostOrderKey(CString(p + 18, 9));
  order.ShipToPhone = orderfmt::UnpackPhone(CString(p + 244, 10));
  order.FaxBackNumber = orderfmt::UnpackPhone(CString(p + 254, 10));
  ParseShortDate(CString(p + 287, 10), order.ShipDate);

  // Fourteen blanks mean the line names no local order. A failed confirmation is reported, but the
  // historical order is still stored.
  if (order.OrderKey != CString(' ', 14) && order.Status == 'U')
    if (const int status = ConfirmLocalOrder(order.OrderKey)) AddImportError(FormatMessage(Def().writeMessage, status));

  int status = ReplaceHistOrder(order);
  if (status == kStatusKeyNotFound) {
    // Zero makes InsertOrderRecord choose the next free number.
    order.Number = 0;
    status = InsertOrderRecord(order);
  }
  if (status != 0) AddImportError(FormatMessage(Def().writeMessage, status));
  return 0;
}
