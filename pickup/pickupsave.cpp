#include "pickupsave.h"

#include <algorithm>

#include "btrievedb.h"
#include "transaction.h"

namespace {

int WritePickupAndLines(CPickupDB& pickups, CPickup& pickup, int32_t pieceCount, PickupWriteStep& failed) {
  CTableTransaction transaction(pickups);
  failed = PickupWriteStep::Header;
  if (const int status = transaction.Status()) return status;
  const bool isNew = pickup.PickupKey.IsEmpty();
  pickup.TransmitState = 'Y';
  int status = isNew ? pickups.AddPickup(pickup, pieceCount, true) : pickups.UpdatePickup(pickup, pieceCount, true);
  if (status != 0) return status;
  failed = PickupWriteStep::Line;
  std::unique_ptr<CPickupItemDB> items = pickups.CreateItemTable();
  status = items ? items->Open() : kStatusNoLineTable;
  if (status != 0) return status;
  // Lines left under a free number by a release that wrote them one at a
  // time go before a new pickup takes it.
  if (isNew) status = items->DeleteAllLines(pickup.Number);
  // Numbered lines keep their numbers; new ones follow the highest, so no
  // probe per line is needed.
  int32_t next = 0;
  for (const auto& l : pickup.Items) next = std::max(next, l->LineNumber + 1);
  for (int pass = 0; pass < 2 && status == 0; ++pass)
    for (const auto& l : pickup.Items) {
      if ((l->LineNumber >= 0) != (pass == 0)) continue;
      CPickupItem copy(*l);
      copy.PickupNumber = pickup.Number;
      if (pass == 1) copy.LineNumber = next++;
      status = items->InsertRecord(copy);
      if (status != 0) break;
    }
  items->Close();
  if (status != 0) return status;
  failed = PickupWriteStep::Commit;
  status = transaction.Commit();
  if (status == 0) failed = PickupWriteStep::None;
  return status;
}

}  // namespace

int StorePickupLines(CPickupDB& pickups, CPickup& pickup, int32_t pieceCount, PickupWriteStep* step) {
  // What the pickup was: a failed save leaves it so, as the transaction
  // leaves the files.
  const int32_t number = pickup.Number, pieces = pickup.PieceCount;
  const CString key = pickup.PickupKey;
  const char state = pickup.TransmitState;
  PickupWriteStep failed = PickupWriteStep::None;
  const int status = WritePickupAndLines(pickups, pickup, pieceCount, failed);
  if (step) *step = failed;
  if (status != 0) {
    pickup.Number = number;
    pickup.PieceCount = pieces;
    pickup.PickupKey = key;
    pickup.TransmitState = state;
  }
  return status;
}
