// Turning the view by hand, with the pointer or the arrow keys: how far,
// within which ranges, and which views a turn passes over.
//
// Alfa runs round 1..359 (after 359 comes 1, before 1 comes 359): 0 divides
// by zero, and above 360 the fold of SetView no longer continues the turn.
// Beta stays within the arrows' range MinAngle..MaxAngle. A turn never stops
// on a view whose projection faults: it passes on to the next whole angle in
// the direction of travel. The view window and the web page both turn
// through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "spinrules.h"

struct TViewAngles {
  std::int32_t Alfa = 0;
  std::int32_t Beta = 0;
  friend bool operator==(const TViewAngles&, const TViewAngles&) = default;
};

constexpr std::int32_t TurnAlfaLow = 1;
constexpr std::int32_t TurnAlfaHigh = 359;
// Degrees of one arrow key press.
constexpr std::int32_t TurnKeyStep = 5;
// Device-independent pixels of pointer travel per degree.
constexpr double TurnPixelsPerDegree = 2;

// Whether SetView faults at these angles. Asked of a scratch view: nothing
// else is touched and no fault is reported.
bool ViewFaults(std::int32_t Alfa, std::int32_t Beta);

// The view From turned by DAlfa and DBeta degrees. An angle that does not
// move stays as it is, also out of its range; one that moves starts from its
// value held to its range (Alfa then wraps, Beta is held again). Alfa is
// settled first, with the Beta of From, then Beta with the new Alfa, so that
// showing the new Alfa and then the new Beta never passes through a view
// that faults. When every view in reach faults, the angle stays.
TViewAngles TurnView(TViewAngles From, std::int32_t DAlfa, std::int32_t DBeta);

// The text an angle's edit is to show once a turn has set the angle to
// Angle, the edit showing Current (valued by Range): none when Current
// already has that value, so a text such as "020" stays as it was typed and
// nothing is redrawn; else Angle's digits.
std::optional<std::string> TurnedAngleText(std::string_view Current, std::int32_t Angle,
                                           const TSpinRange& Range);

enum class TTurnKey { Left, Right, Up, Down };
constexpr TTurnKey TurnKeys[] = {TTurnKey::Left, TTurnKey::Right, TTurnKey::Up, TTurnKey::Down};
// A key's name ("Left", "Right", "Up", "Down"), which the web page's key
// names end in; the key of a name, or none.
const char* TurnKeyName(TTurnKey Key);
std::optional<TTurnKey> TurnKeyNamed(std::string_view Name);

// An arrow key: Right and Left turn Alfa up and down by TurnKeyStep, Up and
// Down turn Beta up and down, as the panel's Up and Down keys step it.
TViewAngles KeyTurn(TViewAngles From, TTurnKey Key);

// A drag of the picture. Dragging right turns the surface to the right
// (Alfa down), dragging down tilts its top towards the viewer (Beta up), one
// degree per TurnPixelsPerDegree of travel from the press. The angles aimed
// at follow the pointer alone, so a view passed over costs no travel and
// the result does not depend on how the motion was split into events.
class TDragTurn {
public:
  // The button went down at X, Y over the picture showing From.
  void Press(TViewAngles From, double X, double Y);
  // The pointer is at X, Y: the view to show (From while nothing moved).
  TViewAngles Move(double X, double Y);
  void Release() { Active = false; }
  bool Dragging() const { return Active; }

private:
  bool Active = false;
  double PressX = 0, PressY = 0;
  // Whole degrees of travel already turned, Alfa then Beta.
  std::int64_t TurnedAlfa = 0, TurnedBeta = 0;
  TViewAngles Aim;
  TViewAngles Shown;
};
