#include "legacy_items.h"

#include "valuehelpers.h"

namespace {

using legacy::Codec;

// ---- ITEM.DB -----------------------------------------------------------------

// The releases of the item layouts, the index of their offsets below.
enum ItemRelease : size_t { k0208, k0308, k03094, k0400, kItemReleases };

// Every field of the older item records with its offset in 2.08, 3.08, 3.09
// before build 5 and 4.00 (-1: that release has no such field). Texts end
// at their width or a NUL; Y/N flags are true for 'Y' only.
const std::vector<legacy::FieldAcross<CItem0208, kItemReleases>>& ItemFields() {
  using I = CItem0208;
  // clang-format off
  static const std::vector<legacy::FieldAcross<CItem0208, kItemReleases>> list = {
      {{0, 0, 0, 0}, 12, Codec::TextUpper, &I::ItemNumber},
      {{12, 12, 12, 12}, 3, Codec::TextUpper, &I::MajorCategory},
      {{15, 15, 15, 15}, 5, Codec::TextUpper, &I::Category},
      {{20, 20, 20, 20}, 10, Codec::TextUpper, &I::Key20},
      {{32, 32, 32, 32}, 4, Codec::Float32, &I::QtyAvailable},
      {{36, 36, 36, 36}, 4, Codec::Float32, &I::Amount36},
      {{40, 40, 40, 40}, 1, Codec::FlagY, &I::Flag40},
      {{41, 41, 41, -1}, 9, Codec::TextUpper, &I::Code41},
      {{-1, -1, -1, 41}, 4, Codec::TextUpper, &I::Kosher},
      {{52, 52, 52, 48}, 4, Codec::Int32, &I::PalletHigh},
      {{56, 56, 56, 52}, 4, Codec::Int32, &I::PalletTie},
      {{60, 60, 60, 56}, 2, Codec::TextUpper, &I::BuyerCode},
      {{62, 62, 62, 58}, 15, Codec::Text, &I::Brand},
      {{80, 80, 80, 76}, 4, Codec::Int32, &I::Number76},
      {{84, 84, 84, 80}, 1, Codec::FlagY, &I::UseAlternateCost},
      {{85, 85, 85, 81}, 1, Codec::CharUpper, &I::Code81},
      {{88, 88, 88, 84}, 4, Codec::Float32, &I::QtyCommitted},
      {{92, 92, 92, 88}, 4, Codec::Int32, &I::QtyCustomerOwned},
      {{96, 96, 96, 92}, 4, Codec::Float32, &I::QtyDedicated},
      {{100, 100, -1, -1}, 30, Codec::Text, &I::Description},
      {{-1, -1, 100, 96}, 50, Codec::Text, &I::Description},
      {{130, 130, 150, 146}, 1, Codec::FlagY, &I::Flag146},
      {{132, 132, 152, 148}, 4, Codec::Float32, &I::QtyFCommitted},
      {{136, 136, 156, 152}, 3, Codec::TextUpper, &I::SizeUnit},
      {{139, 139, 159, 155}, 1, Codec::CharUpper, &I::Code155},
      {{140, -1, -1, -1}, 8, Codec::Text, &I::Notes},
      {{148, 140, 160, 156}, 4, Codec::Float32, &I::QtyOnHand},
      {{152, 144, 164, 160}, 4, Codec::Float32, &I::QtyOnOrder},
      {{156, 148, 168, 164}, 4, Codec::Float32, &I::Amount164},
      {{160, 152, 172, 168}, 3, Codec::TextUpper, &I::Text168},
      {{163, 155, 175, 171}, 1, Codec::FlagY, &I::Flag171},
      {{164, 156, 176, 172}, 1, Codec::FlagY, &I::RandomWeight},
      {{168, 160, 180, 176}, 4, Codec::Float32, &I::ServingSize},
      {{172, 164, 184, 180}, 3, Codec::TextUpper, &I::ServingUnit},
      {{176, 168, 188, 184}, 4, Codec::Int32, &I::ServingQuantity},
      {{180, 172, 192, 188}, 4, Codec::Int32, &I::ShelfLife},
      {{184, 176, 196, 192}, 4, Codec::Float32, &I::QtySCommitted},
      {{188, 180, 200, 196}, 1, Codec::FlagY, &I::SpecialOrder},
      {{189, 181, 201, 197}, 1, Codec::FlagY, &I::Stocked},
      {{190, 182, 202, 198}, 1, Codec::CharUpper, &I::StockStatus},
      {{191, 183, 203, 199}, 12, Codec::TextUpper, &I::Text199},
      {{203, 195, 215, 211}, 12, Codec::TextUpper, &I::Text211},
      {{215, 207, 227, 223}, 1, Codec::FlagY, &I::Flag223},
      {{216, 208, 228, 224}, 1, Codec::FlagY, &I::Flag224},
      {{217, 209, 229, 225}, 3, Codec::TextUpper, {&I::Units, 0}},
      {{220, 212, 232, 228}, 3, Codec::TextUpper, {&I::Units, 1}},
      {{223, 215, 235, 231}, 3, Codec::TextUpper, {&I::Units, 2}},
      {{226, 218, 238, 234}, 6, Codec::TextUpper, &I::VendorNumber},
      {{232, 224, 244, 240}, 15, Codec::TextUpper, &I::VendorItemNumber},
      {{247, 239, 259, 255}, 2, Codec::TextUpper, &I::ProductLine},
      {{252, 244, 264, 260}, 4, Codec::Float32, {&I::UnitValues, 0}},
      {{256, 248, 268, 264}, 4, Codec::Float32, {&I::UnitValues, 1}},
      {{260, 252, 272, 268}, 4, Codec::Float32, {&I::UnitValues, 2}},
      {{264, 256, 276, 272}, 4, Codec::Time32, &I::DueDate},
      {{268, 260, 280, 276}, 2, Codec::TextUpper, &I::TaxClass},
      {{-1, -1, 282, 278}, 50, Codec::Text, &I::Description2},
      {{-1, -1, 332, 328}, 15, Codec::Text, &I::ManufacturerNumber},
      // From 3.08 on the item text is the rest of the record: it ends at the
      // record's stored length (or a NUL) and holds at most the current
      // limit, so no byte behind a short record is ever read as text.
      {{-1, 262, 347, 343}, CItemDB::kMaxNotes, Codec::Tail, &I::Notes},
  };
  // clang-format on
  return list;
}

legacy::Layout<CItem0208> ItemLayout(ItemRelease release, int recordLength) {
  const bool variable = release != k0208;
  return {
      .fileName = "ITEM.DB",
      .displayName = "Item",
      .recordLength = recordLength,
      .variable = variable,
      // The fixed part, the longest text and its NUL.
      .maxRecordLength = variable ? recordLength + CItemDB::kMaxNotes + 1 : 0,
      .length = variable ? legacy::Length::FixedAndTail : legacy::Length::Exact,
      .keys = CItemDB::Def().keys,  // the same in every release
      .fields = legacy::Fields(ItemFields(), release),
      .readKey = 0,
  };
}

// What every item converter does: the members the layout filled copied,
// the item text without its trailing blanks, and what no older layout had
// empty. The code at 41 is not carried, nor is the character at 81, which
// becomes a blank.
void ConvertItem(const CItem0208& from, CItem& to) {
  to = static_cast<const CItem&>(from);
  TrimRightBlanks(to.Notes);
  to.Code81 = ' ';
  to.Text348.Empty();
  to.Number376 = 0;
  to.Amount344 = 0;
  to.Amount380 = 0;
}

// ---- ITEMUNIT.DB -------------------------------------------------------------

enum UnitRelease : size_t { k0301, k0308u, k0309u, k0400u, kUnitReleases };

// Every field of the older unit records with its offset in 3.01, 3.08, 3.09
// and 4.00 (-1: none). Y/N flags are true for 'Y' only; both characters are
// upper-cased.
const std::vector<legacy::FieldAcross<CItemUnit0301, kUnitReleases>>& UnitFields() {
  using U = CItemUnit0301;
  // clang-format off
  static const std::vector<legacy::FieldAcross<CItemUnit0301, kUnitReleases>> list = [] {
    std::vector<legacy::FieldAcross<CItemUnit0301, kUnitReleases>> l = {
        {{0, 0, 0, 0}, 12, Codec::TextUpper, &U::ItemNumber},
        {{12, 12, 12, 12}, 1, Codec::CharUpper, &U::UnitSuffix},
        {{13, 13, 13, 13}, 3, Codec::TextUpper, &U::UnitCode},
        {{16, 16, 16, 16}, 10, Codec::TextUpper, &U::Bin},
        {{28, 28, 28, 28}, 4, Codec::Float32, &U::AverageWeeklyMovement},
        {{32, 32, 32, 32}, 4, Codec::Float32, &U::Cube},
        {{36, 36, 36, 36}, 8, Codec::Text, &U::NextCostChangeDate},
        {{44, 44, 44, 44}, 4, Codec::Float32, &U::FutureCost},
        {{48, 48, 48, 48}, 8, Codec::Text, &U::Text48},
        {{56, 56, 56, 56}, 4, Codec::Int32, &U::MaximumQuantity},
        {{60, 60, 60, 60}, 4, Codec::Float32, &U::OfficeCost},
        {{64, 64, 64, 64}, 4, Codec::Float32, &U::MinimumMargin},
        {{68, 68, 68, 68}, 30, Codec::Text, &U::Description},
        {{98, 98, 98, 98}, 13, Codec::TextUpper, &U::PricingKey},
        {{111, 111, 111, 111}, 1, Codec::FlagY, &U::SellingUnit},
        {{112, 112, 112, 112}, 4, Codec::Float32, &U::UnitSize},
        {{116, 116, 116, 116}, 4, Codec::Float32, &U::SalesCost},
        {{120, 120, 120, 120}, 1, Codec::FlagY, &U::Flag120},
        {{124, 124, 124, 124}, 4, Codec::Float32, &U::Weight},
        {{128, -1, -1, -1}, 1, Codec::FlagY, {&U::Flags128, 0}},
        {{129, -1, -1, -1}, 1, Codec::FlagY, {&U::Flags128, 1}},
        {{130, -1, -1, -1}, 1, Codec::FlagY, {&U::Flags128, 2}},
        {{131, 131, 131, 131}, 1, Codec::FlagY, &U::Flag131},
        {{132, -1, -1, -1}, 4, Codec::Float32, &U::Amount132},
        {{216, 216, 216, 216}, 8, Codec::Text, &U::Text216},
        {{264, 264, 264, 264}, 4, Codec::Float32, &U::Amount264},
        {{268, 268, 268, 268}, 4, Codec::Float32, &U::ACost},
        {{272, 272, 272, 272}, 4, Codec::Float32, &U::InvoiceCost},
        {{276, 276, 276, 276}, 4, Codec::Float32, &U::Freight},
        {{-1, 280, 280, 280}, 4, Codec::Float32, &U::MinimumPrice},
        {{280, 284, 284, 284}, 1, Codec::CharUpper, &U::RoundingCode},
        {{284, 288, 288, 288}, 4, Codec::Float32, &U::AlternateCost},
        {{288, 292, 292, 292}, 4, Codec::Float32, &U::Amount292},
        {{-1, -1, 296, 296}, 4, Codec::Float32, &U::AverageSellingPrice},
        {{-1, -1, 300, 300}, 4, Codec::Float32, &U::SupplementalPrice1},
        {{-1, -1, 304, 304}, 4, Codec::Float32, &U::SupplementalPrice2},
        {{-1, -1, 308, 308}, 8, Codec::Text, &U::Text308},
        {{-1, -1, -1, 316}, 20, Codec::TextUpper, &U::Barcode},
    };
    for (int n = 0; n < 10; ++n) {
      const int text = 136 + 8 * n, level = 224 + 4 * n;
      l.push_back({{text, text, text, text}, 8, Codec::Text, {&U::Text136, static_cast<size_t>(n)}});
      l.push_back({{level, level, level, level}, 4, Codec::Float32, {&U::PriceLevels, static_cast<size_t>(n)}});
    }
    return l;
  }();
  // clang-format on
  return list;
}

legacy::Layout<CItemUnit0301> UnitLayout(UnitRelease release, const char* fileName, int recordLength) {
  return {
      .fileName = fileName,
      .displayName = "Item Unit",
      .recordLength = recordLength,
      .keys = CItemUnitDB::Def().keys,  // the same in every release
      .fields = legacy::Fields(UnitFields(), release),
      .readKey = 2,  // by item and unit code
  };
}

// What every unit converter does: the members the layout filled copied and
// what the current layout added empty.
void ConvertUnit(const CItemUnit0301& from, CItemUnit& to) {
  to = static_cast<const CItemUnit&>(from);
  to.Text336.Empty();
}

}  // namespace

