// The walk through the panel that both faces are held to
// (tests/scenarios/panel.json), done on the panel's controller itself, so
// that a broken rule fails here before it fails on a face. Each row's user
// action becomes the controller's events as a face passes them in, with the
// focus followed as the faces follow it: giving a control the focus leaves
// the panel's control that had it; the picture's window takes the focus
// without leaving any. After each row the six texts, the texts that
// changed, the fault reports, the picture and the end must be the ones the
// row gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "faultmessage.h"
#include "panel.h"
#include "paneldesign.h"
#include "picture_difference.h"
#include "start.h"
#include "view3d.h"

namespace {

// A row of the walk: its leaves as {path, text} (json_table.cmake).
using TJsonRow = std::vector<std::pair<std::string_view, std::string_view>>;
#include "panel_walk.inc"

std::optional<std::string> Leaf(const TJsonRow& Row, std::string_view Path) {
  for (const auto& [path, text] : Row)
    if (path == Path) return std::string(text);
  return std::nullopt;
}

std::string LeafOr(const TJsonRow& Row, std::string_view Path, std::string_view Otherwise = {}) {
  return Leaf(Row, Path).value_or(std::string(Otherwise));
}

// The leaves under Prefix ("texts."), by the rest of their paths.
std::vector<std::pair<std::string, std::string>> Under(const TJsonRow& Row,
                                                       std::string_view Prefix) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& [path, text] : Row)
    if (path.starts_with(Prefix))
      found.emplace_back(std::string(path.substr(Prefix.size())), std::string(text));
  return found;
}

std::optional<TPanelField> FieldNamed(std::string_view Name) {
  for (int f = 0; f < PanelFieldCount; ++f)
    if (Name == ControlNameOf(static_cast<TPanelField>(f))) return static_cast<TPanelField>(f);
  return std::nullopt;
}

// The control after Name in the panel's Tab order, round to the first.
std::string NextInTabOrder(std::string_view Name) {
  std::vector<std::string> order;
  for (const TControlDesign& design : PanelControls())
    if (design.Kind != TControlKind::Label) order.emplace_back(design.Name);
  const auto at = std::find(order.begin(), order.end(), Name);
  return at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1);
}

