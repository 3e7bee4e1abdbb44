/*
 * Steps the stored cost mode through its cycle: the record found gets its successor, a missing one
 * is inserted as "ENCODE".
 */
#include "costdisplay.h"

#include "control.h"
#include "valuehelpers.h"

namespace framework {

CString NextEncodeStatus(const CString& current) {
  if (current == "ENCODE") return "OFF";
  if (current == "OFF") return "NORMAL";
  return "ENCODE";
}

int CycleCostDisplay() {
  CControlDB db;
  if (const int opened = db.Open(); opened != 0) return opened;
  CControl status;
  int written = 0;
  if (db.GetControl(status, kEncodeStatusKey) == 0) {
    status.Value = NextEncodeStatus(status.Value);
    written = db.UpdateRecord(status);
  } else {
    CControl added;
    added.Key = CControlDB::NormaliseKey(kEncodeStatusKey);
    added.Type = 'C';
    added.Value = "ENCODE";
    written = db.InsertRecord(added);
  }
  db.Close();
  // The reset follows the write, so a later read of the mode finds the new value.
  ResetCostCode();
  return written;
}

}  // namespace framework
