/*
 * Builds plain records in memory for callers to adjust and store; only the control parameter is
 * written to its table here.
 */
#include "records.h"

#include <cstdio>
#include <cstdlib>

namespace testdata {

void Must(int status) {
  if (status == 0) return;
  std::fprintf(stderr, "sample data not written (status %d)\n", status);
  std::exit(1);
}

// Cutting comes before padding, so the result has exactly `width` characters: "CAS" at 5 gains two
// blanks, at 2 becomes "CA".
CString Code(const char* text, int width) {
  CString s = CString(text).Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

void PutControl(const char* key, char type, bool flag, int integer, double real, const char* text) {
  CControl c;
  c.Key = key;
  c.Type = type;
  c.Flag = flag;
  c.Integer = integer;
  c.Real = real;
  c.Value = text ? text : "";
  // A failed write is recorded as a fatal test failure, but that only leaves Put; the caller
  // carries on.
  Put<CControlDB>(c);
}

CCustomer Customer(const char* number, const char* name) {
  CCustomer c;
  c.CustomerNumber = number;
  c.Name = name ? CString(name) : CString("Customer ") + number;
  return c;
}

CItem Item(const char* number, const char* description, std::initializer_list<const char*> units) {
  CItem item;
  item.ItemNumber = number;
  item.Description = description ? CString(description) : CString("Item ") + number;
  int slot = 0;
  // Units after the third are dropped without a message.
  for (const char* u : units)
    if (slot < 3) item.Units[slot++] = u;
  return item;
}

// Both codes go in as given, unpadded; a caller needing full width passes them through Code first.
CItemUnit Unit(const char* item, const char* unit) {
  CItemUnit u;
  u.ItemNumber = item;
  u.UnitCode = unit;
  return u;
}

COrder Order(const char* customer, char status) {
  COrder o;
  o.CustomerNumber = customer;
  o.Status = status;
  return o;
}

COrderItem OrderLine(const char* item, const char* unit, int quantity, const char* description, const char* category) {
  return COrderItem(ItemKey(item, unit), 0, description, category, -1, false, quantity);
}

}  // namespace testdata
