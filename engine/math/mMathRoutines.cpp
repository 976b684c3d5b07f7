// The plain versions of the table routines, the table itself and its installers.
#include "math/mMathRoutines.h"

#include "console/console.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "platform/platformCPU.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// A zero divisor gives 0 instead of a trap; a quotient beyond 32 bits keeps its low bits.
S32 mulDivSC(S32 a, S32 b, S32 c)
{
   // The product is formed in 64 bits before dividing: 100000 * 100000 / 50000 gives 200000,
   // although the product itself exceeds 32 bits.
   return c == 0 ? 0 : S32(S64(a) * b / c);
}

U32 mulDivUC(U32 a, U32 b, U32 c)
{
   return c == 0 ? 0 : U32(U64(a) * b / c);
}

F32 catmullRomC(F32 t, F32 p0, F32 p1, F32 p2, F32 p3)
{
   // The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents. Evenly
   // spaced values 0, 1, 2, 3 at t = 0.5 give 1.5.
   return 0.5f * (2.0f * p1 + t * (p2 - p0) + t * t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) +
                  t * t * t * (3.0f * p1 - 3.0f * p2 + p3 - p0));
}

// Scales a 2D or 3D point to the given length; a zero point divides by zero.
template <typename Point, typename Real>
void scale2To(Point& p, Real length)
{
   // The factor is fixed before either component changes. Scaling (3, 4) to length 10 gives 10 / 5
   // = 2, hence (6, 8).
   const Real factor = length / std::sqrt(p.x * p.x + p.y * p.y);
   p.x *= factor;
   p.y *= factor;
}

template <typename Point, typename Real>
void scale3To(Point& p, Real length)
{
   const Real factor = length / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
   p.x *= factor;
   p.y *= factor;
   p.z *= factor;
}

void point2FNormalizeC(Point2F& p)
{
   // Real is deduced from both arguments, so the literal must match the point's component type:
   // 1.0f here, 1.0 for the double points.
   scale2To(p, 1.0f);
}

void point2FNormalizeToC(Point2F& p, F32 length)
{
   scale2To(p, length);
}

void doublePoint2NormalizeC(Point2D& p)
{
   scale2To(p, 1.0);
}

void doublePoint2NormalizeToC(Point2D& p, F64 length)
{
   scale2To(p, length);
}

void doublePoint3NormalizeToC(Point3D& p, F64 length)
{
   scale3To(p, length);
}

void point3FNormalizeC(Point3F& p)
{
   // The squared length can underflow to 0 for a tiny non-zero vector, such as one with components
   // of 1e-30; that vector also takes the branch below and becomes (0, 0, 1).
   const F32 squared = p.x * p.x + p.y * p.y + p.z * p.z;
   if (squared == 0.0f)
   {
      p.set(0, 0, 1);
      return;
   }
   const F32 factor = 1.0f / std::sqrt(squared);
   p *= factor;
}

void point3FNormalizeToC(Point3F& p, F32 length)
{
   // The zero test of point3FNormalizeC is not repeated here, so the caller must pass a non-zero
   // point.
   scale3To(p, length);
}

// Blends linearly without clamping t, so values outside 0 to 1 extrapolate. From 2 to 10 at t =
// 0.25 gives 0.75 * 2 + 0.25 * 10 = 4. All three results are computed before out is written, so
// out may be from or to.
void point3FInterpolateC(const Point3F& from, const Point3F& to, F32 t, Point3F& out)
{
   const F32 inverse = 1.0f - t;
   out.set(inverse * from.x + t * to.x, inverse * from.y + t * to.y, inverse * from.z + t * to.z);
}

void doublePoint3NormalizeC(Point3D& p)
{
   scale3To(p, 1.0);
}

void doublePoint3InterpolateC(const Point3D& from, const Point3D& to, F64 t, Point3D& out)
{
   const F64 inverse = 1.0 - t;
   out = Point3D(inverse * from.x + t * to.x, inverse * from.y + t * to.y, inverse * from.z + t * to.z);
}

