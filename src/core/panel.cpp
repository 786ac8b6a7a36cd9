/*
 * Keeps the state behind the panel: the field texts, the patch data with its undo history, the
 * built model, and the turn or point move in progress. User actions return a TPanelOutcome that
 * tells the face what changed. Texts are stored through Write, and a changed angle goes on to
 * ChangeView; data sets go through Change, point moves through DrawMoved, and the drawing itself
 * through DrawModel. Start sets GridsBuilt, which turning and point grabbing wait for. Exit sets
 * HasEnded, and the actions that test it then do nothing.
 */
#include "panel.h"

#include <cmath>
#include <functional>
#include <utility>

#include "patch.h"
#include "viewlink.h"
#include "worldwindow.h"

namespace {

// Indexed by the numeric value of TPanelField, as Texts_ is, so the order here must follow the
// enumeration.
constexpr const char* ControlNames[PanelFieldCount] = {"EditX1", "EditX2", "EditY1",
                                                       "EditY2", "SpinEditAlfa", "SpinEditBeta"};

// Runs a handler; a fault ends it where it strikes and is noted for the
// face to report.
template <typename Handler>
void Run(TPanelOutcome& Outcome, Handler handler) {
  // Only FloatFault is caught. What the handler changed before the throw stays changed, so a
  // caller that needs the old state back restores it after looking at Outcome.Faults.
  try {
    handler();
  } catch (const FloatFault& Fault) {
    Outcome.Faults.push_back(Fault.Kind);
    Outcome.EndGesture = true;
  }
}

}  // namespace

const char* ControlNameOf(TPanelField Field) { return ControlNames[static_cast<int>(Field)]; }

TPanel::TPanel(TView3D& View)
    : View(View),
      ClientWidth(ViewWindowShown.ClientWidth),
      ClientHeight(ViewWindowShown.ClientHeight) {
  for (int field = 0; field < PanelFieldCount; ++field)
    Texts_[field] = PanelControl(ControlNames[field]).Text;
}

const std::string& TPanel::Text(TPanelField Field) const {
  return Texts_[static_cast<int>(Field)];
}

TPanelTexts TPanel::Texts() const {
  using enum TPanelField;
  return {Text(X1), Text(X2), Text(Y1), Text(Y2), Text(Alfa), Text(Beta)};
}

void TPanel::ViewWindowSized(int W, int H) {
  ClientWidth = W;
  ClientHeight = H;
}

TPanelOutcome TPanel::Start() {
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  // "Start" ends a point's move, which stays a change to undo.
  if (Grab) Release();
  outcome.PictureChanged = true;
  // Recorded before the load, so that it holds even when the load faults.
  ShownTexts = Texts();
  Run(outcome, [&] {
    LoadPatches(Texts(), View, Model_, Patches);
    // Reached only when the load did not throw. A fault in DrawModel leaves the grids marked as
    // built, and a failed load does not clear the mark of an earlier one.
    GridsBuilt = true;
    DrawModel();
  });
  return outcome;
}

TPanelOutcome TPanel::Start(const std::optional<TPatchData>& Read) {
  if (HasEnded || !Read) return Start();
  if (Grab) Release();
  Change(*Read, TDataHistory::TChange::DataSet);
  return Start();
}

TPanelOutcome TPanel::UseData(const TPatchData& Data) {
  if (HasEnded) return {};
  // A data set that comes while a point is held ends the move, which stays
  // a change to undo.
  if (Grab) Release();
  Change(Data, TDataHistory::TChange::DataSet);
  // Before the first successful load the data is only stored; the next Start draws it.
  TPanelOutcome outcome = GridsBuilt ? Start() : TPanelOutcome{};
  outcome.DataChanged = true;
  return outcome;
}

void TPanel::Change(const TPatchData& Data, TDataHistory::TChange Kind) {
  if (SameBits(Data, Patches)) return;
  // The history needs the data as it was, so this comes before the assignment.
  History.Changed(Patches, Kind);
  Patches = Data;
}

