/*
 * Turns two angles in degrees into a 3 x 2 viewing matrix. The angles give a unit direction D, and
 * the plane through D at right angles to it cuts the axes at P, Q and R. Cosines between the lines
 * joining these points supply the entries for x and y, and a last step turns them to the quadrant
 * of Alfa.
 */
#include "reference_projection.h"

#include <cmath>

#include "fpfault.h"
#include "reference_wide.h"
#include "trig.h"

namespace {

struct Vec {
  double x, y, z;
};

[[noreturn]] void Fail(FloatFaultKind kind) { throw FloatFault(kind); }

// A value is stored: rounded to a double, and an infinity is an overflow.
double Store(Wide v) {
  // A finite wide value can still become infinite in this narrowing, so the check follows it.
  const double d = static_cast<double>(v);
  if (!std::isfinite(d)) Fail(FloatFaultKind::Overflow);
  return d;
}

Wide Quotient(Wide a, Wide b) {
  if (b == 0) Fail(a == 0 ? FloatFaultKind::InvalidOperation : FloatFaultKind::DivisionByZero);
  return a / b;
}

Wide Root(Wide v) {
  if (v < 0) Fail(FloatFaultKind::InvalidOperation);
  return WideSqrt(v);
}

// From the first point to the second.
Vec Sub(Vec first, Vec second) {
  return {Store(Wide(second.x) - first.x), Store(Wide(second.y) - first.y),
          Store(Wide(second.z) - first.z)};
}

double Dot(Vec a, Vec b) { return Store(Wide(a.x) * b.x + Wide(a.y) * b.y + Wide(a.z) * b.z); }

double Length(Vec a) { return Store(Root(Wide(a.x) * a.x + Wide(a.y) * a.y + Wide(a.z) * a.z)); }

double Cos(Vec a, Vec b) {
  const double dot = Dot(a, b);
  const double la = Length(a);
  const double lb = Length(b);
  // Divides by one length and then the other; dividing by their product could round differently.
  return Store(Quotient(Quotient(dot, la), lb));
}

double Radians(double degrees) {
  const Wide pi = 3.14159265358979323846264338327950288L;
  const Wide perDegree = Wide(1) / 180;
  // Multiplying by a rounded 1/180 is not the same to the last bit as dividing by 180.
  return Store((pi * degrees) * perDegree);
}

}  // namespace

void ReferenceSetView(double Alfa, double Beta, double (&M)[3][2]) {
  double A = Alfa;
  // At most two steps: 200 comes down to 20, but 300 only to 120.
  if (A > 90) A = Store(Wide(A) - 90);
  if (A > 90) A = Store(Wide(A) - 90);

  const double a = Radians(A);
  const double b = Radians(Beta);

  // Sine and cosine are the engine's correctly rounded ones (test_trig holds
  // them against exact values); the C libraries differ in the last bit.
  const Vec D{Store(Wide(RoundedCos(a)) * RoundedCos(b)), Store(Wide(RoundedSin(a)) * RoundedCos(b)),
              RoundedSin(b)};

  // A zero component of D has no axis crossing, so Alfa = 0 or Beta = 0 faults here, before M is
  // touched.
  const Vec P{Store(Quotient(1, D.x)), 0, 0};
  const Vec Q{0, Store(Quotient(1, D.y)), 0};
  const Vec R{0, 0, Store(Quotient(1, D.z))};
  const Vec O{0, 0, 0};

  const double Tx = Cos(Sub(D, P), Sub(D, R));
  const double Ty = Cos(Sub(D, Q), Sub(D, R));
  const double Cx = Cos(Sub(P, O), Sub(P, D));
  const double Cy = Cos(Sub(Q, O), Sub(Q, D));

  // The root turns a cosine into a sine: 0.6 gives 0.8.
  M[0][0] = Store(-Cx * Root(1 - Wide(Tx) * Tx));
  M[0][1] = Store(Wide(Cx) * Tx);
  M[1][0] = Store(Cy * Root(1 - Wide(Ty) * Ty));
  M[1][1] = Store(Wide(Cy) * Ty);
  M[2][0] = 0;
  M[2][1] = RoundedCos(b);

  if (!(Alfa > 90)) return;
  if (Alfa >= 270) {
    M[0][0] = -M[0][0];
    M[1][1] = -M[1][1];
    return;
  }
  // Puts back the quarter turns taken off above: one for 100, two for 200.
  const int quarterTurns = Alfa > 180 ? 2 : 1;
  for (int k = 0; k < quarterTurns; ++k) {
    // Both rows are copied first because each is overwritten from the other. Two passes negate
    // both rows.
    const double m11 = M[0][0], m12 = M[0][1], m21 = M[1][0], m22 = M[1][1];
    M[0][0] = -m21;
    M[0][1] = -m22;
    M[1][0] = m11;
    M[1][1] = m12;
  }
}
