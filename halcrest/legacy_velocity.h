// VELOCITY.DB, the customers' item history, as older releases wrote it, and
// its conversion into the current record. The four releases are one field
// list with an offset per release (legacy_velocity.cpp).
#pragma once
#include "legacytable.h"
#include "velocity.h"

// An old history line is read into the current line's members, each layout
// filling those it has: the older records hold no field the current one
// lacks.
using CVelocity0201 = CVelocity;
using CVelocity0208 = CVelocity;
using CVelocity0304 = CVelocity;
using CVelocity0401 = CVelocity;

// The readers of these releases answer 4, not 9, for a file without
// records.
template <class Derived>
class CLegacyVelocityTable : public CLegacyTable<CVelocity, Derived> {
 public:
  int GetFirstRecord(CVelocity& obj) {
    const int status = CLegacyTable<CVelocity, Derived>::GetFirstRecord(obj);
    return status == kStatusEndOfFile ? kStatusKeyNotFound : status;
  }
};

// 140 bytes, five keys: no date key yet.
class CVelocity0201DB : public CLegacyVelocityTable<CVelocity0201DB> {
 public:
  static const legacy::Layout<CVelocity0201>& Def();
};
// 144 bytes: the date key of key 5 at 29, what followed 4 bytes on.
class CVelocity0208DB : public CLegacyVelocityTable<CVelocity0208DB> {
 public:
  static const legacy::Layout<CVelocity0208>& Def();
};
// 148 bytes: a second date at 100.
class CVelocity0304DB : public CLegacyVelocityTable<CVelocity0304DB> {
 public:
  static const legacy::Layout<CVelocity0304>& Def();
};
// 156 bytes: two amounts at 80 and 84.
class CVelocity0401DB : public CLegacyVelocityTable<CVelocity0401DB> {
 public:
  static const legacy::Layout<CVelocity0401>& Def();
};

// Each copies what its layout has and gives the rest its empty values: the
// second date is 0 from 2.01 and the last purchase date from 2.08; the
// amounts at 80 and 84 are 0 before 4.01; the last quantity is 0. The
// current writer derives the date key from the last purchase date.
void ConvertVelocity0201(const CVelocity0201& from, CVelocity& to);
void ConvertVelocity0208(const CVelocity0208& from, CVelocity& to);
void ConvertVelocity0304(const CVelocity0304& from, CVelocity& to);
void ConvertVelocity0401(const CVelocity0401& from, CVelocity& to);