// Points may sit anywhere in a caller's records, so they are copied out rather
// than read in place.
Point3F pointAt(const void* base, U32 index, U32 stride)
{
   Point3F p;
   // The stride is the size of the whole record, not of the point: index 3 with stride 32 reads at
   // byte 96. The index is cast first so that the offset is computed in dsize_t instead of U32.
   std::memcpy(&p, static_cast<const U8*>(base) + dsize_t(index) * stride, sizeof(p));
   return p;
}

// Results are packed one after another in out whatever the stride of the input; out needs room for
// count values, and a count of 0 writes nothing.
void point3FDotArrayC(const Point3F& v, const void* first, U32 count, U32 stride, F32* out)
{
   for (U32 i = 0; i < count; i++)
      out[i] = mDot(v, pointAt(first, i, stride));
}

// Results follow the order of the index list, not of the points: indices {5, 2} put point 5 in
// out[0] and point 2 in out[1]. A repeated index is simply computed again.
void point3FDotArrayIndexedC(const Point3F& v, const void* points, U32 count, U32 stride, const U32* indices,
                             F32* out)
{
   for (U32 k = 0; k < count; k++)
      out[k] = mDot(v, pointAt(points, indices[k], stride));
}

// Writes all 16 elements, which the MatrixF constructor relies on because its storage starts out
// uninitialised.
void matrixIdentityC(MatrixF& m)
{
   static const F32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
   std::memcpy(m.m, identity, sizeof(identity));
}

/// Clears the translation and bottom row around a rotation just written.
void clearNonRotation(MatrixF& m)
{
   m[3] = m[7] = m[11] = 0.0f;
   m[12] = m[13] = m[14] = 0.0f;
   m[15] = 1.0f;
}

// Expects a unit quaternion, since nothing here divides by its length. The sense of rotation
// matches eulerToMatrixC: z = w = 0.7071, a quarter turn, gives m[1] = 1 and m[4] = -1, just as an
// Euler z of pi/2 does.
void quatToMatrixC(F32 x, F32 y, F32 z, F32 w, MatrixF& m)
{
   // Doubling the components first folds the factor 2 of every product term into the values below.
   const F32 x2 = x + x, y2 = y + y, z2 = z + z;
   const F32 xx = x * x2, yy = y * y2, zz = z * z2;
   const F32 xy = x * y2, xz = x * z2, yz = y * z2;
   const F32 wx = w * x2, wy = w * y2, wz = w * z2;
   m[0] = 1.0f - yy - zz;
   m[1] = xy + wz;
   m[2] = xz - wy;
   m[4] = xy - wz;
   m[5] = 1.0f - xx - zz;
   m[6] = yz + wx;
   m[8] = xz + wy;
   m[9] = yz - wx;
   m[10] = 1.0f - xx - yy;
   clearNonRotation(m);
}

// Builds the rotation from angles in radians. For column vectors the result is the product Y * X *
// Z, so a point is turned about z first, then x, then y. The shortcuts for no angle or one angle
// give the same rotation as the full formula with less trigonometry.
void eulerToMatrixC(const Point3F& e, MatrixF& m)
{
   // Each comparison counts as 0 or 1. Negative zero compares equal to zero and so counts as no
   // rotation.
   const int nonZero = (e.x != 0.0f) + (e.y != 0.0f) + (e.z != 0.0f);
   if (nonZero == 0)
   {
      matrixIdentityC(m);
      return;
   }
   F32 sx, cx, sy, cy, sz, cz;
   if (nonZero == 1)
   {
      // One rotation alone: only its own elements differ from the identity.
      matrixIdentityC(m);
      // Exactly one angle is non-zero here, so failing the x and y tests leaves z. Only the sine
      // and cosine of that angle are computed; the other locals stay unset and must not be read.
      if (e.x != 0.0f)
      {
         mSinCos(e.x, sx, cx);
         m[5] = cx, m[6] = sx, m[9] = -sx, m[10] = cx;
      }
      else if (e.y != 0.0f)
      {
         mSinCos(e.y, sy, cy);
         m[0] = cy, m[2] = -sy, m[8] = sy, m[10] = cy;
      }
      else
      {
         mSinCos(e.z, sz, cz);
         m[0] = cz, m[1] = sz, m[4] = -sz, m[5] = cz;
      }
      return;
   }
   mSinCos(e.x, sx, cx);
   mSinCos(e.y, sy, cy);
   mSinCos(e.z, sz, cz);
   // When x is a quarter turn, cx is 0 and sx is 1, so these terms reduce to the sine and cosine
   // of y + z; the two angles can then no longer be told apart.
   m[0] = cz * cy - sx * sy * sz;
   m[1] = sx * sy * cz + sz * cy;
   m[2] = -sy * cx;
   m[4] = -sz * cx;
   m[5] = cz * cx;
   m[6] = sx;
   m[8] = sy * cz + sx * sz * cy;
   m[9] = sy * sz - sx * cz * cy;
   m[10] = cy * cx;
   clearNonRotation(m);
}

