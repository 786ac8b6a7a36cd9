// Viewing transformation: a parallel projection fixed by two angles.
#include <cmath>

#include "fpfault.h"
#include "trig.h"
#include "view3d.h"

// Every stored value (a vector, a dot product, a length, a cosine, a matrix
// entry) is a double; the intermediates inside one of them are carried at
// extended precision (64-bit significand, in software so that every platform
// rounds alike). At horizontal angles that fold to exactly 90 or 180 the
// rounding of those stores decides between the view and a negative radicand.
using Ext = TExtended;

void TView3D::VecSub(const TPoint3D& First, const TPoint3D& Second, TPoint3D& Res) {
  Res.x = Checked(static_cast<Ext>(Second.x) - First.x);
  Res.y = Checked(static_cast<Ext>(Second.y) - First.y);
  Res.z = Checked(static_cast<Ext>(Second.z) - First.z);
}

// Each result is stored as a double; the sums inside are carried wider.
double TView3D::VecDot(const TPoint3D& First, const TPoint3D& Second) {
  return Checked(static_cast<Ext>(First.x) * Second.x + static_cast<Ext>(First.y) * Second.y +
                 static_cast<Ext>(First.z) * Second.z);
}

double TView3D::VecLength(const TPoint3D& Vec) {
  return Checked(Sqrt(static_cast<Ext>(Vec.x) * Vec.x + static_cast<Ext>(Vec.y) * Vec.y +
                      static_cast<Ext>(Vec.z) * Vec.z));
}

// The hot path of every point stays in plain double arithmetic.
void TView3D::ProjectPoint(const TPoint3D& Src, TPoint2D& Dst) const {
  const double(&M)[3][2] = ProjMatrix;
  Dst.X = Checked(M[0][0] * Src.x + M[1][0] * Src.y + M[2][0] * Src.z);
  Dst.Y = Checked(M[0][1] * Src.x + M[1][1] * Src.y + M[2][1] * Src.z);
}

namespace {

// pi and 1/180 at extended precision, as the degree conversion uses them:
// each rounded to nearest at 64 bits.
constexpr Ext PiExt = Ext::FromParts(false, -62, 0xC90FDAA22168C235u);
constexpr Ext PerDegreeExt = Ext::FromParts(false, -71, 0xB60B60B60B60B60Bu);

double Radians(double degrees) { return Checked((PiExt * degrees) * PerDegreeExt); }

// Cosine of the angle between two vectors, from the stored dot product and
// lengths; only the quotient in between is carried wider.
double Cosine(const TPoint3D& a, const TPoint3D& b) {
  const double dot = TView3D::VecDot(a, b);
  const double first = TView3D::VecLength(a);
  const double second = TView3D::VecLength(b);
  return Checked(DivExt(DivExt(dot, first), second));
}

}  // namespace

void TView3D::SetView(double Alfa, double Beta) {
  // 1. Fold the horizontal angle, at most twice.
  double A = Alfa;
  if (A > 90) A = Checked(A - 90);
  if (A > 90) A = Checked(A - 90);

  // 2. Radians.
  const double a = Radians(A);
  const double b = Radians(Beta);

  // 3. View direction.
  const double cosA = RoundedCos(a), sinA = RoundedSin(a);
  const double cosB = RoundedCos(b), sinB = RoundedSin(b);
  const TPoint3D D{Checked(static_cast<Ext>(cosA) * cosB), Checked(static_cast<Ext>(sinA) * cosB),
                   sinB};

  // 4. Where the axes pierce the plane through D perpendicular to D.
  const TPoint3D P{Checked(DivExt(1, D.x)), 0, 0};
  const TPoint3D Q{0, Checked(DivExt(1, D.y)), 0};
  const TPoint3D R{0, 0, Checked(DivExt(1, D.z))};
  const TPoint3D O{0, 0, 0};

  // 5. Four cosines.
  TPoint3D v1, v2;
  VecSub(D, P, v1);
  VecSub(D, R, v2);
  const double Tx = Cosine(v1, v2);
  VecSub(D, Q, v1);
  VecSub(D, R, v2);
  const double Ty = Cosine(v1, v2);
  VecSub(P, O, v1);
  VecSub(P, D, v2);
  const double Cx = Cosine(v1, v2);
  VecSub(Q, O, v1);
  VecSub(Q, D, v2);
  const double Cy = Cosine(v1, v2);

  // 6. The matrix, radicands unclamped.
  double(&M)[3][2] = ProjMatrix;
  M[0][0] = Checked(-Cx * SqrtExt(1 - static_cast<Ext>(Tx) * Tx));
  M[0][1] = Checked(static_cast<Ext>(Cx) * Tx);
  M[1][0] = Checked(Cy * SqrtExt(1 - static_cast<Ext>(Ty) * Ty));
  M[1][1] = Checked(static_cast<Ext>(Cy) * Ty);
  M[2][0] = 0;
  M[2][1] = cosB;

  // 7. Restore the quadrant the construction cannot see.
  if (Alfa > 90) {
    if (Alfa >= 270) {
      M[0][0] = -M[0][0];
      M[1][1] = -M[1][1];
    } else {
      const int turns = Alfa <= 180 ? 1 : 2;
      for (int t = 0; t < turns; ++t) {
        const double m11 = M[0][0], m12 = M[0][1], m21 = M[1][0], m22 = M[1][1];
        M[0][0] = -m21;
        M[0][1] = -m22;
        M[1][0] = m11;
        M[1][1] = m12;
      }
    }
  }
}