// The data set a row gives under Prefix ("points." or "picture.points."):
// the program's own with the points listed put where they are given.
TPatchData GivenData(const TJsonRow& Row, std::string_view Prefix) {
  TPatchData data = DescribedPatches;
  for (const auto& [path, text] : Under(Row, Prefix)) {
    const std::size_t dot = path.find('.');
    TPoint3D& point = DataPoint(data, std::stoi(path.substr(0, dot)));
    const int axis = std::stoi(path.substr(dot + 1));
    (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = std::stod(text);
  }
  return data;
}

// What "Start" on a freshly started program draws from a row's picture
// texts (the render tool's option names), the designed ones for the rest,
// and its points.
TBitmap StartedPicture(const TJsonRow& Row) {
  TPanelTexts texts;
  for (auto [name, text] : {std::pair{"picture.x1", &texts.X1}, std::pair{"picture.x2", &texts.X2},
                            std::pair{"picture.y1", &texts.Y1}, std::pair{"picture.y2", &texts.Y2},
                            std::pair{"picture.alfa", &texts.Alfa},
                            std::pair{"picture.beta", &texts.Beta}})
    if (auto given = Leaf(Row, name)) *text = *given;
  auto view = std::make_unique<TView3D>();
  TPatchModel model;
  FreshStart(texts, *view, model, GivenData(Row, "picture.points."));
  return view->Bitmap;
}

TBitmap WhitePicture() {
  auto view = std::make_unique<TView3D>();
  PrepareFreshView(*view);
  return view->Bitmap;
}

// The controller with the view and patch model a face hands it, and the
// panel's focus as the faces move it.
class TWalk {
public:
  TWalk() { PrepareFreshView(View); }

  TView3D View;
  TPanel Panel{View};

  // Does the row's action; what it changed, every event's outcome merged in
  // order. Empty Failed when the row could be done.
  TPanelOutcome Act(const TJsonRow& Row, std::string& Failed) {
    Outcome = {};
    const std::string action = LeafOr(Row, "do");
    const std::string control = LeafOr(Row, "control");
    const std::optional<TPanelField> field = FieldNamed(control);
    if (action == "type" && field) {
      Focus(control);
      Merge(Panel.Typed(*field, LeafOr(Row, "text")));
    } else if (action == "leave" && !control.empty()) {
      Focus(control);
      Focus(NextInTabOrder(control));
    } else if (action == "key" && field) {
      const std::string key = LeafOr(Row, "key");
      if (key != "Up" && key != "Down") Failed = "no spin edit key " + key;
      Focus(control);
      Merge(Panel.Step(*field, key == "Up" ? +1 : -1));
    } else if (action == "arrow" && field) {
      // An arrow gives its edit the focus, then steps.
      Focus(control);
      Merge(Panel.Step(*field, std::stoi(LeafOr(Row, "direction")) > 0 ? +1 : -1));
    } else if (action == "turn") {
      const std::optional<TTurnKey> key = TurnKeyNamed(LeafOr(Row, "key"));
      if (!key) Failed = "no turn key " + LeafOr(Row, "key");
      else Merge(Panel.Key(*key));
    } else if (action == "drag") {
      const double x = PictureWidth / 2, y = PictureHeight / 2;
      if (Panel.Press(x, y)) {
        Merge(Panel.Drag(x + std::stod(LeafOr(Row, "dx", "0")),
                         y + std::stod(LeafOr(Row, "dy", "0"))));
        Panel.Release();
      }
    } else if (action == "edit") {
      Merge(Panel.SetEditing(!Panel.Editing()));
    } else if (action == "grab") {
      const TPicturePointer at{std::stod(LeafOr(Row, "at.0")), std::stod(LeafOr(Row, "at.1"))};
      const TPicturePointer to{std::stod(LeafOr(Row, "to.0")), std::stod(LeafOr(Row, "to.1"))};
      const bool height = LeafOr(Row, "shift", "false") == "true";
      if (!Panel.Press(at) || !Panel.MovingPoint()) Failed = "no point grabbed";
      Merge(Panel.Drag(TPicturePointer{(at.X + to.X) / 2, (at.Y + to.Y) / 2}, height));
      Merge(Panel.Drag(to, height));
      Merge(Panel.Release());
    } else if (action == "pointkey" || action == "undo" || action == "redo") {
      const std::string key = action == "pointkey" ? LeafOr(Row, "key") : "Z";
      const bool shift = action == "redo" || LeafOr(Row, "shift", "false") == "true";
      const TPanelOutcome pressed = Panel.Key(TKeyPress{key, shift, action != "pointkey"}, true);
      if (!pressed.KeyUsed) Failed = "the key " + key + " did nothing";
      Merge(pressed);
    } else if (action == "start") {
      Focus("Start_Button");
      Merge(Panel.Start());
    } else if (action == "exit") {
      Focus("Exit_Button");
      Merge(Panel.Exit());
    } else {
      Failed = "cannot do \"" + action + "\" on \"" + control + "\"";
    }
    return Outcome;
  }

private:
  // The focus moves to the control named Name, leaving the one that had it.
  void Focus(const std::string& Name) {
    if (Name == Focused) return;
    if (const std::optional<TPanelField> left = FieldNamed(Focused)) Merge(Panel.Left(*left));
    Focused = Name;
  }

  void Merge(const TPanelOutcome& Next) {
    Outcome.ChangedTexts |= Next.ChangedTexts;
    Outcome.PictureChanged |= Next.PictureChanged;
    Outcome.Faults.insert(Outcome.Faults.end(), Next.Faults.begin(), Next.Faults.end());
    Outcome.Ended |= Next.Ended;
  }

  std::string Focused = "Start_Button";  // the panel's first control
  TPanelOutcome Outcome;
};

// What differs from the row after it was done; empty when nothing does.
// Outcome is the row's, or none for the walk's start.
std::string Mismatches(const TWalk& Walk, const TPanelOutcome* Outcome, const TJsonRow& Row,
                       const TBitmap& Before, std::vector<std::string>& Texts, int Number) {
  const TPanelOutcome none;
  const TPanelOutcome& outcome = Outcome ? *Outcome : none;
  std::string found;
  std::uint32_t listed = 0;
  for (const auto& [name, text] : Under(Row, "texts.")) {
    const std::optional<TPanelField> field = FieldNamed(name);
    if (!field) return "no control " + name;
    Texts[static_cast<int>(*field)] = text;
    listed |= 1u << static_cast<int>(*field);
  }
  for (int f = 0; f < PanelFieldCount; ++f) {
    const auto field = static_cast<TPanelField>(f);
    if (Walk.Panel.Text(field) != Texts[f])
      found += std::string("; ") + ControlNameOf(field) + " is \"" + Walk.Panel.Text(field) +
               "\", not \"" + Texts[f] + "\"";
  }
  if (Outcome && outcome.ChangedTexts != listed)
    found += "; the texts said to have changed are " + std::to_string(outcome.ChangedTexts) +
             " (a bit a field), not " + std::to_string(listed);
  std::string reported, wanted;
  for (const FloatFaultKind kind : outcome.Faults) reported.append("[").append(FaultReportText(kind)).append("]");
  for (const auto& [index, text] : Under(Row, "faults.")) wanted.append("[").append(text).append("]");
  if (reported != wanted) found += "; faults reported are " + reported + ", not " + wanted;
  const std::string picture = LeafOr(Row, "picture");
  const TBitmap want = picture == "white"  ? WhitePicture()
                       : picture == "same" ? Before
                                           : StartedPicture(Row);
  if (const std::string difference =
          PictureDifference(Walk.View.Bitmap, want, "walk_row" + std::to_string(Number));
      !difference.empty())
    found += "; the picture is not the one given: " + difference;
  if (!Under(Row, "points.").empty() &&
      !SameBits(Walk.Panel.Data(), GivenData(Row, "points.")))
    found += "; the data set in use is not the one given";
  const bool ended = LeafOr(Row, "ended", "false") == "true";
  if (outcome.Ended != ended || Walk.Panel.Ended() != ended)
    found += ended ? "; the panel did not end" : "; the panel ended";
  return found.empty() ? found : found.substr(2);
}

TEST(PanelWalk, EveryRowShowsWhatBothFacesShow) {
  TWalk walk;
  std::vector<std::string> texts(PanelFieldCount);
  for (int f = 0; f < PanelFieldCount; ++f) texts[f] = walk.Panel.Text(static_cast<TPanelField>(f));
  TBitmap before = walk.View.Bitmap;
  EXPECT_EQ(Mismatches(walk, nullptr, TableStep, before, texts, 0), "") << "at start";
  int number = 0;
  for (const TJsonRow& row : TableRows) {
    ++number;
    std::string failed;
    const TPanelOutcome outcome = walk.Act(row, failed);
    const std::string name = "row " + std::to_string(number) + " (" + LeafOr(row, "do") + " " +
                             LeafOr(row, "control") + ": " + LeafOr(row, "why") + ")";
    ASSERT_EQ(failed, "") << name;
    ASSERT_EQ(Mismatches(walk, &outcome, row, before, texts, number), "") << name;
    before = walk.View.Bitmap;
  }
}

}  // namespace
