// The undo history of the data set: every whole change a user made to the
// points or to K (a drag, a key move, K changed, a data set applied, loaded
// or read from a watched file), to be undone and redone in turn.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "patchdata.h"

// How many changes can be undone at most; older ones are forgotten.
constexpr std::size_t UndoDepth = 1000;

// Whether two data sets are the same bit for bit (0 and -0 differ).
bool SameBits(const TPatchData& A, const TPatchData& B);

class TDataHistory {
public:
  enum class TChange { Points, Join, DataSet };

  // A change of kind Change took the data set from Before. The changes that
  // were undone can no longer be redone. A K change right after another K
  // change adds no step: a slider pulled along is one change.
  void Changed(const TPatchData& Before, TChange Change);
  // Puts into Current the data set from before the last change, keeping
  // Current for Redo; false, changing nothing, when there is none. Redo
  // goes the other way.
  bool Undo(TPatchData& Current);
  bool Redo(TPatchData& Current);
  bool CanUndo() const { return !Done.empty(); }
  bool CanRedo() const { return !Undone.empty(); }

private:
  std::deque<TPatchData> Done;
  std::vector<TPatchData> Undone;
  // The kind of the last change recorded, while nothing was undone since.
  bool LastWasJoin = false;
};
