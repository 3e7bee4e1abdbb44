#include "pickupsave.h"

#include <algorithm>
#include <map>

#include "btrievedb.h"
#include "transaction.h"

namespace {

// Whether the stored line holds what the pickup's line would store.
bool SameStoredLine(const CPickupItem& stored, const CPickupItem& line) {
  CPickupItem cut(line);
  cut.Description = cut.Description.Left(30);
  cut.Comment = cut.Comment.Left(40);
  return stored.ItemKey == cut.ItemKey && stored.InvoiceNumber == cut.InvoiceNumber &&
         stored.Description == cut.Description && stored.Category == cut.Category &&
         stored.ReasonCode == cut.ReasonCode && stored.Comment == cut.Comment &&
         stored.SourceIndex == cut.SourceIndex && stored.Quantity == cut.Quantity && stored.Amount == cut.Amount &&
         stored.LineValue == cut.LineValue;
}

int WritePickupAndLines(CPickupDB& pickups, CPickup& pickup, int32_t pieceCount, PickupWriteStep& failed) {
  CTableTransaction transaction(pickups);
  failed = PickupWriteStep::Header;
  if (const int status = transaction.Status()) return status;
  const bool isNew = pickup.PickupKey.IsEmpty();
  pickup.TransmitState = 'Y';
  int status = isNew ? pickups.AddPickup(pickup, pieceCount, true) : pickups.UpdatePickup(pickup, pieceCount, false);
  if (status != 0) return status;
  failed = PickupWriteStep::Line;
  std::unique_ptr<CPickupItemDB> items = pickups.CreateItemTable();
  status = items ? items->Open() : kStatusNoLineTable;
  if (status != 0) return status;
  // Lines left under a free number by a release that wrote them one at a
  // time go before a new pickup takes it; a pickup saved again keeps the
  // stored lines that did not change and writes only what did.
  std::map<int32_t, CPickupItem> stored;
  if (isNew)
    status = items->DeleteAllLines(pickup.Number);
  else
    status = items->ReadLinesOf(pickup.Number, [&stored](const CPickupItem& l) {
      stored.emplace(l.LineNumber, l);
      return 0;
    });
  // Numbered lines keep their numbers; new ones follow the highest, so no
  // probe per line is needed.
  int32_t next = 0;
  for (const auto& l : pickup.Items) next = std::max(next, l->LineNumber + 1);
  for (const auto& [number, line] : stored) next = std::max(next, number + 1);
  for (const auto& l : pickup.Items) {
    if (status != 0) break;
    CPickupItem copy(*l);
    copy.PickupNumber = pickup.Number;
    const auto kept = copy.LineNumber >= 0 ? stored.find(copy.LineNumber) : stored.end();
    if (kept != stored.end()) {
      if (!SameStoredLine(kept->second, copy)) status = items->UpdateRecord(copy);
      stored.erase(kept);
      continue;
    }
    if (copy.LineNumber < 0) copy.LineNumber = next++;
    status = items->InsertRecord(copy);
  }
  // What is stored and no longer on the pickup goes.
  for (const auto& [number, line] : stored) {
    if (status != 0) break;
    status = items->DeleteRecordByObjectKey(line);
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
