/*
 * Keeps the fixed layout and wording of both windows, the picture, the join slider and the point
 * marks as constant tables, and builds the help texts that depend on a spin range or on the
 * command keys. The accessors return spans and references into the static tables, so nothing is
 * copied and the results stay valid for the whole run. The tables refer to one another by control
 * name, so renaming a control means changing each place that uses the name.
 */
#include "paneldesign.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "panelkeys.h"
#include "patchdata.h"
#include "view3d.h"

namespace {

using enum TControlKind;

// The initializers are positional. Rows that stop at the description take the default font family
// and height; only the two angle-note labels override them. The 1 and 89 in StaticText12 are plain
// text, so a new angle range must be entered there too, while SpinHelp works its limits out.
const TControlDesign Controls[] = {
    {"Start_Button", Button, 197, 85, 39, 20, "Start", "Start",
     "Builds both patches from the panel and draws them"},
    {"StaticText10", Label, 7, 7, 96, 20, "Viewing Angles", "Viewing Angles",
     "Heading of the two viewing angles"},
    {"StaticText14", Label, 167, 7, 39, 20, "Scale", "Scale",
     "Heading of the world window shown in the picture"},
    {"StaticText15", Label, 167, 33, 20, 20, "x =", "x =", "Label of the x bounds"},
    {"StaticText16", Label, 167, 59, 21, 20, "y =", "y =", "Label of the y bounds"},
    {"EditX1", Edit, 193, 33, 40, 21, DesignedText::X1, "Left x bound",
     "World x at the left edge of the picture"},
    {"EditX2", Edit, 239, 33, 39, 21, DesignedText::X2, "Right x bound",
     "World x at the right edge of the picture"},
    {"EditY1", Edit, 193, 59, 40, 21, DesignedText::Y1, "Bottom y bound",
     "World y at the bottom edge of the picture"},
    {"EditY2", Readout, 239, 59, 39, 21, DesignedText::Y2, "Top y bound",
     "World y at the top edge, computed so that x and y have the same scale; read only"},
    {"Exit_Button", Button, 242, 85, 40, 20, "Exit", "Exit", "Closes Quiltmere"},
    {"StaticText4", Label, 7, 33, 94, 20, "Horizont. Angle", "Horizont. Angle",
     "Label of the horizontal angle"},
    {"StaticText5", Label, 7, 59, 87, 20, "Vertical Angle", "Vertical Angle",
     "Label of the vertical angle"},
    {"StaticText11", Label, 7, 84, 11, 15, "\u2220", "Angle sign",
     "Marks the note on the angles", "Symbol", 9},
    {"StaticText12", Label, 20, 84, 74, 15, "Angles 1\u00b0 to 89\u00b0",
     "Angles 1\u00b0 to 89\u00b0",
     "The arrows and the Up and Down keys keep each angle between 1 and 89 degrees",
     "Small Fonts", 9},
    {"SpinEditAlfa", Spin, 104, 32, 49, 22, DesignedText::Alfa, "Horizontal angle",
     "Horizontal viewing angle in degrees, turned from the x axis towards the y axis; every "
     "change redraws"},
    {"SpinEditBeta", Spin, 104, 56, 49, 22, DesignedText::Beta, "Vertical angle",
     "Vertical viewing angle in degrees, the elevation; every change redraws"},
};

}  // namespace

// The client size must hold the lowest and rightmost control: Exit_Button ends at 242 + 40 = 282
// across and 85 + 20 = 105 down, inside 298 by 113.
const TWindowDesign PanelWindow{"Quiltmere - Control Panel", 45, 89, 298, 113};
const TWindowDesign ViewWindowForm{"3-D View Window ", 311, 91, 500, 500};
// Its client area is the picture's size.
const TWindowDesign ViewWindowShown{"Quiltmere of Beziere Bicubic Plane", 350, 90, PictureWidth,
                                   PictureHeight};

std::span<const TControlDesign> PanelControls() { return Controls; }

const TControlDesign& PanelControl(std::string_view Name) {
  // Compares the characters, not the pointers, so case and spelling must match the table exactly.
  const auto* design = std::find_if(std::begin(Controls), std::end(Controls),
                                    [&](const TControlDesign& d) { return Name == d.Name; });
  if (design == std::end(Controls)) std::abort();  // a name the table lacks is a program error
  return *design;
}

namespace {

// A row's caption names only its first edit; EditX2 and EditY2 rely on their own accessible names.
const TLabelDesign Labels[] = {
    {"StaticText15", "EditX1"},
    {"StaticText16", "EditY1"},
    {"StaticText4", "SpinEditAlfa"},
    {"StaticText5", "SpinEditBeta"},
};

}  // namespace

std::span<const TLabelDesign> PanelLabels() { return Labels; }

// Any Direction that is not positive, 0 included, gives the texts for down.
TArrowTexts SpinArrowTexts(int Direction, const TSpinRange& Range) {
  const std::string by = std::to_string(Range.Increment);
  if (Direction > 0) return {"Step up", "Raises the value by " + by};
  return {"Step down", "Lowers the value by " + by};
}

// The wording speaks of degrees, so it suits angle ranges only; limits 1 and 89 with step 1 give
// "step by 1 between 1 and 89".
std::string SpinHelp(const TSpinRange& Range) {
  return "Whole degrees; Up and Down step by " + std::to_string(Range.Increment) + " between " +
         std::to_string(Range.MinValue) + " and " + std::to_string(Range.MaxValue) +
         "; every change redraws";
}

// Adjacent literals join into one field, so a comma lost between two fields would merge them and
// leave the last pointer null.
const TPictureDesign PictureDesign{
    "Picture", "Two bicubic Bezier patches joined with continuous first derivatives",
    "Two bicubic Bezier patches joined with continuous first derivatives, seen from the "
    "panel's angles: red and blue control nets, green and magenta surface curves",
    "After Start, drag the picture or press the arrow keys to turn the view"};

const TEditDesign EditDesign{
    "Edit points", "Edit Points",
    "Press Start first: the points can be grabbed once both patches are drawn.",
    "Use the program's own points", "Undo", "Redo"};

std::string EditHelp() {
  // Only the command keys come from the key table, Redo as "Ctrl+Shift+Z or Ctrl+Y"; N, the
  // arrows, Page Up, Page Down and Escape are written out and must be kept in step with
  // TPanel::Key by hand.
  const auto keys = [](TPanelCommand Command) { return CommandKeysText(Command, TKeyWords::Help); };
  return "Drag a marked point to move it in the plane facing you; hold Shift to move it up or "
         "down only. The hollow round marks follow the join: dragging one moves the point of the "
         "first patch it comes from. Keys on the picture: " +
         keys(TPanelCommand::EditPoints) +
         " edits points, N and Shift+N pick the next and previous point, the arrow keys move it "
         "(Shift: ten times as far), Page Up and Page Down raise and lower it, Escape puts a "
         "dragged point back, " +
         keys(TPanelCommand::Undo) + " undoes and " + keys(TPanelCommand::Redo) + " redoes.";
}

// A half side of 4 gives a square 8 logical pixels across; the outline with its two rims is 1 + 1
// + 1 = 3 wide.
const TMarkDesign MarkDesign{4, 1, 1, {255, 255, 255}};

// From 0 to 2 in steps of 0.01 is 200 steps, with the smooth join, K = 1, exactly in the middle.
const TJoinDesign JoinDesign{
    0, 2, 0.01, "Join K",
    "1 joins the patches smoothly; another K keeps the tangent plane only, 0 makes a crease; "
    "every change redraws"};