TPanelOutcome TPanel::OpenView(const TGivenTexts& Given) {
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  // A given Y2 is passed over, because FitTopBound works it out from the other three bounds and
  // the client size.
  for (int field = 0; field < PanelFieldCount; ++field)
    if (static_cast<TPanelField>(field) != TPanelField::Y2 && Given[field])
      Write(static_cast<TPanelField>(field), *Given[field], outcome);
  try {
    FitTopBound(outcome);
  } catch (const FloatFault&) {
    // The fitted bound is shown quietly: the same fault is "Start"'s to report.
  }
  // Start returns an outcome of its own, so it is merged in: ChangedTexts is or-ed to keep the
  // bits of the texts written above.
  TPanelOutcome started = Start();
  outcome.ChangedTexts |= started.ChangedTexts;
  outcome.PictureChanged = started.PictureChanged;
  outcome.Faults = std::move(started.Faults);
  outcome.EndGesture = started.EndGesture;
  return outcome;
}

TPanelOutcome TPanel::OpenLink(std::string_view Link, std::string& Why) {
  Why.clear();
  if (HasEnded) return {};
  // Read before anything is touched, so a link that cannot be read leaves a held point and the
  // data alone.
  const std::optional<TViewLink> link = ReadViewLink(Link, Why);
  if (!link || link->Empty()) return {};
  // A link opened while a point is held ends the move first: the move is a
  // change of its own, undone after the link's.
  if (Grab) Release();
  if (link->Data) Change(*link->Data, TDataHistory::TChange::DataSet);
  TPanelOutcome outcome = OpenView(link->Texts);
  outcome.DataChanged = link->Data.has_value();
  return outcome;
}

std::string TPanel::Link() const { return ViewLinkText(Shown(), Patches); }

void TPanel::ChangeView(TPanelOutcome& Outcome) {
  Outcome.PictureChanged = true;
  if (!ShownTexts) ShownTexts = Texts();
  // Only the angles are taken over. Bounds typed since the last Start are not in the picture yet,
  // so they stay out of ShownTexts.
  ShownTexts->Alfa = Text(TPanelField::Alfa);
  ShownTexts->Beta = Text(TPanelField::Beta);
  Run(Outcome, [&] {
    ReadAngles(Text(TPanelField::Alfa), Text(TPanelField::Beta), Model_);
    DrawModel();
  });
}

TPanelOutcome TPanel::ChangeJoin(double K) {
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  if (Grab) Release();
  TPatchData joined = Patches;
  joined.Join = K;
  Change(joined, TDataHistory::TChange::Join);
  if (GridsBuilt) DrawData(outcome);
  return outcome;
}

void TPanel::DrawData(TPanelOutcome& Outcome) {
  Outcome.PictureChanged = true;
  Run(Outcome, [&] {
    // Refills the grids from Patches without reading the texts, so typed bounds wait for Start,
    // unlike in a full load.
    FillPatches(Model_.Patch1, Model_.Patch2, Patches);
    DrawModel();
  });
}

bool TPanel::Write(TPanelField Field, std::string NewText, TPanelOutcome& Outcome) {
  std::string& text = TextOf(Field);
  if (text == NewText) return false;
  text = std::move(NewText);
  // One bit for each field: the field with value 4 sets 16.
  Outcome.ChangedTexts |= 1u << static_cast<int>(Field);
  return true;
}

void TPanel::SetText(TPanelField Field, std::string NewText, TPanelOutcome& Outcome) {
  // Write has to come first: it stores the text that ChangeView reads, and an unchanged text
  // returns false and spares the redraw.
  if (Write(Field, std::move(NewText), Outcome) && IsAngle(Field)) ChangeView(Outcome);
}

void TPanel::FitTopBound(TPanelOutcome& Outcome) {
  using enum TPanelField;
  // The new bound is worked out before Write runs, so a fault leaves the old Y2 text standing.
  Write(Y2, SetY2Bounds(Text(X1), Text(X2), Text(Y1), ClientWidth, ClientHeight, View), Outcome);
}

void TPanel::DrawModel() {
  DrawBothPatches(View, Model_.Patch1, Model_.Patch2, Model_.Alfa, Model_.Beta);
}