void eulerPosToMatrixC(const Point3F& e, const Point3F& position, MatrixF& m)
{
   // The rotation has to come first, because every path through eulerToMatrixC clears the
   // translation and would wipe out a position set earlier.
   eulerToMatrixC(e, m);
   m.setPosition(position);
}

// Expands along the first row, with the minus sign of the middle term folded into its factor
// order. Translation and bottom row play no part: a pure scale of (2, 3, 4) gives 24.
F32 matrixDeterminantC(const MatrixF& m)
{
   return m[0] * (m[5] * m[10] - m[6] * m[9]) + m[1] * (m[6] * m[8] - m[4] * m[10]) +
          m[2] * (m[4] * m[9] - m[5] * m[8]);
}

/// The translation becomes -(R * t) for the 3x3 part R already in place.
void invertTranslation(MatrixF& m)
{
   // The old translation is copied because the first assignment below overwrites m[3] while the
   // later rows still need it. With an identity rotation, (1, 2, 3) becomes (-1, -2, -3).
   const Point3F t = m.getPosition();
   m[3] = -(m[0] * t.x + m[1] * t.y + m[2] * t.z);
   m[7] = -(m[4] * t.x + m[5] * t.y + m[6] * t.z);
   m[11] = -(m[8] * t.x + m[9] * t.y + m[10] * t.z);
}

// Divides the cofactors of the 3x3 part by its determinant, then derives the translation from the
// new 3x3 part. The bottom row is left as it is, so the matrix is expected to have 0, 0, 0, 1
// there. A uniform scale of 2 with translation (4, 0, 0) becomes scale 0.5 with translation (-2,
// 0, 0).
void matrixInverseC(MatrixF& m)
{
   const F32 k = 1.0f / matrixDeterminantC(m);
   // The results are gathered apart from m because each cofactor reads elements that writing in
   // place would already have replaced.
   F32 r[9];
   r[0] = (m[5] * m[10] - m[6] * m[9]) * k;
   r[1] = (m[2] * m[9] - m[1] * m[10]) * k;
   r[2] = (m[1] * m[6] - m[2] * m[5]) * k;
   r[3] = (m[6] * m[8] - m[4] * m[10]) * k;
   r[4] = (m[0] * m[10] - m[2] * m[8]) * k;
   r[5] = (m[2] * m[4] - m[0] * m[6]) * k;
   r[6] = (m[4] * m[9] - m[5] * m[8]) * k;
   r[7] = (m[1] * m[8] - m[0] * m[9]) * k;
   r[8] = (m[0] * m[5] - m[1] * m[4]) * k;
   for (U32 row = 0; row < 3; row++)
      for (U32 col = 0; col < 3; col++)
         m(row, col) = r[3 * row + col];
   invertTranslation(m);
}

// Swaps the three off-diagonal pairs of the 3x3 part. This equals the inverse only when the
// columns are of unit length and perpendicular.
void transposeRotation(MatrixF& m)
{
   std::swap(m[1], m[4]);
   std::swap(m[2], m[8]);
   std::swap(m[6], m[9]);
}

void matrixAffineInverseC(MatrixF& m)
{
   // The transpose must come first, since invertTranslation needs the inverted rotation in place.
   // Scale breaks this shortcut: a diagonal of 2 stays 2, where a true inverse needs 0.5.
   transposeRotation(m);
   invertTranslation(m);
}

void matrixTransposeC(MatrixF& m)
{
   // Together with the swaps below this transposes the full 4x4 matrix, so the translation ends up
   // in the bottom row, where mulP does not read it.
   transposeRotation(m);
   std::swap(m[3], m[12]);
   std::swap(m[7], m[13]);
   std::swap(m[11], m[14]);
}

