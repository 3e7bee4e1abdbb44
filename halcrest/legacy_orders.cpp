#include "legacy_orders.h"

#include <cctype>

namespace {

using legacy::Codec;
using legacy::FieldAcross;
using recmgr::kDuplicates;
using recmgr::kInteger;
using recmgr::kModifiable;
using tbl::Key;
using tbl::Segment;

constexpr int kNone = -1;  // the release has no such field
constexpr uint16_t kDupMod = kDuplicates | kModifiable;

// ---- order lines ----------------------------------------------------------------

enum LineRelease : size_t { kLines0202, kLines0304 };

// Every field lies where the current record has it; the 2.02 record ends
// at 168, before the current price and its code. Texts end at their width
// or a NUL, the Y/N bytes are true for 'Y' only.
template <class R>
std::vector<FieldAcross<R, 2>> LineFields() {
  return {
      {{0, 0}, 4, Codec::Int32, &R::OrderNumber},
      {{4, 4}, 4, Codec::Int32, &R::LineNumber},
      {{8, 8}, 15, Codec::TextUpper, &R::ItemKey},
      {{23, 23}, 30, Codec::Text, &R::Description},
      {{53, 53}, 3, Codec::TextUpper, &R::Category},
      {{56, 56}, 4, Codec::Int32, &R::SourceIndex},
      {{60, 60}, 4, Codec::Int32, &R::Quantity},
      {{64, 64}, 4, Codec::Int32, &R::SecondQuantity},
      {{68, 68}, 4, Codec::Int32, &R::ThirdQuantity},
      {{72, 72}, 4, Codec::Float32, &R::ManualPrice},
      {{76, 76}, 4, Codec::Float32, &R::Cost},
      {{80, 80}, 4, Codec::Float32, &R::ThirdValue},
      {{84, 84}, 4, Codec::Float32, &R::SecondValue},
      {{88, 88}, 4, Codec::TextUpper, &R::ManualPriceCode},
      {{92, 92}, 60, Codec::Text, &R::Comment},
      {{152, 152}, 4, Codec::Int32, &R::CommentKind},
      {{156, 156}, 1, Codec::FlagY, &R::ThirdFlag},
      {{157, 157}, 1, Codec::CharUpper, &R::TaxFlag},
      {{158, 158}, 1, Codec::FlagY, &R::LineFlag},
      {{159, 159}, 1, Codec::FlagY, &R::HostFlag},
      {{160, 160}, 2, Codec::TextUpper, &R::ReasonCode},
      {{164, 164}, 4, Codec::Int32, &R::FourthNumber},
      {{kNone, 168}, 4, Codec::Float32, &R::CurrentPrice},
      {{kNone, 172}, 4, Codec::TextUpper, &R::CurrentPriceCode},
  };
}

// Both releases' files: key 0 order and line number (unique, modifiable),
// key 1 order and item key, key 2 order and item number (duplicates).
const std::vector<Key> kLineKeys = {
    Key{{Segment{1, 4, kModifiable, kInteger}, Segment{5, 4, kModifiable, kInteger}}},
    Key{{Segment{1, 4, kDuplicates, kInteger}, Segment{9, 15, kDuplicates}}},
    Key{{Segment{1, 4, kDuplicates, kInteger}, Segment{9, 12, kDuplicates}}},
};

template <class R>
legacy::Layout<R> LineLayout(const tbl::TableDef<COrderItem>& current, LineRelease release) {
  return {
      .fileName = current.fileName,
      .displayName = current.displayName,
      .recordLength = release == kLines0202 ? 168 : 176,
      .keys = kLineKeys,
      .fields = legacy::Fields(LineFields<R>(), release),
      .readKey = 0,
      .start = legacy::Start::First,
  };
}

// ---- order headers --------------------------------------------------------------

enum HeaderRelease : size_t { k0301, k0304, k0306, k0308, k0401 };

// The address lines are an array member of the current header.
template <class R>
tbl::Ref<R> AddressLine(size_t line) {
  return {static_cast<CString(R::*)[3]>(&COrder::ShipToAddress), line};
}

// Where each release holds each field. The 3.06 to 4.01 records are the
// current record up to 392 bytes; 3.01 and 3.04 put the status, the flag
// and the ship date behind the instructions and have a 9-character
// reference; 3.01 has the 12-character order stamp in place of both keys.
template <class R>
std::vector<FieldAcross<R, 5>> HeaderFields() {
  //        3.01   3.04   3.06   3.08   4.01
  return {
      {{0, 0, 0, 0, 0}, 4, Codec::Int32, &R::Number},
      {{4, kNone, kNone, kNone, kNone}, 12, Codec::TextUpper, &R::OrderKey},  // the order stamp
      {{kNone, 4, 4, 4, 4}, 14, Codec::TextUpper, &R::OrderKey},
      {{kNone, 18, 18, 18, 18}, 14, Codec::TextUpper, &R::DateKey},
      {{16, 32, 32, 32, 32}, 6, Codec::TextUpper, &R::CustomerNumber},
      {{22, 38, kNone, kNone, kNone}, 9, Codec::Text, &R::PONumber},
      {{kNone, kNone, 38, 38, 38}, 14, Codec::Text, &R::PONumber},
      {{104, 120, 52, 52, 52}, 1, Codec::Char, &R::Status},
      {{31, 47, 53, 53, 53}, 42, Codec::Text, &R::ShipInstructions},
      {{73, 89, 95, 95, 95}, 25, Codec::Text, &R::ARInstructions},
      {{100, 116, 120, 120, 120}, 4, Codec::Time32, &R::ShipDate},
      {{105, 121, 124, 124, 124}, 1, Codec::FlagY, &R::Flag},
      {{108, 124, 128, 128, 128}, 4, Codec::Int32, &R::TotalPieces},
      {{112, 128, 136, 136, 136}, 8, Codec::Float64, &R::FifthTotal},
      {{120, 136, 144, 144, 144}, 8, Codec::Float64, &R::MerchandiseTotal},
      {{128, 144, 152, 152, 152}, 8, Codec::Float64, &R::TaxTotal},
      {{136, 152, 160, 160, 160}, 8, Codec::Float64, &R::CostTotal1},
      {{144, 160, 168, 168, 168}, 8, Codec::Float64, &R::CostTotal2},
      {{152, 168, 176, 176, 176}, 25, Codec::Text, &R::CustomerName},
      {{177, 193, 201, 201, 201}, 25, Codec::Text, &R::ShipToName},
      {{202, 218, 226, 226, 226}, 25, Codec::Text, AddressLine<R>(0)},
      {{227, 243, 251, 251, 251}, 25, Codec::Text, AddressLine<R>(1)},
      {{252, 268, 276, 276, 276}, 25, Codec::Text, AddressLine<R>(2)},
      {{277, 293, 301, 301, 301}, 15, Codec::Text, &R::ShipToCity},
      {{292, 308, 316, 316, 316}, 2, Codec::Text, &R::ShipToState},
      {{294, 310, 318, 318, 318}, 9, Codec::Zip, &R::ShipToZip},
      {{303, 319, 327, 327, 327}, 15, Codec::Text, &R::ShipToAttention},
      {{318, 334, 342, 342, 342}, 6, Codec::Text, &R::ShipToTaxJurisdiction},
      {{324, 340, 348, 348, 348}, 10, Codec::Phone, &R::ShipToPhone},
      {{334, 350, 358, 358, 358}, 10, Codec::Phone, &R::ShipToFax},
      {{344, 360, 368, 368, 368}, 2, Codec::Text, &R::ShipToCode},
      {{346, 362, 370, 370, 370}, 20, Codec::Text, &R::FaxBackNumber},
      {{kNone, kNone, kNone, 390, 390}, 1, Codec::Char, &R::ShipViaCode},
      {{kNone, kNone, kNone, kNone, 391}, 1, Codec::Char, &R::CashFlag},
  };
}

int HeaderLength(HeaderRelease release) {
  switch (release) {
    case k0301: return 368;
    case k0304: return 384;
    case k0306:
    case k0308:
    case k0401: break;
  }
  return 392;
}

// Key 0, the order number, is unique and not modifiable in every release.
const Key kNumberKey{{Segment{1, 4, 0, kInteger}}};

// The files' own keys. ORDER.DB: 3.01 the order stamp, unique; from 3.04
// the order key and the date key, unique, as now. HORDER.DB: 3.01 the
// reference and the customer; 3.04 the order key, the date key, the
// reference (9) and the customer; from 3.06 the current six keys.
std::vector<Key> OrderKeys(HeaderRelease release) {
  if (release == k0301) return {kNumberKey, Key{{Segment{5, 12, 0}}}};
  return {kNumberKey, Key{{Segment{5, 14, 0}}}, Key{{Segment{19, 14, 0}}}};
}
std::vector<Key> HistOrderKeys(HeaderRelease release) {
  switch (release) {
    case k0301: return {kNumberKey, Key{{Segment{23, 9, kDupMod}}}, Key{{Segment{17, 6, kDupMod}}}};
    case k0304:
      return {kNumberKey, Key{{Segment{5, 14, kDupMod}}}, Key{{Segment{19, 14, kDupMod}}},
              Key{{Segment{39, 9, kDupMod}}}, Key{{Segment{33, 6, kDupMod}}}};
    case k0306:
    case k0308:
    case k0401: break;
  }
  return CHistOrderDB::Def().keys;
}

template <class R>
legacy::Layout<R> HeaderLayout(const tbl::TableDef<COrder>& current, std::vector<Key> keys,
                               HeaderRelease release) {
  return {
      .fileName = current.fileName,
      .displayName = current.displayName,
      .recordLength = HeaderLength(release),
      .keys = std::move(keys),
      .fields = legacy::Fields(HeaderFields<R>(), release),
      .readKey = 0,
      .start = legacy::Start::ZeroKey,
  };
}

template <class R>
legacy::Layout<R> OrderLayout(HeaderRelease release) {
  return HeaderLayout<R>(COrderDB::Def(), OrderKeys(release), release);
}
template <class R>
legacy::Layout<R> HistOrderLayout(HeaderRelease release) {
  return HeaderLayout<R>(CHistOrderDB::Def(), HistOrderKeys(release), release);
}

// The date key of a 3.01 order stamp (MMDDYYhhmmss): the year in four
// digits, then month and day, then hour, minute and second.
CString DateKeyOfStamp(const CString& stamp) {
  CString rest = stamp;
  if (rest.TrimLeft().IsEmpty()) return CString(' ', 14);
  int yy = 0;
  for (int i = 4; i < 6 && i < stamp.GetLength() && std::isdigit(static_cast<unsigned char>(stamp[i])); ++i)
    yy = yy * 10 + (stamp[i] - '0');
  const int year = yy > 50 ? 1900 + yy : 2000 + yy;
  return CString::Formatted("%04d", year) + stamp.Left(4) + stamp.Mid(6, 6);
}

// The header fields every old record carries, the changed flag with them;
// the extra text, which none of them has, empty.
void CopyHeader(const COrder& old, COrder& order) {
  order.CopyFrom(old);
  order.ConfirmationReference.Empty();
}

// From 3.02 on: both keys take the old date key (the old order key is not
// carried over).
void CopyWithDateKeys(const COrder& old, COrder& order, char shipVia, char cashFlag) {
  CopyHeader(old, order);
  order.OrderKey = old.DateKey;
  order.ShipViaCode = shipVia;
  order.CashFlag = cashFlag;
}

}  // namespace

