#include "datahistory.h"

#include <cstring>
#include <utility>

bool SameBits(const TPatchData& A, const TPatchData& B) {
  // Doubles only: no padding between them.
  static_assert(sizeof(TPatchData) == (DataPointCount * 3 + 1) * sizeof(double));
  return std::memcmp(&A, &B, sizeof(TPatchData)) == 0;
}

void TDataHistory::Changed(const TPatchData& Before, TChange Change) {
  Undone.clear();
  const bool join = Change == TChange::Join;
  if (join && LastWasJoin) return;
  LastWasJoin = join;
  Done.push_back(Before);
  if (Done.size() > UndoDepth) Done.pop_front();
}

bool TDataHistory::Undo(TPatchData& Current) {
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
