#include "panel.h"

#include <utility>

#include "patch.h"
#include "viewlink.h"
#include "worldwindow.h"

namespace {

constexpr const char* ControlNames[PanelFieldCount] = {"EditX1", "EditX2", "EditY1",
                                                       "EditY2", "SpinEditAlfa", "SpinEditBeta"};

// Runs a handler; a fault ends it where it strikes and is noted for the
// face to report.
template <typename Handler>
void Run(TPanelOutcome& Outcome, Handler handler) {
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
  outcome.PictureChanged = true;
  ShownTexts = Texts();
  Run(outcome, [&] {
    LoadPatches(Texts(), View, Model_, Patches);
    GridsBuilt = true;
    DrawModel();
  });
  return outcome;
}

TPanelOutcome TPanel::Start(const TPatchData& Data) {
  if (HasEnded) return {};
  Patches = Data;
  return Start();
}

TPanelOutcome TPanel::UseData(const TPatchData& Data) {
  if (HasEnded) return {};
  Patches = Data;
  TPanelOutcome outcome = GridsBuilt ? Start() : TPanelOutcome{};
  outcome.DataChanged = true;
  return outcome;
}

TPanelOutcome TPanel::OpenView(const TGivenTexts& Given) {
  TPanelOutcome outcome;
  if (HasEnded) return outcome;
  for (int field = 0; field < PanelFieldCount; ++field)
    if (static_cast<TPanelField>(field) != TPanelField::Y2 && Given[field])
      Write(static_cast<TPanelField>(field), *Given[field], outcome);
  try {
    FitTopBound(outcome);
  } catch (const FloatFault&) {
    // The fitted bound is shown quietly: the same fault is "Start"'s to report.
  }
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
  const std::optional<TViewLink> link = ReadViewLink(Link, Why);
  if (!link || link->Empty()) return {};
  if (link->Data) Patches = *link->Data;
  TPanelOutcome outcome = OpenView(link->Texts);
  outcome.DataChanged = link->Data.has_value();
  return outcome;
}

std::string TPanel::Link() const { return ViewLinkText(Shown(), Patches); }

void TPanel::ChangeView(TPanelOutcome& Outcome) {
  Outcome.PictureChanged = true;
  if (!ShownTexts) ShownTexts = Texts();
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
  Patches.Join = K;
  if (!GridsBuilt) return outcome;
  outcome.PictureChanged = true;
  Run(outcome, [&] {
    FillPatches(Model_.Patch1, Model_.Patch2, Patches);
    DrawModel();
  });
  return outcome;
}

bool TPanel::Write(TPanelField Field, std::string NewText, TPanelOutcome& Outcome) {
  std::string& text = TextOf(Field);
  if (text == NewText) return false;
  text = std::move(NewText);
  Outcome.ChangedTexts |= 1u << static_cast<int>(Field);
  return true;
}

void TPanel::SetText(TPanelField Field, std::string NewText, TPanelOutcome& Outcome) {
  if (Write(Field, std::move(NewText), Outcome) && IsAngle(Field)) ChangeView(Outcome);
}

void TPanel::FitTopBound(TPanelOutcome& Outcome) {
  using enum TPanelField;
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
  if (HasEnded || !Dragging()) return outcome;
  TurnTo(DragTurn.Move(X, Y), outcome);
  return outcome;
}

TPanelOutcome TPanel::Exit() {
  TPanelOutcome outcome;
  DragTurn.Release();
  HasEnded = true;
  outcome.Ended = true;
  return outcome;
}