TPanelOutcome TPanel::Typed(TPanelField Field, std::string_view NewText) {
  TPanelOutcome outcome;
  if (HasEnded || Field == TPanelField::Y2) return outcome;
  SetText(Field, std::string(NewText), outcome);
  return outcome;
}

TPanelOutcome TPanel::Left(TPanelField Field) {
  TPanelOutcome outcome;
  if (HasEnded || Field == TPanelField::Y2) return outcome;
  if (IsAngle(Field)) {
    SetText(Field, SpinLeaveText(Text(Field), AngleRange), outcome);
    return outcome;
  }
  Run(outcome, [&] { FitTopBound(outcome); });
  return outcome;
}

TPanelOutcome TPanel::Step(TPanelField Field, int Direction) {
  TPanelOutcome outcome;
  if (HasEnded || !IsAngle(Field)) return outcome;
  SetText(Field, SpinStepText(Text(Field), AngleRange, Direction), outcome);
  return outcome;
}

TViewAngles TPanel::Angles() const {
  return {SpinValue(Text(TPanelField::Alfa), AngleRange),
          SpinValue(Text(TPanelField::Beta), AngleRange)};
}

void TPanel::TurnTo(TViewAngles To, TPanelOutcome& Outcome) {
  // The angles are set one after the other. When both texts change, ChangeView runs twice, the
  // first time with the new Alfa and the old Beta.
  for (const auto& [field, angle] :
       {std::pair{TPanelField::Alfa, To.Alfa}, std::pair{TPanelField::Beta, To.Beta}})
    if (auto text = TurnedAngleText(Text(field), angle, AngleRange))
      SetText(field, std::move(*text), Outcome);
}

TPanelOutcome TPanel::Key(TTurnKey TurnKey) {
  TPanelOutcome outcome;
  if (HasEnded || !GridsBuilt || Dragging()) return outcome;
  TurnTo(KeyTurn(Angles(), TurnKey), outcome);
  return outcome;
}

bool TPanel::Press(double X, double Y) {
  if (HasEnded || !GridsBuilt) return false;
  DragTurn.Press(Angles(), X, Y);
  return true;
}

TPanelOutcome TPanel::Drag(double X, double Y) {
  TPanelOutcome outcome;
  if (HasEnded || !DragTurn.Dragging()) return outcome;
  TurnTo(DragTurn.Move(X, Y), outcome);
  return outcome;
}

TPanelOutcome TPanel::SetEditing(bool On) {
  TPanelOutcome outcome;
  if (HasEnded || On == EditMode) return outcome;
  if (!On && Grab) outcome = Release();
  EditMode = On;
  outcome.MarksChanged = true;
  return outcome;
}

std::vector<TPointMark> TPanel::Marks() const {
  if (!PointsGrabbable()) return {};
  return PointMarks(View, Model_.Alfa, Model_.Beta, Model_.Patch1, Model_.Patch2, SelectedPoint);
}

bool TPanel::Press(const TPicturePointer& At) {
  if (HasEnded || !GridsBuilt || Dragging()) return false;
  if (EditMode) {
    if (const std::optional<int> mark = PickMark(Marks(), At)) {
      const TPoint3D from = MarkPoint(Model_.Patch1, Model_.Patch2, *mark);
      try {
        // The copy of Patches serves the whole move: every motion is applied to it, CancelMove
        // puts it back, and Release hands it to the history.
        Grab = TGrab{*mark, Patches, from, PicturePlace(View, from), false};
      } catch (const FloatFault&) {
        return false;  // no mark is shown where no place can be worked out
      }
      // A derived mark can be dragged but not selected, so the earlier selection stays.
      if (!IsDerivedMark(*mark)) SelectedPoint = *mark;
      return true;
    }
  }
  // With no mark hit the press starts a turn. Drag scales its positions in the same way, and the
  // two must agree.
  return Press(At.X * At.Scale, At.Y * At.Scale);
}

