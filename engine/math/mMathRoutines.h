#pragma once
// The routine table: the math operations every caller reaches through function
// pointers, so that faster versions can be installed for the processor at hand.
#include "platform/types.h"

struct Point2F;
struct Point3F;
struct Point4F;
struct Point2D;
struct Point3D;
struct MatrixF;
struct PlaneF;

struct MathRoutineTable
{
   // Slot order matters to no caller; it is kept as the table has always been laid out.
   static S32 (*mulDivS)(S32 a, S32 b, S32 c);  ///< a*b/c, 64-bit product
   static U32 (*mulDivU)(U32 a, U32 b, U32 c);
   static F32 (*catmullRom)(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);
   static void (*point2FNormalize)(Point2F& p);
   static void (*point2FNormalizeTo)(Point2F& p, F32 length);
   static void (*doublePoint2Normalize)(Point2D& p);
   static void (*doublePoint2NormalizeTo)(Point2D& p, F64 length);
   static void (*doublePoint3NormalizeTo)(Point3D& p, F64 length);
   static void (*point3FNormalize)(Point3F& p);  ///< a zero vector becomes (0, 0, 1)
   static void (*point3FNormalizeTo)(Point3F& p, F32 length);
   static void (*point3FInterpolate)(const Point3F& from, const Point3F& to, F32 t, Point3F& out);
   static void (*doublePoint3Normalize)(Point3D& p);
   static void (*doublePoint3Interpolate)(const Point3D& from, const Point3D& to, F64 t, Point3D& out);
   /// out[i] = v . point i, the points `stride` bytes apart.
   static void (*point3FDotArray)(const Point3F& v, const void* first, U32 count, U32 stride, F32* out);
   /// out[k] = v . point indices[k], the points `stride` bytes apart.
   static void (*point3FDotArrayIndexed)(const Point3F& v, const void* points, U32 count, U32 stride,
                                         const U32* indices, F32* out);
   static void (*quatToMatrix)(F32 x, F32 y, F32 z, F32 w, MatrixF& out);
   static void (*eulerToMatrix)(const Point3F& angles, MatrixF& out);
   static void (*eulerPosToMatrix)(const Point3F& angles, const Point3F& position, MatrixF& out);
   static void (*matrixIdentity)(MatrixF& m);
   static void (*matrixInverse)(MatrixF& m);        ///< no check for a zero determinant
   static void (*matrixAffineInverse)(MatrixF& m);  ///< rotation and translation only
   static void (*matrixTranspose)(MatrixF& m);
   static void (*matrixScale)(MatrixF& m, const Point3F& scale);
   static void (*matrixNormalize)(MatrixF& m);
   static F32 (*matrixDeterminant)(const MatrixF& m);  ///< of the 3x3 part
   /// out = a * b; out must be neither a nor b.
   static void (*matrixMultiply)(const MatrixF& a, const MatrixF& b, MatrixF& out);
   static void (*matrixMulPoint4)(const MatrixF& m, const Point4F& in, Point4F& out);
   static void (*matrixTransformPlane)(const MatrixF& m, const Point3F& scale, const PlaneF& in, PlaneF& out);
   static void (*matrixTransformBox)(const MatrixF& m, Point3F& min, Point3F& max);
};

namespace Math
{
/// Installs the routines for the processor features in `properties` (the bits
/// of the processor record); 0 means every detected feature, otherwise only
/// the named features that were also detected.
void init(U32 properties);

void installC();
void installAsm();
void install3DNow();
void installSSE();

/// The product versions the installers choose between. They agree bit for bit
/// with the plain slot: each output row is the sum of the rows of b weighted
/// by that row of a, added in the same order.
void matrixMultiplyC(const MatrixF& a, const MatrixF& b, MatrixF& out);
void matrixMultiplyRows(const MatrixF& a, const MatrixF& b, MatrixF& out);
void matrixMultiplySSE(const MatrixF& a, const MatrixF& b, MatrixF& out);
}