// Multiplies the first three columns, which equals m * S for a diagonal scale S: points are scaled
// first, then rotated. The translation column keeps its values.
void matrixScaleC(MatrixF& m, const Point3F& s)
{
   for (U32 row = 0; row < 4; row++)
   {
      m(row, 0) *= s.x;
      m(row, 1) *= s.y;
      m(row, 2) *= s.z;
   }
}

// Rebuilds perpendicular unit axes from columns 0 and 1, which must not be parallel. Column 0
// keeps its direction, column 2 is replaced by their cross product, and column 1 is recomputed
// from those two. The old column 2 is ignored, so any mirroring it held is lost; the translation
// is untouched.
void matrixNormalizeC(MatrixF& m)
{
   Point3F col0 = m.getColumn(0);
   Point3F col1 = m.getColumn(1);
   Point3F col2 = mCross(col0, col1);
   col1 = mCross(col2, col0);
   // Lengths are fixed last because the cross products carry the lengths of their inputs. The
   // calls go through the table, so whichever routine is installed is used.
   MathRoutineTable::point3FNormalize(col0);
   MathRoutineTable::point3FNormalize(col1);
   MathRoutineTable::point3FNormalize(col2);
   m.setColumn(0, col0);
   m.setColumn(1, col1);
   m.setColumn(2, col2);
}

void matrixMulPoint4C(const MatrixF& m, const Point4F& in, Point4F& out)
{
   // The copy lets in and out be the same point.
   const Point4F p = in;
   out.x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * p.w;
   out.y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7] * p.w;
   out.z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11] * p.w;
   out.w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15] * p.w;
}

// Transforms a plane by scale first, then by m, which should hold only rotation and translation.
// The normal and one point on the plane travel separately, and d is recomputed from both. With an
// identity m and scale (1, 1, 3), the plane z = 2 (normal (0, 0, 1), d = -2) becomes z = 6 with d
// = -6.
void matrixTransformPlaneC(const MatrixF& m, const Point3F& scale, const PlaneF& in, PlaneF& out)
{
   // Normals scale inversely: stretching x + y = 0 by 2 along x gives x/2 + y = 0, so (1, 1, 0)
   // becomes (0.5, 1, 0). No scale component may be zero, and the length must be restored
   // afterwards.
   Point3F normal(in.normal.x / scale.x, in.normal.y / scale.y, in.normal.z / scale.z);
   m.mulV(normal);
   MathRoutineTable::point3FNormalize(normal);

   // For a unit normal n, the point -d * n satisfies the plane equation. Out is written only after
   // this last read of in, so both may be the same plane.
   Point3F onPlane = in.normal * -in.d;
   onPlane.set(onPlane.x * scale.x, onPlane.y * scale.y, onPlane.z * scale.z);
   m.mulP(onPlane);

   out.normal = normal;
   out.d = -mDot(normal, onPlane);
}

// Finds the axis-aligned box around the transformed box without visiting its eight corners. A
// rotated box generally needs a larger enclosing one, so repeated transforms can make it grow.
void matrixTransformBoxC(const MatrixF& m, Point3F& min, Point3F& max)
{
   const F32 oldMin[3] = {min.x, min.y, min.z};
   const F32 oldMax[3] = {max.x, max.y, max.z};
   // Both bounds start at the translation, and each matrix element then adds its smaller product
   // to the minimum and its larger one to the maximum. With element -2, range 1 to 3 and
   // translation 10, the products are -2 and -6, giving 4 to 8.
   F32 newMin[3] = {m[3], m[7], m[11]};
   F32 newMax[3] = {m[3], m[7], m[11]};
   for (U32 row = 0; row < 3; row++)
      for (U32 col = 0; col < 3; col++)
      {
         const F32 a = m(row, col) * oldMin[col];
         const F32 b = m(row, col) * oldMax[col];
         newMin[row] += a < b ? a : b;
         newMax[row] += a < b ? b : a;
      }
   min.set(newMin[0], newMin[1], newMin[2]);
   max.set(newMax[0], newMax[1], newMax[2]);
}
}