TPanelOutcome TPanel::Drag(const TPicturePointer& At, bool Height) {
  if (!Grab) return Drag(At.X * At.Scale, At.Y * At.Scale);
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  DrawMoved(
      [&] {
        if (Height != Grab->Height) {
          // Switching between the plane and the height starts again from
          // where the point now is.
          Grab->From = MarkPoint(Model_.Patch1, Model_.Patch2, Grab->Mark);
          Grab->FromPlace = PicturePlace(View, Grab->From);
          Grab->Height = Height;
        }
        // Measured from the point's own place at the grab or the last switch, not from the
        // previous motion, so steps do not add up their rounding.
        const double dx = At.X - Grab->FromPlace.X, dy = At.Y - Grab->FromPlace.Y;
        const TPoint3D target = Height ? HeightMove(View, Grab->From, dx, dy)
                                       : PlaneMove(View, Grab->From, dx, dy);
        // Starts from the data before the move, so each motion replaces the last one.
        return MoveMark(Grab->Before, View, Grab->Mark, target);
      },
      outcome);
  // The move ends where the fault struck (DrawMoved has drawn the data set
  // as it was before this motion).
  if (!outcome.Faults.empty()) Release();
  return outcome;
}

bool TPanel::DrawMoved(const std::function<TPatchData()>& Move, TPanelOutcome& Outcome) {
  const TPatchData before = Patches;
  Run(Outcome, [&] {
    const TPatchData moved = Move();
    if (SameBits(moved, Patches)) return;
    Patches = moved;
    Outcome.DataChanged = true;
    DrawData(Outcome);
  });
  // DrawData notes its faults in a Run of its own instead of throwing, so this test covers both
  // the move and its drawing. It relies on the caller passing an outcome without faults.
  if (Outcome.Faults.empty()) return !SameBits(before, Patches);
  // The move that faulted is not kept: the data set as it was is drawn again.
  Patches = before;
  Outcome.DataChanged = true;
  DrawData(Outcome);
  return false;
}

TPanelOutcome TPanel::Release() {
  TPanelOutcome outcome;
  DragTurn.Release();
  if (!Grab) return outcome;
  // A whole drag becomes a single undo step, and a press that moved nothing leaves none.
  if (!SameBits(Grab->Before, Patches)) History.Changed(Grab->Before, TDataHistory::TChange::Points);
  Grab.reset();
  outcome.MarksChanged = EditMode;
  return outcome;
}

TPanelOutcome TPanel::CancelMove() {
  TPanelOutcome outcome;
  if (HasEnded || !Grab) return outcome;
  // Compared before the next line overwrites Patches.
  const bool moved = !SameBits(Grab->Before, Patches);
  Patches = Grab->Before;
  Grab.reset();
  outcome.MarksChanged = true;
  if (moved) {
    outcome.DataChanged = true;
    DrawData(outcome);
  }
  return outcome;
}

TPanelOutcome TPanel::Select(int Direction) {
  TPanelOutcome outcome;
  // Adding the count keeps the dividend from going negative, since % keeps its sign: with N
  // points, stepping back from 0 gives (0 - 1 + N) % N = N - 1. With nothing selected, forward
  // starts at the first point and backward at the last.
  SelectedPoint = SelectedPoint ? (*SelectedPoint + Direction + DataPointCount) % DataPointCount
                  : Direction > 0 ? 0
                                  : DataPointCount - 1;
  outcome.MarksChanged = true;
  outcome.Announcement = PointText(Patches, *SelectedPoint);
  return outcome;
}

TPanelOutcome TPanel::MoveSelected(double DX, double DY, double DZ) {
  TPanelOutcome outcome;
  const TPatchData before = Patches;
  const bool moved = DrawMoved(
      [&] {
        // SelectedPoint must be set here; Key tests it before calling.
        const TPoint3D from = DataPoint(Patches, *SelectedPoint);
        // A nonzero DZ moves the height alone and ignores DX and DY; PixelWorldWidth scales it
        // from pixels to world units.
        const TPoint3D target =
            DZ != 0 ? TPoint3D{from.x, from.y, Checked(from.z + DZ * PixelWorldWidth(View))}
                    : PlaneMove(View, from, DX, DY);
        return MoveMark(Patches, View, *SelectedPoint, target);
      },
      outcome);
  // Unlike a drag, each key press that moves the point is an undo step.
  if (moved) History.Changed(before, TDataHistory::TChange::Points);
  outcome.MarksChanged = true;
  outcome.Announcement = PointText(Patches, *SelectedPoint);
  return outcome;
}

