/*
 * Reads the item history of four older releases through one shared field list and converts it to
 * the current record. VelocityLayout picks a release's column of offsets from the list and pairs
 * it with the current file's keys; each Def() keeps the result for its table class. The old record
 * types are all aliases of CVelocity, which is why one list fits them and one converter can call
 * another.
 */
#include "legacy_velocity.h"

namespace {

using legacy::Codec;

// The values index the offset columns in VelocityFields, so their order must match the columns;
// kReleases is the number of columns.
enum Release : size_t { k0201, k0208, k0304, k0401, kReleases };

// Every field of the older history records with its offset in 2.01, 2.08,
// 3.04 and 4.01 (-1: none). Texts but the description are upper-cased;
// flags are true for 'Y' or 'y'. The date key at 29 is not read.
const std::vector<legacy::FieldAcross<CVelocity, kReleases>>& VelocityFields() {
  using V = CVelocity;
  // clang-format off
  static const std::vector<legacy::FieldAcross<CVelocity, kReleases>> list = [] {
    std::vector<legacy::FieldAcross<CVelocity, kReleases>> l = {
        {{0, 0, 0, 0}, 6, Codec::TextUpper, &V::CustomerNumber},
        {{6, 6, 6, 6}, 12, Codec::TextUpper, &V::ItemNumber},
        {{18, 18, 18, 18}, 3, Codec::TextUpper, &V::UnitCode},
        {{21, 21, 21, 21}, 5, Codec::TextUpper, &V::Category},
        {{26, 26, 26, 26}, 3, Codec::TextUpper, &V::MajorCategory},
        {{32, 36, 36, 36}, 4, Codec::Int32, &V::UnitIndex},
        {{36, 40, 40, 40}, 1, Codec::Char, &V::LineCode},
        {{37, 41, 41, 41}, 30, Codec::Text, &V::Description},
        {{68, 72, 72, 72}, 4, Codec::Float32, &V::Price},
        {{72, 76, 76, 76}, 4, Codec::Float32, &V::SalesmanCost},
        {{-1, -1, -1, 80}, 4, Codec::Float32, &V::OfficeCost},
        {{-1, -1, -1, 84}, 4, Codec::Float32, &V::InvoiceCost},
        {{76, 80, 80, 88}, 4, Codec::TextUpper, &V::PriceCode},
        {{80, 84, 84, 92}, 1, Codec::Flag, &V::PriceFlag},
        {{81, 85, 85, 93}, 9, Codec::TextUpper, &V::LastInvoice},
        {{92, 96, 96, 104}, 4, Codec::Time32, &V::PurchaseDate},
        {{-1, -1, 100, 108}, 4, Codec::Time32, &V::SecondDate},
        {{120, 124, 128, 136}, 4, Codec::Int32, &V::YtdQuantity},
        {{124, 128, 132, 140}, 4, Codec::Int32, &V::FurtherQuantity},
        {{128, 132, 136, 144}, 4, Codec::Float32, &V::LocalPrice},
        {{132, 136, 140, 148}, 4, Codec::TextUpper, &V::LocalPriceCode},
        {{136, 140, 144, 152}, 1, Codec::Flag, &V::Active},
    };
    // The six weekly quantities lie four bytes apart, each bound to its own array element. In 2.01
    // they run from 96 to 116 and end at 120, where the year-to-date quantity starts; in 4.01 they
    // run from 112 to 132 and end at 136.
    for (int n = 0; n < 6; ++n)
      l.push_back({{96 + 4 * n, 100 + 4 * n, 104 + 4 * n, 112 + 4 * n}, 4, Codec::Int32,
                   {&V::WeeklyQuantities, static_cast<size_t>(n)}});
    return l;
  }();
  // clang-format on
  return list;
}

legacy::Layout<CVelocity> VelocityLayout(Release release, const char* fileName, int recordLength) {
  // The keys are the current file's; 2.01 lacks the date key, key 5.
  std::vector<tbl::Key> keys = CVelocityDB::Def().keys;
  // Keeps keys 0 to 4. The vector is a copy, so the current table's own definition is not touched.
  if (release == k0201) keys.resize(5);
  return {
      .fileName = fileName,
      .displayName = "Item History",
      .recordLength = recordLength,
      .keys = std::move(keys),
      .fields = legacy::Fields(VelocityFields(), release),
      .readKey = 0,
  };
}

// The whole record is assigned first, then the last quantity is cleared, since the field list has
// no entry for it in these releases.
void CopyCommon(const CVelocity& from, CVelocity& to) {
  to = from;
  to.LastQuantity = 0;
}

}  // namespace

const legacy::Layout<CVelocity0201>& CVelocity0201DB::Def() {
  static const legacy::Layout<CVelocity0201> def = VelocityLayout(k0201, "VELOCITY.DB", 140);
  return def;
}
const legacy::Layout<CVelocity0208>& CVelocity0208DB::Def() {
  static const legacy::Layout<CVelocity0208> def = VelocityLayout(k0208, "VELOCITY.DB", 144);
  return def;
}
const legacy::Layout<CVelocity0304>& CVelocity0304DB::Def() {
  static const legacy::Layout<CVelocity0304> def = VelocityLayout(k0304, "VELOCITY.DB", 148);
  return def;
}
const legacy::Layout<CVelocity0401>& CVelocity0401DB::Def() {
  static const legacy::Layout<CVelocity0401> def = VelocityLayout(k0401, "Velocity.DB", 156);
  return def;
}

// Goes through the 3.04 conversion for the copy and the two zero costs. The second date must be
// set after that call, which overwrites the whole record.
void ConvertVelocity0201(const CVelocity0201& from, CVelocity& to) {
  ConvertVelocity0304(from, to);
  to.SecondDate = 0;
}
void ConvertVelocity0208(const CVelocity0208& from, CVelocity& to) {
  ConvertVelocity0304(from, to);
  // 2.08 stores no second date, so the purchase date read at 96 stands in for it.
  to.SecondDate = from.PurchaseDate;
}
// Keeps the second date, which 3.04 stores at 100, and clears only the two costs it lacks. The
// 2.01 and 2.08 conversions build on this one, so a change here reaches them as well.
void ConvertVelocity0304(const CVelocity0304& from, CVelocity& to) {
  CopyCommon(from, to);
  to.OfficeCost = 0;
  to.InvoiceCost = 0;
}
// 4.01 stores both costs and the second date, so they pass through unchanged.
void ConvertVelocity0401(const CVelocity0401& from, CVelocity& to) { CopyCommon(from, to); }