// The slots are initialised with function addresses, which happens before any constructor of a
// global object runs, so such objects can use matrices and points before Math::init is called.
S32 (*MathRoutineTable::mulDivS)(S32, S32, S32) = mulDivSC;
U32 (*MathRoutineTable::mulDivU)(U32, U32, U32) = mulDivUC;
F32 (*MathRoutineTable::catmullRom)(F32, F32, F32, F32, F32) = catmullRomC;
void (*MathRoutineTable::point2FNormalize)(Point2F&) = point2FNormalizeC;
void (*MathRoutineTable::point2FNormalizeTo)(Point2F&, F32) = point2FNormalizeToC;
void (*MathRoutineTable::doublePoint2Normalize)(Point2D&) = doublePoint2NormalizeC;
void (*MathRoutineTable::doublePoint2NormalizeTo)(Point2D&, F64) = doublePoint2NormalizeToC;
// installC does not assign this slot, so it relies on the value given here.
void (*MathRoutineTable::doublePoint3NormalizeTo)(Point3D&, F64) = doublePoint3NormalizeToC;
void (*MathRoutineTable::point3FNormalize)(Point3F&) = point3FNormalizeC;
void (*MathRoutineTable::point3FNormalizeTo)(Point3F&, F32) = point3FNormalizeToC;
void (*MathRoutineTable::point3FInterpolate)(const Point3F&, const Point3F&, F32, Point3F&) = point3FInterpolateC;
void (*MathRoutineTable::doublePoint3Normalize)(Point3D&) = doublePoint3NormalizeC;
void (*MathRoutineTable::doublePoint3Interpolate)(const Point3D&, const Point3D&, F64, Point3D&) =
   doublePoint3InterpolateC;
void (*MathRoutineTable::point3FDotArray)(const Point3F&, const void*, U32, U32, F32*) = point3FDotArrayC;
void (*MathRoutineTable::point3FDotArrayIndexed)(const Point3F&, const void*, U32, U32, const U32*, F32*) =
   point3FDotArrayIndexedC;
void (*MathRoutineTable::quatToMatrix)(F32, F32, F32, F32, MatrixF&) = quatToMatrixC;
void (*MathRoutineTable::eulerToMatrix)(const Point3F&, MatrixF&) = eulerToMatrixC;
void (*MathRoutineTable::eulerPosToMatrix)(const Point3F&, const Point3F&, MatrixF&) = eulerPosToMatrixC;
void (*MathRoutineTable::matrixIdentity)(MatrixF&) = matrixIdentityC;
void (*MathRoutineTable::matrixInverse)(MatrixF&) = matrixInverseC;
void (*MathRoutineTable::matrixAffineInverse)(MatrixF&) = matrixAffineInverseC;
void (*MathRoutineTable::matrixTranspose)(MatrixF&) = matrixTransposeC;
void (*MathRoutineTable::matrixScale)(MatrixF&, const Point3F&) = matrixScaleC;
void (*MathRoutineTable::matrixNormalize)(MatrixF&) = matrixNormalizeC;
F32 (*MathRoutineTable::matrixDeterminant)(const MatrixF&) = matrixDeterminantC;
// This is the one slot with alternative versions in the installers, so its plain version is
// declared in the header instead of staying local.
void (*MathRoutineTable::matrixMultiply)(const MatrixF&, const MatrixF&, MatrixF&) = Math::matrixMultiplyC;
void (*MathRoutineTable::matrixMulPoint4)(const MatrixF&, const Point4F&, Point4F&) = matrixMulPoint4C;
void (*MathRoutineTable::matrixTransformPlane)(const MatrixF&, const Point3F&, const PlaneF&, PlaneF&) =
   matrixTransformPlaneC;
void (*MathRoutineTable::matrixTransformBox)(const MatrixF&, Point3F&, Point3F&) = matrixTransformBoxC;

