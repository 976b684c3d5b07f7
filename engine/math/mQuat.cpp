// Quaternion and angle-axis conversions.
#include "math/mQuat.h"

#include "math/mMathFn.h"

#include <cmath>

namespace
{
/// A turn about an axis often has no part about another (a ball without side spin): a
/// zero half angle needs no call, as its sine is the zero itself, sign kept, and its
/// cosine one.
void halfAngleSinCos(F32 angle, F32& s, F32& c)
{
   const F32 half = -angle * 0.5f;
   if (half == 0.0f)
   {
      s = half;
      c = 1.0f;
      return;
   }
   mSinCos(half, s, c);
}
} // namespace

QuatF& QuatF::setFromEuler(const Point3F& angles)
{
   F32 sx, cx, sy, cy, sz, cz;
   halfAngleSinCos(angles.x, sx, cx);
   halfAngleSinCos(angles.y, sy, cy);
   halfAngleSinCos(angles.z, sz, cz);
   w = sx * sy * sz + cx * cy * cz;
   x = sx * cy * cz + cx * sy * sz;
   y = cx * sy * cz - sx * sz * cy;
   z = cx * sz * cy - sx * sy * cz;
   return *this;
}

QuatF& QuatF::setFromMatrix(const MatrixF& m)
{
   const F32 trace = m[0] + m[5] + m[10];
   if (trace > 0.0f)
   {
      const F32 s = std::sqrt(trace + 1.0f);
      w = s * 0.5f;
      const F32 k = 0.5f / s;
      x = (m[6] - m[9]) * k;
      y = (m[8] - m[2]) * k;
      z = (m[1] - m[4]) * k;
      return *this;
   }

   U32 i = m(1, 1) > m(0, 0) ? 1 : 0;
   if (m(2, 2) > m(i, i))
      i = 2;
   const U32 j = (i + 1) % 3;
   const U32 l = (j + 1) % 3;
   const F32 s = std::sqrt(m(i, i) - (m(l, l) + m(j, j)) + 1.0f);
   const F32 k = 0.5f / s;
   F32 q[3];
   q[i] = s * 0.5f;
   q[j] = (m(j, i) + m(i, j)) * k;
   q[l] = (m(l, i) + m(i, l)) * k;
   x = q[0];
   y = q[1];
   z = q[2];
   w = (m(j, l) - m(l, j)) * k;
   return *this;
}

void QuatF::setMatrix(MatrixF& out) const
{
   if (x * x + y * y + z * z < 1e-19f)
      out.identity();
   else
      MathRoutineTable::quatToMatrix(x, y, z, w, out);
}

AngAxisF& AngAxisF::setFromQuat(const QuatF& q)
{
   // Rounding can push w of a unit quaternion just past 1; acos and the
   // square root would then give NaN where the rotation is really none.
   const F32 w = mClampF(q.w, -1.0f, 1.0f);
   angle = 2.0f * std::acos(w);
   const F32 s = std::sqrt(1.0f - w * w);
   if (s == 0.0f)
      axis.set(1, 0, 0);
   else
      axis.set(q.x / s, q.y / s, q.z / s);
   return *this;
}

AngAxisF& AngAxisF::setFromMatrix(const MatrixF& m)
{
   QuatF q;
   q.setFromMatrix(m);
   return setFromQuat(q);
}

void AngAxisF::setMatrix(MatrixF& out) const
{
   F32 s, c;
   mSinCos(angle * 0.5f, s, c);
   const QuatF q(axis.x * s, axis.y * s, axis.z * s, c);
   q.setMatrix(out);
}