TPanelOutcome TPanel::Key(const TKeyPress& Pressed, bool OnPicture) {
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  const std::string_view name = Pressed.Name;
  const std::optional<TPanelCommand> command = CommandOf(Pressed);
  // Undo and redo are handled before the OnPicture test, so they work wherever the focus is.
  if (Pressed.Control) {
    if (command == TPanelCommand::Undo) outcome = Undo();
    else if (command == TPanelCommand::Redo) outcome = Redo();
    else return outcome;
    outcome.KeyUsed = true;
    return outcome;
  }
  if (!OnPicture) return outcome;
  if (name == "Escape" && Grab) {
    outcome = CancelMove();
    outcome.KeyUsed = true;
    return outcome;
  }
  // While a point is held the other keys wait for the release, but E,
  // which turns edit mode off, and ends the move as the toggle does.
  const bool toggle = command == TPanelCommand::EditPoints;
  if (Dragging() && !(toggle && Grab)) return outcome;
  if (toggle) {
    outcome = SetEditing(!EditMode);
  } else if (PointsGrabbable() && name == "N") {
    outcome = Select(Pressed.Shift ? -1 : 1);
  } else if (PointsGrabbable() && SelectedPoint && (name == "PageUp" || name == "PageDown")) {
    // PageDown with Shift gives -1 * 10 = -10, PageUp alone gives 1.
    outcome = MoveSelected(0, 0, (name == "PageUp" ? 1 : -1) * (Pressed.Shift ? 10 : 1));
  } else if (const std::optional<TTurnKey> arrow = TurnKeyNamed(name)) {
    if (PointsGrabbable() && SelectedPoint) {
      const double span = Pressed.Shift ? 10 : 1;
      const double dx = *arrow == TTurnKey::Left ? -span : *arrow == TTurnKey::Right ? span : 0;
      // Picture rows grow downwards, so Up is negative.
      const double dy = *arrow == TTurnKey::Up ? -span : *arrow == TTurnKey::Down ? span : 0;
      outcome = MoveSelected(dx, dy, 0);
    } else {
      // Turning takes the arrow keys alone.
      if (!GridsBuilt || Pressed.Shift) return outcome;
      outcome = Key(*arrow);
    }
  } else {
    return outcome;
  }
  outcome.KeyUsed = true;
  return outcome;
}

TPanelOutcome TPanel::Restored() {
  // Start reads the texts again, so an undo or redo also brings bounds typed since the last Start
  // into the picture.
  TPanelOutcome outcome = GridsBuilt ? Start() : TPanelOutcome{};
  outcome.DataChanged = true;
  if (SelectedPoint) outcome.Announcement = PointText(Patches, *SelectedPoint);
  return outcome;
}

TPanelOutcome TPanel::Undo() {
  if (HasEnded) return {};
  // A point held ends its move first, as a change of its own: that is the
  // change undone.
  TPanelOutcome released = Grab ? Release() : TPanelOutcome{};
  // With nothing to undo, the release's outcome is still returned, so the face learns that the
  // marks changed.
  if (!History.Undo(Patches)) return released;
  return Restored();
}

TPanelOutcome TPanel::Redo() {
  if (HasEnded) return {};
  TPanelOutcome released = Grab ? Release() : TPanelOutcome{};
  if (!History.Redo(Patches)) return released;
  return Restored();
}

TPanelOutcome TPanel::Exit() {
  TPanelOutcome outcome;
  DragTurn.Release();
  // A held move is dropped without a history entry, and Patches keeps the point where it was
  // dragged.
  Grab.reset();
  HasEnded = true;
  outcome.Ended = true;
  return outcome;
}
