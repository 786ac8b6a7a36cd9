// The control panel without a window system: its six texts, "Start" having
// built the grids, the drag on the picture, and what each of the panel's
// events does to them, to the patch model and to the picture. The desktop's
// panel and the web page only pass their events in and show what comes out:
// the texts that changed, the picture when it was drawn into, and the faults
// to report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datahistory.h"
#include "fpfault.h"
#include "paneldesign.h"
#include "panelkeys.h"
#include "patchdata.h"
#include "pointedit.h"
#include "spinrules.h"
#include "turn.h"
#include "view3d.h"

// The panel's texts: the four world-window edits and the two angles.
enum class TPanelField { X1, X2, Y1, Y2, Alfa, Beta };
constexpr int PanelFieldCount = 6;

// The name of the field's control in the design table ("EditX1", ...).
const char* ControlNameOf(TPanelField Field);

// Whether the field is one of the two angles (a spin edit).
constexpr bool IsAngle(TPanelField Field) {
  return Field == TPanelField::Alfa || Field == TPanelField::Beta;
}

// Texts for some of the panel's fields, by field; a field given none keeps
// its text.
using TGivenTexts = std::array<std::optional<std::string>, PanelFieldCount>;

// The range and step of both angles' spin edits.
constexpr TSpinRange AngleRange{MinAngle, MaxAngle, AngleIncrement};

// What an event changed, for a face to show.
struct TPanelOutcome {
  // The fields whose text changed: bit 1 << field.
  std::uint32_t ChangedTexts = 0;
  // A redraw ran, to its end or to a fault: the picture is to be shown again.
  bool PictureChanged = false;
  // The faults that ended handlers, in the order they struck; each is
  // reported as its own error box.
  std::vector<FloatFaultKind> Faults;
  // A fault was reported: the gesture that caused the event (a drag on the
  // picture, an arrow held down) ends here, and the face ends it.
  bool EndGesture = false;
  // The data set changed: a face that shows it shows it again.
  bool DataChanged = false;
  // "Exit" ran: the face hides the view window and ends.
  bool Ended = false;
  // The point marks moved, came, went or changed (Marks()): a face shows
  // them again over the picture, as it does whenever PictureChanged.
  bool MarksChanged = false;
  // A key given to Key(TKeyPress) did something.
  bool KeyUsed = false;
  // What a screen reader is to hear now (the selected point and where it
  // is), or empty.
  std::string Announcement;

  bool TextChanged(TPanelField Field) const {
    return (ChangedTexts >> static_cast<int>(Field)) & 1u;
  }
};

class TPanel {
public:
  // The panel as created: the designed texts, no grids built, drawing into
  // View. The face prepares View (PrepareFreshView) itself.
  explicit TPanel(TView3D& View);

  const std::string& Text(TPanelField Field) const;
  TPanelTexts Texts() const;
  // The patch model: the angles and both grids the picture is drawn from.
  const TPatchModel& Model() const { return Model_; }

  // The data set "Start" builds the grids from: the program's own until
  // another is given.
  const TPatchData& Data() const { return Patches; }
  // A new data set (opened, applied, loaded, or a watched file saved): once
  // a "Start" has built the grids it is drawn at once, as "Start" draws it
  // (the whole panel read); before the first "Start" it only becomes the
  // data set.
  TPanelOutcome UseData(const TPatchData& Data);
  // The join factor changed: the grids of the last "Start" get the new
  // second patch and are drawn again, as an angle change draws them; before
  // the first "Start" only the factor changes.
  TPanelOutcome ChangeJoin(double K);

  // The view window's client area, which the fitted top y bound is fitted
  // to: ViewWindowShown's size until the face says otherwise.
  void ViewWindowSized(int W, int H);