// ---- the layouts ----------------------------------------------------------------

const legacy::Layout<COrderItem0202>& COrderItem0202DB::Def() {
  static const auto def = LineLayout<COrderItem0202>(COrderItemDB::Def(), kLines0202);
  return def;
}
const legacy::Layout<COrderItem0202>& CHistOrderItem0202DB::Def() {
  static const auto def = LineLayout<COrderItem0202>(CHistOrderItemDB::Def(), kLines0202);
  return def;
}
const legacy::Layout<COrderItem0304>& COrderItem0304DB::Def() {
  static const auto def = LineLayout<COrderItem0304>(COrderItemDB::Def(), kLines0304);
  return def;
}
const legacy::Layout<COrderItem0304>& CHistOrderItem0304DB::Def() {
  static const auto def = LineLayout<COrderItem0304>(CHistOrderItemDB::Def(), kLines0304);
  return def;
}

const legacy::Layout<COrder0301>& COrder0301DB::Def() {
  static const auto def = OrderLayout<COrder0301>(k0301);
  return def;
}
const legacy::Layout<COrder0301>& CHistOrder0301DB::Def() {
  static const auto def = HistOrderLayout<COrder0301>(k0301);
  return def;
}
const legacy::Layout<COrder0304>& COrder0304DB::Def() {
  static const auto def = OrderLayout<COrder0304>(k0304);
  return def;
}
const legacy::Layout<COrder0304>& CHistOrder0304DB::Def() {
  static const auto def = HistOrderLayout<COrder0304>(k0304);
  return def;
}
const legacy::Layout<COrder0306>& COrder0306DB::Def() {
  static const auto def = OrderLayout<COrder0306>(k0306);
  return def;
}
const legacy::Layout<COrder0306>& CHistOrder0306DB::Def() {
  static const auto def = HistOrderLayout<COrder0306>(k0306);
  return def;
}
const legacy::Layout<COrder0308>& COrder0308DB::Def() {
  static const auto def = OrderLayout<COrder0308>(k0308);
  return def;
}
const legacy::Layout<COrder0308>& CHistOrder0308DB::Def() {
  static const auto def = HistOrderLayout<COrder0308>(k0308);
  return def;
}
const legacy::Layout<COrder0401>& COrder0401DB::Def() {
  static const auto def = OrderLayout<COrder0401>(k0401);
  return def;
}
const legacy::Layout<COrder0401>& CHistOrder0401DB::Def() {
  static const auto def = HistOrderLayout<COrder0401>(k0401);
  return def;
}

// ---- the converters -------------------------------------------------------------

void ConvertOrderItem0202(const COrderItem0202& old, COrderItem& line) {
  line.CopyFrom(old);  // upper-cases the item key
  line.CurrentPrice = old.ManualPrice;
  line.CurrentPriceCode = old.ManualPriceCode;
}

void ConvertOrderItem0304(const COrderItem0304& old, COrderItem& line) { line = old; }

void ConvertOrder0301(const COrder0301& old, COrder& order) {
  CopyHeader(old, order);  // the order key is the stamp
  order.DateKey = DateKeyOfStamp(old.OrderKey);
  order.ShipViaCode = 'T';
  order.CashFlag = ' ';
}

void ConvertOrder0304(const COrder0304& old, COrder& order) { CopyWithDateKeys(old, order, 'T', ' '); }
void ConvertOrder0306(const COrder0306& old, COrder& order) { CopyWithDateKeys(old, order, 'T', ' '); }
void ConvertOrder0308(const COrder0308& old, COrder& order) { CopyWithDateKeys(old, order, old.ShipViaCode, ' '); }
void ConvertOrder0401(const COrder0401& old, COrder& order) {
  CopyWithDateKeys(old, order, old.ShipViaCode, old.CashFlag);
}
