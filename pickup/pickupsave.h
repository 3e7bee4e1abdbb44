// Writing a pickup to PICKUP.DB and PCKITEM.DB in one record-manager
// transaction, header first, atomic across the two files: the stored pickup
// is as it was or as saved, also when the program is killed half way, so
// the host session never sends a pickup with part of its lines and the
// saved-pickup list's piece-count check never finds a save of ours short.
#pragma once

#include "pickups.h"

// Which write failed, for the message the user sees.
enum class PickupWriteStep { None, Header, Line, Commit };

// Stores the header as to be transmitted ('Y', with the piece count; a new
// number and key when the pickup has no key, else a rewrite) and then its
// lines, so that the stored lines are exactly the pickup's: a line with a
// line number keeps it (rewritten only when it changed), the others are
// numbered after the highest, and stored lines no longer on the pickup go. On failure
// everything is rolled back and the pickup's number, key, piece count and
// state are those it had before; the status is the answer and step says
// which write failed.
int StorePickupLines(CPickupDB& pickups, CPickup& pickup, int32_t pieceCount, PickupWriteStep* step = nullptr);