  // "Start" (Construction): the whole panel read, both grids built, drawn.
  TPanelOutcome Start();
  // "Start" for a face whose data are read again at each "Start" (a patch
  // file): from Read, which is the data set from now on, when the face read
  // a new one; otherwise from the data set in use, edits and all.
  TPanelOutcome Start(const std::optional<TPatchData>& Read);
  // A whole view opened at once (a link to it): the texts given are written
  // in without redrawing, the fitted top y bound is shown as leaving an edit
  // shows it, but quietly (a fault there leaves its text as it was, and is
  // not reported: "Start" strikes the same fault and reports it), then
  // "Start" runs. The top y bound is never given.
  TPanelOutcome OpenView(const TGivenTexts& Given);
  // A link to a view opened (viewlink.h). One that does not read changes
  // nothing, and Why says in one line what is wrong; one that names nothing
  // changes nothing. Otherwise the data set it names, if any, is the data
  // set from now on, and its view opens (OpenView).
  TPanelOutcome OpenLink(std::string_view Link, std::string& Why);
  // The texts of the view the picture shows: those "Start" last read, with
  // the angles of the last redraw; before the first picture, the panel's.
  TPanelTexts Shown() const { return ShownTexts.value_or(Texts()); }
  // The link to the view the picture shows, on the data set in use.
  std::string Link() const;
  // The user changed a control's text (typing, pasting, deleting). A
  // world-window edit only keeps it; an angle's change redraws
  // (ChangeView). The same text as before changes nothing; the read-only
  // top y bound is never typed into.
  TPanelOutcome Typed(TPanelField Field, std::string_view Text);
  // The focus moved from the field's control to another control of the
  // panel (switching windows, or a box opening, is not leaving). A
  // world-window edit stores the bounds and shows the fitted top y bound
  // (SetY2); an angle out of range is corrected to the nearer limit, which
  // redraws.
  TPanelOutcome Left(TPanelField Field);
  // An angle's arrow, or its Up or Down key: one step up (+1) or down (-1),
  // held to the range; a step that leaves the text as it was draws nothing.
  // An arrow held down repeats after SpinRepeatDelayMs, then every
  // SpinRepeatIntervalMs.
  TPanelOutcome Step(TPanelField Field, int Direction);

  // Turning the view on the picture, possible once "Start" has built the
  // grids. Turned angles are written into the angles' texts by value, Alfa
  // first, each change redrawing as typing it would.
  bool Turnable() const { return GridsBuilt; }
  TPanelOutcome Key(TTurnKey Key);
  // The main button went down at X, Y on the picture: a drag starts when
  // the view can be turned. Returns whether it did.
  bool Press(double X, double Y);
  // The pointer is at X, Y during a drag.
  TPanelOutcome Drag(double X, double Y);
  bool Dragging() const { return DragTurn.Dragging() || Grab.has_value(); }

  // Editing points ("Edit points"): off when the panel is created. With it
  // on, once "Start" has built the grids, every point of the data set is
  // marked on the picture and can be grabbed and moved.
  TPanelOutcome SetEditing(bool On);
  bool Editing() const { return EditMode; }
  bool PointsGrabbable() const { return EditMode && GridsBuilt && !HasEnded; }
  // The marks to paint over the picture: none unless PointsGrabbable().
  std::vector<TPointMark> Marks() const;
  // The data point selected for the keys (0-based, file order), if any.
  std::optional<int> Selected() const { return SelectedPoint; }
  // The main button (or a finger) went down at At on the picture: in edit
  // mode on a point's mark it grabs that point (PickMark); elsewhere a turn
  // starts, as Press(X, Y) starts it, the travel counted in logical
  // pixels. Returns whether a gesture started.
  bool Press(const TPicturePointer& At);
  // The pointer is at At during the gesture. A grabbed point follows it in
  // the plane facing the viewer (MoveMark), or with Height along the z axis
  // only; the grids are filled again and drawn, as a turn draws.
  TPanelOutcome Drag(const TPicturePointer& At, bool Height);
  // The button went up: a turn ends; a point's move ends as one change to
  // undo.
  TPanelOutcome Release();
  // Escape during a point's move: the point goes back to where the press
  // found it, and the move ends.
  TPanelOutcome CancelMove();
  bool MovingPoint() const { return Grab.has_value(); }
  // A key pressed with the picture focused (OnPicture), or elsewhere outside
  // a text box (then only undo and redo): the commands' keys (panelkeys.h)
  // toggle edit mode, undo and redo; Escape puts a held point back; while
  // a point is held the other keys wait for the release but E and undo and
  // redo, which end its move first. In edit
  // mode, N and Shift+N select the next and previous point, the arrow keys
  // move the selected one a picture pixel's span in the plane facing the
  // viewer (with Shift ten), Page Up and Page Down raise and lower it along
  // z by that span; without a selected point, and out of edit mode, the
  // arrow keys alone (no Shift) turn the view (Key(TTurnKey)). KeyUsed says whether the key
  // did anything.
  TPanelOutcome Key(const TKeyPress& Pressed, bool OnPicture);
  // Undo and redo the data set's changes (TDataHistory); each draws the
  // data set as "Start" draws it, once the grids are built. A point held
  // ends its move first, as a change of its own (as "Start", a data set, K,
  // a link and edit mode turned off do), so Undo undoes the move itself.
  TPanelOutcome Undo();
  TPanelOutcome Redo();
  // A point held and moved counts as a change to undo already (Undo ends
  // its move first, as a change of its own), and leaves nothing to redo.
  bool CanUndo() const { return History.CanUndo() || MovedUnrecorded(); }
  bool CanRedo() const { return History.CanRedo() && !MovedUnrecorded(); }
  // The program's own data set again, as a change that can be undone.
  TPanelOutcome UseOwnPoints() { return UseData(DescribedPatches); }

