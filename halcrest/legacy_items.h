// ITEM.DB and ITEMUNIT.DB as older releases wrote them, and their
// conversion into the current records. Each table's releases are one field
// list with an offset per release (legacy_items.cpp); the stored release
// and build choose the layout (the upgrade's steps).
#pragma once
#include "item.h"
#include "itemunit.h"
#include "legacytable.h"

// ---- ITEM.DB -----------------------------------------------------------------

// An old item is read into the current item's members, each layout filling
// those it has, beside the 9-character code at 41 that 4.00 replaced by the
// kosher code. The item text is Notes: an 8-character field in 2.08, the
// variable part of the record from 3.08 on.
class CItem0208 : public CItem {
 public:
  CString Code41;  // 9, upper case; not carried
};
// The later layouts' records have the same members.
using CItem0308 = CItem0208;
using CItem03094 = CItem0208;  // 3.09 before build 5
using CItem0400 = CItem0208;

// 272-byte records, the item text a field of 8 at 140.
class CItem0208DB : public CLegacyTable<CItem0208, CItem0208DB> {
 public:
  static const legacy::Layout<CItem0208>& Def();
};
// A fixed part of 263 bytes, the item text from 262 to the record's end.
class CItem0308DB : public CLegacyTable<CItem0308, CItem0308DB> {
 public:
  static const legacy::Layout<CItem0308>& Def();
};
// A fixed part of 347 bytes (the description widened to 50, a second
// description and the manufacturer added), the item text behind it.
class CItem03094DB : public CLegacyTable<CItem03094, CItem03094DB> {
 public:
  static const legacy::Layout<CItem03094>& Def();
};
// A fixed part of 343 bytes (the kosher code of 4 in place of the code of
// 9, what followed it 4 bytes earlier), the item text behind it.
class CItem0400DB : public CLegacyTable<CItem0400, CItem0400DB> {
 public:
  static const legacy::Layout<CItem0400>& Def();
};

// Each copies what its layout has, the item text without its trailing
// blanks, and gives the rest of the current item its empty values (the
// code at 81 a blank).
void ConvertItem0208(const CItem0208& from, CItem& to);
void ConvertItem0308(const CItem0308& from, CItem& to);
void ConvertItem03094(const CItem03094& from, CItem& to);
void ConvertItem0400(const CItem0400& from, CItem& to);

// ---- ITEMUNIT.DB -------------------------------------------------------------

// An old unit is read into the current unit's members, each layout filling
// those it has, beside what 3.01 alone stored.
class CItemUnit0301 : public CItemUnit {
 public:
  bool Flags128[3] = {false, false, false};  // 128 to 130; not carried
  float Amount132 = 0;                       // not carried
};
using CItemUnit0308 = CItemUnit0301;
using CItemUnit03094 = CItemUnit0301;  // every build of 3.09
using CItemUnit0400 = CItemUnit0301;

// 292 bytes: no minimum price; the character code and its pair at 280 to 291.
class CItemUnit0301DB : public CLegacyTable<CItemUnit0301, CItemUnit0301DB> {
 public:
  static const legacy::Layout<CItemUnit0301>& Def();
};
// 296 bytes: the minimum price at 280, what followed it 4 bytes on.
class CItemUnit0308DB : public CLegacyTable<CItemUnit0308, CItemUnit0308DB> {
 public:
  static const legacy::Layout<CItemUnit0308>& Def();
};
// 316 bytes: three numbers and a text of 8 added.
class CItemUnit03094DB : public CLegacyTable<CItemUnit03094, CItemUnit03094DB> {
 public:
  static const legacy::Layout<CItemUnit03094>& Def();
};
// 336 bytes: the bar code added.
class CItemUnit0400DB : public CLegacyTable<CItemUnit0400, CItemUnit0400DB> {
 public:
  static const legacy::Layout<CItemUnit0400>& Def();
};

void ConvertItemUnit0301(const CItemUnit0301& from, CItemUnit& to);
void ConvertItemUnit0308(const CItemUnit0308& from, CItemUnit& to);
void ConvertItemUnit03094(const CItemUnit03094& from, CItemUnit& to);
void ConvertItemUnit0400(const CItemUnit0400& from, CItemUnit& to);
