/*
 * Reads recipe headers of release 4.03, a fixed part followed by notes of varying length, and
 * copies each into the current header. Def() supplies the layout that the table template reads by,
 * and ConvertMenuHdr0403 takes the record from there.
 */
#include "legacy_recipes.h"

#include "recmgr.h"

using legacy::Codec;
using tbl::Key;
using tbl::Segment;

const legacy::Layout<CMenuHdr0403>& CMenuHdr0403DB::Def() {
  using H = CMenuHdr0403;
  // The notes start at 108, right after the time at 104, so their first three bytes lie inside the
  // fixed part of 111. A full note of 4096 bytes ends at 4204, within the read buffer of 4208.
  static const legacy::Layout<H> def{
      .fileName = "MenuHdr.DB",
      .displayName = "Recipie Master Header",
      .recordLength = kFixedLength,
      .variable = true,
      .maxRecordLength = kReadBuffer,
      .length = legacy::Length::FixedAndTail,
      .keys = {Key{{Segment{1, 9, recmgr::kDuplicates | recmgr::kModifiable}}}, Key{{Segment{10, 14, 0}}}},
      .fields = {{0, 1, Codec::Char, &H::Type},
                 {1, 8, Codec::TextUpper, &H::CustomerNumber},
                 {9, 14, Codec::TextUpper, &H::RecipeKey},
                 {23, 14, Codec::TextUpper, &H::CategoryCode},
                 {37, 30, Codec::Text, &H::RecipeName},
                 {72, 8, Codec::Float64, &H::SellPrice},
                 {80, 8, Codec::Float64, &H::DesiredFoodCost},
                 {88, 8, Codec::Float64, &H::Reserved1},
                 {96, 8, Codec::Float64, &H::Reserved2},
                 {104, 4, Codec::Time32, &H::LastChange},
                 {kNoteOffset, CMenuHdrDB::kMaxNote, Codec::Tail, &H::Notes}},
  };
  return def;
}

// The two header classes are unrelated, so a member added to the old one needs a line here and an
// entry in the field list above.
void ConvertMenuHdr0403(const CMenuHdr0403& from, CMenuHdr& to) {
  to.RecipeKey = from.RecipeKey;
  to.RecipeName = from.RecipeName;
  to.CustomerNumber = from.CustomerNumber;
  to.CategoryCode = from.CategoryCode;
  to.Notes = from.Notes;
  to.RecipeId = "";
  to.Type = from.Type;
  to.SellPrice = from.SellPrice;
  to.DesiredFoodCost = from.DesiredFoodCost;
  to.Reserved1 = from.Reserved1;
  to.Reserved2 = from.Reserved2;
  to.LastChange = from.LastChange;
}