namespace Math
{
void matrixMultiplyC(const MatrixF& a, const MatrixF& b, MatrixF& out)
{
   // The four products are added from left to right, and the other versions must keep that order
   // to give equal bits. Elements of out are written while a and b are still being read, which is
   // why out may be neither.
   for (U32 row = 0; row < 4; row++)
      for (U32 col = 0; col < 4; col++)
         out(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                         a(row, 3) * b(3, col);
}

// Every slot but the double-precision normalise-to, which no installer replaces.
void installC()
{
   // Assigning the plain versions again also undoes earlier installs, so a second init with fewer
   // features falls back properly.
   MathRoutineTable::mulDivS = mulDivSC;
   MathRoutineTable::mulDivU = mulDivUC;
   MathRoutineTable::catmullRom = catmullRomC;
   MathRoutineTable::point2FNormalize = point2FNormalizeC;
   MathRoutineTable::point2FNormalizeTo = point2FNormalizeToC;
   MathRoutineTable::doublePoint2Normalize = doublePoint2NormalizeC;
   MathRoutineTable::doublePoint2NormalizeTo = doublePoint2NormalizeToC;
   MathRoutineTable::point3FNormalize = point3FNormalizeC;
   MathRoutineTable::point3FNormalizeTo = point3FNormalizeToC;
   MathRoutineTable::point3FInterpolate = point3FInterpolateC;
   MathRoutineTable::doublePoint3Normalize = doublePoint3NormalizeC;
   MathRoutineTable::doublePoint3Interpolate = doublePoint3InterpolateC;
   MathRoutineTable::point3FDotArray = point3FDotArrayC;
   MathRoutineTable::point3FDotArrayIndexed = point3FDotArrayIndexedC;
   MathRoutineTable::quatToMatrix = quatToMatrixC;
   MathRoutineTable::eulerToMatrix = eulerToMatrixC;
   MathRoutineTable::eulerPosToMatrix = eulerPosToMatrixC;
   MathRoutineTable::matrixIdentity = matrixIdentityC;
   MathRoutineTable::matrixInverse = matrixInverseC;
   MathRoutineTable::matrixAffineInverse = matrixAffineInverseC;
   MathRoutineTable::matrixTranspose = matrixTransposeC;
   MathRoutineTable::matrixScale = matrixScaleC;
   MathRoutineTable::matrixNormalize = matrixNormalizeC;
   MathRoutineTable::matrixDeterminant = matrixDeterminantC;
   MathRoutineTable::matrixMultiply = matrixMultiplyC;
   MathRoutineTable::matrixMulPoint4 = matrixMulPoint4C;
   MathRoutineTable::matrixTransformPlane = matrixTransformPlaneC;
   MathRoutineTable::matrixTransformBox = matrixTransformBoxC;
}

// On a 64-bit processor the plain multiply-divide already compiles to the
// widening multiply and the 64-by-32 divide, so these are the ones installed.
void installAsm()
{
   MathRoutineTable::mulDivS = mulDivSC;
   MathRoutineTable::mulDivU = mulDivUC;
}

// Replaces only the matrix product; every other slot keeps what was installed before.
void install3DNow()
{
   MathRoutineTable::matrixMultiply = matrixMultiplyRows;
}

void installSSE()
{
   MathRoutineTable::matrixMultiply = matrixMultiplySSE;
}

// Later installers overwrite slots set by earlier ones, so the order below is a priority: plain
// versions first, SSE last. The processor record must be filled in beforehand. The slots are
// written without a lock, so no other thread may be using the table meanwhile.
void init(U32 properties)
{
   const U32 detected = gProcessor.properties;
   // A request can only narrow the detected set. If none of the requested features was detected,
   // flags is 0 and the plain routines remain.
   const U32 flags = properties ? (properties & detected) : detected;

   Con::printf("Math Init:");
   Con::printf("   Installing Standard C extensions");
   installC();
   Con::printf("   Installing Assembly extensions");
   installAsm();
   if (flags & Processor::PropertyFPU)
      Con::printf("   Installing FPU extensions");
   if (flags & Processor::PropertyMMX)
   {
      Con::printf("   Installing MMX extensions");
      // 3DNow is considered only when MMX is also selected; asking for 3DNow alone installs
      // nothing extra.
      if (flags & Processor::Property3DNow)
      {
         Con::printf("   Installing 3DNow extensions");
         install3DNow();
      }
   }
   // When both are selected, this replaces the matrix product that install3DNow has just set.
   if (flags & Processor::PropertySSE)
   {
      Con::printf("   Installing SSE extensions");
      installSSE();
   }
   Con::printf(" ");
}
}