  // "Exit": the panel ends; every later event changes nothing.
  TPanelOutcome Exit();
  bool Ended() const { return HasEnded; }

private:
  std::string& TextOf(TPanelField Field) { return Texts_[static_cast<int>(Field)]; }
  // Sets a text; a change is noted in Outcome. Returns whether it changed.
  bool Write(TPanelField Field, std::string Text, TPanelOutcome& Outcome);
  // Write, and for an angle whose text changed, redraw.
  void SetText(TPanelField Field, std::string Text, TPanelOutcome& Outcome);
  // SetY2: the bounds stored and the top bound fitted to the client size;
  // a fault ends it where it strikes and leaves the top bound's text.
  void FitTopBound(TPanelOutcome& Outcome);
  // Both grids of the patch model drawn from its angles.
  void DrawModel();
  // An angle's text changed: both angles read and the grids of the last
  // "Start" drawn from them.
  void ChangeView(TPanelOutcome& Outcome);
  void TurnTo(TViewAngles To, TPanelOutcome& Outcome);
  TViewAngles Angles() const;
  // The data set becomes Data, a change of kind Change when it differs.
  void Change(const TPatchData& Data, TDataHistory::TChange Kind);
  // The data set as it now is drawn, as a point's move draws it: the grids
  // filled again from it and both patches drawn.
  void DrawData(TPanelOutcome& Outcome);
  // Puts the data set Move gives in use and draws it, as a point's move
  // draws; a fault on the way puts back the data set as it was and draws
  // that. Returns whether the data set changed.
  bool DrawMoved(const std::function<TPatchData()>& Move, TPanelOutcome& Outcome);
  // Moves the selected point by DX, DY picture pixels in the plane facing
  // the viewer, or by DZ pixel spans up the z axis.
  TPanelOutcome MoveSelected(double DX, double DY, double DZ);
  TPanelOutcome Select(int Direction);
  // A data set given back by Undo or Redo drawn.
  TPanelOutcome Restored();
  // A point is held and the data set moved since the press: a change not
  // yet in the history.
  bool MovedUnrecorded() const { return Grab && !SameBits(Grab->Before, Patches); }

  TView3D& View;
  TPatchModel Model_;
  TPatchData Patches = DescribedPatches;
  std::array<std::string, PanelFieldCount> Texts_;
  int ClientWidth, ClientHeight;
  bool GridsBuilt = false;
  bool HasEnded = false;
  TDragTurn DragTurn;
  std::optional<TPanelTexts> ShownTexts;

  bool EditMode = false;
  std::optional<int> SelectedPoint;
  TDataHistory History;
  // A point being moved: its mark, the data set when it was grabbed, and
  // where the point was, in the world and on the picture, when the move
  // (or its last switch between plane and height) began.
  struct TGrab {
    int Mark;
    TPatchData Before;
    TPoint3D From;
    TPoint2D FromPlace;
    bool Height;
  };
  std::optional<TGrab> Grab;
};