const legacy::Layout<CItem0208>& CItem0208DB::Def() {
  static const legacy::Layout<CItem0208> def = ItemLayout(k0208, 272);
  return def;
}
const legacy::Layout<CItem0308>& CItem0308DB::Def() {
  static const legacy::Layout<CItem0308> def = ItemLayout(k0308, 263);
  return def;
}
const legacy::Layout<CItem03094>& CItem03094DB::Def() {
  static const legacy::Layout<CItem03094> def = ItemLayout(k03094, 347);
  return def;
}
const legacy::Layout<CItem0400>& CItem0400DB::Def() {
  static const legacy::Layout<CItem0400> def = ItemLayout(k0400, 343);
  return def;
}

void ConvertItem0208(const CItem0208& from, CItem& to) {
  ConvertItem(from, to);
  to.Kosher.Empty();
  to.Description2.Empty();
  to.ManufacturerNumber.Empty();
}
void ConvertItem0308(const CItem0308& from, CItem& to) { ConvertItem0208(from, to); }
void ConvertItem03094(const CItem03094& from, CItem& to) {
  ConvertItem(from, to);
  to.Kosher.Empty();
}
void ConvertItem0400(const CItem0400& from, CItem& to) { ConvertItem(from, to); }

const legacy::Layout<CItemUnit0301>& CItemUnit0301DB::Def() {
  static const legacy::Layout<CItemUnit0301> def = UnitLayout(k0301, "ItemUnit.DB", 292);
  return def;
}
const legacy::Layout<CItemUnit0308>& CItemUnit0308DB::Def() {
  static const legacy::Layout<CItemUnit0308> def = UnitLayout(k0308u, "ITEMUNIT.DB", 296);
  return def;
}
const legacy::Layout<CItemUnit03094>& CItemUnit03094DB::Def() {
  static const legacy::Layout<CItemUnit03094> def = UnitLayout(k0309u, "ITEMUNIT.DB", 316);
  return def;
}
const legacy::Layout<CItemUnit0400>& CItemUnit0400DB::Def() {
  static const legacy::Layout<CItemUnit0400> def = UnitLayout(k0400u, "ITEMUNIT.DB", 336);
  return def;
}

void ConvertItemUnit0301(const CItemUnit0301& from, CItemUnit& to) {
  ConvertItemUnit0308(from, to);
  to.MinimumPrice = 0;
}
void ConvertItemUnit0308(const CItemUnit0308& from, CItemUnit& to) {
  ConvertItemUnit03094(from, to);
  to.AverageSellingPrice = to.SupplementalPrice1 = to.SupplementalPrice2 = 0;
  to.Text308.Empty();
}
void ConvertItemUnit03094(const CItemUnit03094& from, CItemUnit& to) {
  ConvertUnit(from, to);
  to.Barcode.Empty();
}
void ConvertItemUnit0400(const CItemUnit0400& from, CItemUnit& to) { ConvertUnit(from, to); }
