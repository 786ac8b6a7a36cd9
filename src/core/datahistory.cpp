#include "datahistory.h"

#include <cstdint>
#include <cstring>
#include <utility>

bool SameBits(const TPatchData& A, const TPatchData& B) {
  // By memcpy: the page's compiler (Emscripten 3.1) has no std::bit_cast.
  auto same = [](double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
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
