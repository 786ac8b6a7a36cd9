/*
 * Moves whole data sets between two stacks: Done holds those to go back to, Undone those to go
 * forward to, and Current is swapped with the newest of either.
 */
#include "datahistory.h"

#include <bit>
#include <cstdint>
#include <utility>

bool SameBits(const TPatchData& A, const TPatchData& B) {
  auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D &a = DataPoint(A, n), &b = DataPoint(B, n);
    if (!same(a.x, b.x) || !same(a.y, b.y) || !same(a.z, b.z)) return false;
  }
  return same(A.Join, B.Join);
}

void TDataHistory::Changed(const TPatchData& Before, TChange Change) {
  Undone.clear();
  const bool join = Change == TChange::Join;
  // K going 1, 2, 3 in a row stores only the set with 1, so one Undo returns there.
  if (join && LastWasJoin) return;
  LastWasJoin = join;
  Done.push_back(Before);
  if (Done.size() > UndoDepth) Done.pop_front();
}

bool TDataHistory::Undo(TPatchData& Current) {
  // A K change after this must start a step of its own.
  LastWasJoin = false;
  if (Done.empty()) return false;
  Undone.push_back(std::exchange(Current, Done.back()));
  Done.pop_back();
  return true;
}

bool TDataHistory::Redo(TPatchData& Current) {
  LastWasJoin = false;
  if (Undone.empty()) return false;
  Done.push_back(std::exchange(Current, Undone.back()));
  Undone.pop_back();
  return true;
}
