// Closed-form solvers for quadratic, cubic and quartic equations.
//
// They work in double precision and hand back floats: in single precision the
// resolvent root of a quartic such as x^4 - 5x^2 + 4 comes out a few 1e-7 off,
// enough to turn a vanishing term negative and lose every root.
#include "math/mSolver.h"

#include "math/mMathFn.h"  // M_PI_D

#include <algorithm>
#include <cmath>

namespace
{
bool isZero(F64 v)
{
   return v > -1e-8 && v < 1e-8;
}

/// The roots are first found for the depressed polynomial; this shifts them
/// back and sorts them.
U32 shiftAndSort(F64* x, U32 count, F64 shift)
{
   for (U32 i = 0; i < count; i++)
      x[i] -= shift;
   std::sort(x, x + count);
   return count;
}

/// 0 for a vanishing value, no root (false) for a negative one, else the square root.
bool rootOrZero(F64& v)
{
   if (isZero(v))
      v = 0.0;
   else if (v < 0.0)
      return false;
   else
      v = std::sqrt(v);
   return true;
}

U32 quadratic(F64 a, F64 b, F64 c, F64* x)
{
   if (isZero(a))
   {
      if (isZero(b))
         return 0;
      x[0] = -c / b;
      return 1;
   }
   const F64 discriminant = b * b - 4.0 * a * c;
   if (isZero(discriminant))
   {
      x[0] = -b / (2.0 * a);
      return 1;
   }
   if (discriminant < 0.0)
      return 0;
   const F64 root = std::sqrt(discriminant);
   x[0] = (-b + root) / (2.0 * a);
   x[1] = (-b - root) / (2.0 * a);
   if (x[1] < x[0])
      std::swap(x[0], x[1]);
   return 2;
}

U32 cubic(F64 a, F64 b, F64 c, F64 d, F64* x)
{
   if (isZero(a))
      return quadratic(b, c, d, x);

   const F64 k1 = b / a;
   const F64 k2 = c / a;
   const F64 k3 = d / a;
   const F64 p = (k2 - k1 * k1 / 3.0) / 3.0;
   const F64 q = ((2.0 / 27.0) * k1 * k1 * k1 - k1 * k2 / 3.0 + k3) / 2.0;
   const F64 discriminant = q * q + p * p * p;

   U32 count;
   if (isZero(discriminant))
   {
      if (isZero(q))
      {
         x[0] = 0.0;
         count = 1;
      }
      else
      {
         const F64 u = std::cbrt(-q);
         x[0] = 2.0 * u;
         x[1] = -u;
         count = 2;
      }
   }
   else if (discriminant < 0.0)
   {
      // Rounding may carry the cosine just past +-1, where acos has no value.
      const F64 phi = std::acos(std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0)) / 3.0;
      const F64 t = 2.0 * std::sqrt(-p);
      x[0] = t * std::cos(phi);
      x[1] = -t * std::cos(phi + M_PI_D / 3.0);
      x[2] = -t * std::cos(phi - M_PI_D / 3.0);
      count = 3;
   }
   else
   {
      const F64 root = std::sqrt(discriminant);
      x[0] = std::cbrt(root - q) - std::cbrt(root + q);
      count = 1;
   }
   return shiftAndSort(x, count, k1 / 3.0);
}

U32 quartic(F64 a, F64 b, F64 c, F64 d, F64 e, F64* x)
{
   if (isZero(a))
      return cubic(b, c, d, e, x);

   const F64 k1 = b / a;
   const F64 k2 = c / a;
   const F64 k3 = d / a;
   const F64 k4 = e / a;
   const F64 k1Squared = k1 * k1;
   const F64 p = k2 - 0.375 * k1Squared;
   const F64 q = k1Squared * k1 * 0.125 - k1 * k2 * 0.5 + k3;
   const F64 r = -0.01171875 * k1Squared * k1Squared + k1Squared * k2 * 0.0625 - k1 * k3 * 0.25 + k4;

   U32 count;
   if (isZero(r))
   {
      count = cubic(1.0, 0.0, p, q, x);
      x[count++] = 0.0;
   }
   else
   {
      F64 resolvent[3];
      if (cubic(1.0, -p * 0.5, -r, r * p * 0.5 - q * q * 0.125, resolvent) == 0)
         return 0;
      const F64 z = resolvent[0];
      F64 u = z * z - r;
      F64 v = 2.0 * z - p;
      if (!rootOrZero(u) || !rootOrZero(v))
         return 0;
      const F64 signedV = q < 0.0 ? -v : v;
      count = quadratic(1.0, signedV, z - u, x);
      count += quadratic(1.0, -signedV, z + u, x + count);
   }
   return shiftAndSort(x, count, k1 * 0.25);
}

U32 toFloats(const F64* roots, U32 count, F32* x)
{
   for (U32 i = 0; i < count; i++)
      x[i] = F32(roots[i]);
   return count;
}
}

namespace Math
{
F32 cubeRoot(F32 x)
{
   return x < 0.0f ? -std::pow(-x, 0.33333334f) : std::pow(x, 0.33333334f);
}

U32 solveQuadratic(F32 a, F32 b, F32 c, F32 x[2])
{
   F64 roots[2];
   return toFloats(roots, quadratic(a, b, c, roots), x);
}

U32 solveCubic(F32 a, F32 b, F32 c, F32 d, F32 x[3])
{
   F64 roots[3];
   return toFloats(roots, cubic(a, b, c, d, roots), x);
}

U32 solveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32 x[4])
{
   F64 roots[4];
   return toFloats(roots, quartic(a, b, c, d, e, roots), x);
}
}
