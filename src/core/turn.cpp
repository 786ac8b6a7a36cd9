#include "turn.h"

#include <algorithm>
#include <cmath>

#include "fpfault.h"
#include "patchdata.h"
#include "view3d.h"

bool ViewFaults(std::int32_t Alfa, std::int32_t Beta) {
  TView3D scratch;
  try {
    scratch.SetView(Alfa, Beta);
  } catch (const FloatFault&) {
    return true;
  }
  return false;
}

namespace {

int Sign(std::int64_t V) { return (V > 0) - (V < 0); }

std::int32_t HoldAlfa(std::int64_t Alfa) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Alfa, TurnAlfaLow, TurnAlfaHigh));
}

std::int32_t HoldBeta(std::int64_t Beta) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Beta, MinAngle, MaxAngle));
}

std::int32_t WrapAlfa(std::int64_t Alfa) {
  constexpr std::int64_t round = TurnAlfaHigh - TurnAlfaLow + 1;
  std::int64_t r = (Alfa - TurnAlfaLow) % round;
  if (r < 0) r += round;
  return static_cast<std::int32_t>(TurnAlfaLow + r);
}

// An angle moved by Degrees (any size), from its value held to its range.
std::int32_t MoveAlfa(std::int32_t Alfa, std::int64_t Degrees) {
  constexpr std::int64_t round = TurnAlfaHigh - TurnAlfaLow + 1;
  return WrapAlfa(HoldAlfa(Alfa) + Degrees % round);
}

std::int32_t MoveBeta(std::int32_t Beta, std::int64_t Degrees) {
  return HoldBeta(HoldBeta(Beta) + std::clamp<std::int64_t>(Degrees, -MaxAngle, MaxAngle));
}

// The first Alfa from Aim on, round the circle in direction Dir, whose view
// with Beta does not fault; Stay when there is none.
std::int32_t SettleAlfa(std::int32_t Aim, int Dir, std::int32_t Beta, std::int32_t Stay) {
  std::int32_t alfa = Aim;
  for (int i = TurnAlfaLow; i <= TurnAlfaHigh; ++i, alfa = WrapAlfa(std::int64_t{alfa} + Dir))
    if (!ViewFaults(alfa, Beta)) return alfa;
  return Stay;
}

// The first Beta from Aim on towards the end of the range in direction Dir
// whose view with Alfa does not fault; Stay when there is none.
std::int32_t SettleBeta(std::int32_t Aim, int Dir, std::int32_t Alfa, std::int32_t Stay) {
  for (std::int32_t beta = Aim; beta >= MinAngle && beta <= MaxAngle; beta += Dir)
    if (!ViewFaults(Alfa, beta)) return beta;
  return Stay;
}

// Shown moved towards Aim: Alfa first (with the Beta shown), then Beta (with
// the new Alfa). A direction of 0 leaves its angle as shown.
TViewAngles Settle(TViewAngles Shown, TViewAngles Aim, int AlfaDir, int BetaDir) {
  TViewAngles to = Shown;
  if (AlfaDir != 0) to.Alfa = SettleAlfa(Aim.Alfa, AlfaDir, Shown.Beta, Shown.Alfa);
  if (BetaDir != 0) to.Beta = SettleBeta(Aim.Beta, BetaDir, to.Alfa, Shown.Beta);
  return to;
}

// Whole degrees for a travel of Pixels, cut towards zero so that the same
// hand movement either way turns as far.
std::int64_t Degrees(double Pixels) {
  const double degrees = std::trunc(Pixels / TurnPixelsPerDegree);
  // Beyond any screen; also keeps a NaN or infinity from the conversion.
  if (!(std::fabs(degrees) < 1e9)) return degrees > 0 ? 1000000000 : -1000000000;
  return static_cast<std::int64_t>(degrees);
}

}  // namespace

TViewAngles TurnView(TViewAngles From, std::int32_t DAlfa, std::int32_t DBeta) {
  const TViewAngles aim{DAlfa != 0 ? MoveAlfa(From.Alfa, DAlfa) : From.Alfa,
                        DBeta != 0 ? MoveBeta(From.Beta, DBeta) : From.Beta};
  return Settle(From, aim, Sign(DAlfa), Sign(DBeta));
}

std::optional<std::string> TurnedAngleText(std::string_view Current, std::int32_t Angle,
                                           const TSpinRange& Range) {
  if (SpinValue(Current, Range) == Angle) return std::nullopt;
  return std::to_string(Angle);
}

TViewAngles KeyTurn(TViewAngles From, TTurnKey Key) {
  switch (Key) {
    case TTurnKey::Left: return TurnView(From, -TurnKeyStep, 0);
    case TTurnKey::Right: return TurnView(From, TurnKeyStep, 0);
    case TTurnKey::Up: return TurnView(From, 0, TurnKeyStep);
    case TTurnKey::Down: return TurnView(From, 0, -TurnKeyStep);
  }
  return From;
}

void TDragTurn::Press(TViewAngles From, double X, double Y) {
  Active = true;
  PressX = X;
  PressY = Y;
  TurnedAlfa = TurnedBeta = 0;
  Aim = Shown = From;
}

TViewAngles TDragTurn::Move(double X, double Y) {
  if (!Active) return Shown;
  // Right is Alfa down; screen y grows downwards, and so does Beta.
  const std::int64_t alfa = -Degrees(X - PressX);
  const std::int64_t beta = Degrees(Y - PressY);
  const std::int64_t dAlfa = alfa - TurnedAlfa;
  const std::int64_t dBeta = beta - TurnedBeta;
  TurnedAlfa = alfa;
  TurnedBeta = beta;
  // The aim is held to the ranges at every step, so that travel beyond an
  // end of Beta's range is not owed on the way back.
  if (dAlfa != 0) Aim.Alfa = MoveAlfa(Aim.Alfa, dAlfa);
  if (dBeta != 0) Aim.Beta = MoveBeta(Aim.Beta, dBeta);
  Shown = Settle(Shown, Aim, Sign(dAlfa), Sign(dBeta));
  return Shown;
}

const char* TurnKeyName(TTurnKey Key) {
  constexpr const char* names[] = {"Left", "Right", "Up", "Down"};
  return names[static_cast<int>(Key)];
}

std::optional<TTurnKey> TurnKeyNamed(std::string_view Name) {
  for (const TTurnKey key : TurnKeys)
    if (Name == TurnKeyName(key)) return key;
  return std::nullopt;
}
