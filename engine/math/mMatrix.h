/*
 * Wraps 16 floats with operations that mostly forward to the routine table, so the installed
 * versions do the heavy work. Building, inverting, scaling and multiplying change the matrix in
 * place and return it for chaining, while transforming points and reading columns leave it alone.
 * The multiply slot forbids an output that is also an input, and the wrappers here uphold that by
 * copying operands first.
 */
#pragma once
// 4x4 float matrix, row-major: element (row r, column c) at index 4r + c, the
// translation in elements 3, 7 and 11. Points transform as column vectors.
#include "math/mMathRoutines.h"
#include "math/mPoint.h"

struct MatrixF
{
   F32 m[16];

   /// A new matrix is the identity.
   MatrixF() { identity(); }
   // The base storage is not cleared first; the Euler routine behind set writes all 16 elements.
   explicit MatrixF(const Point3F& eulerAngles) { set(eulerAngles); }
   MatrixF(const Point3F& eulerAngles, const Point3F& position) { set(eulerAngles, position); }

   F32& operator[](U32 i) { return m[i]; }
   F32 operator[](U32 i) const { return m[i]; }
   // Neither form of indexing checks its range; rows and columns run from 0 to 3.
   F32& operator()(U32 row, U32 col) { return m[4 * row + col]; }
   F32 operator()(U32 row, U32 col) const { return m[4 * row + col]; }

   MatrixF& identity() { MathRoutineTable::matrixIdentity(*this); return *this; }
   MatrixF& set(const Point3F& eulerAngles) { MathRoutineTable::eulerToMatrix(eulerAngles, *this); return *this; }
   MatrixF& set(const Point3F& eulerAngles, const Point3F& position)
   {
      MathRoutineTable::eulerPosToMatrix(eulerAngles, position, *this);
      return *this;
   }

   MatrixF& inverse() { MathRoutineTable::matrixInverse(*this); return *this; }
   MatrixF& affineInverse() { MathRoutineTable::matrixAffineInverse(*this); return *this; }
   MatrixF& transpose() { MathRoutineTable::matrixTranspose(*this); return *this; }
   MatrixF& scale(const Point3F& s) { MathRoutineTable::matrixScale(*this, s); return *this; }
   MatrixF& normalize() { MathRoutineTable::matrixNormalize(*this); return *this; }
   F32 determinant() const { return MathRoutineTable::matrixDeterminant(*this); }

   /// this = this * other.
   MatrixF& mul(const MatrixF& other)
   {
      // The product reads its operands while writing the result, so the old value must be kept in
      // a copy.
      const MatrixF left = *this;
      MathRoutineTable::matrixMultiply(left, other, *this);
      return *this;
   }
   /// this = a * b; either may be this matrix.
   MatrixF& mul(const MatrixF& a, const MatrixF& b)
   {
      const MatrixF left = a;
      const MatrixF right = b;
      MathRoutineTable::matrixMultiply(left, right, *this);
      return *this;
   }
   MatrixF operator*(const MatrixF& other) const
   {
      // A fresh local can be neither operand, so no copies are needed.
      MatrixF out;
      MathRoutineTable::matrixMultiply(*this, other, out);
      return out;
   }

   void mul(Point4F& p) const
   {
      const Point4F in = p;
      MathRoutineTable::matrixMulPoint4(*this, in, p);
   }
   /// Transforms a point: rotation and translation.
   void mulP(Point3F& p) const
   {
      // Without the copy, the y and z rows would read an already transformed x. The bottom row is
      // ignored, with no division by w.
      const Point3F in = p;
      p.x = m[0] * in.x + m[1] * in.y + m[2] * in.z + m[3];
      p.y = m[4] * in.x + m[5] * in.y + m[6] * in.z + m[7];
      p.z = m[8] * in.x + m[9] * in.y + m[10] * in.z + m[11];
   }
   /// Transforms a vector: rotation only.
   void mulV(Point3F& v) const
   {
      const Point3F in = v;
      v.x = m[0] * in.x + m[1] * in.y + m[2] * in.z;
      v.y = m[4] * in.x + m[5] * in.y + m[6] * in.z;
      v.z = m[8] * in.x + m[9] * in.y + m[10] * in.z;
   }

   // Touches rows 0 to 2 only, so the bottom row is neither returned here nor changed by
   // setColumn.
   Point3F getColumn(U32 col) const { return Point3F(m[col], m[col + 4], m[col + 8]); }
   void setColumn(U32 col, const Point3F& v) { m[col] = v.x; m[col + 4] = v.y; m[col + 8] = v.z; }
   Point3F getPosition() const { return getColumn(3); }
   void setPosition(const Point3F& p) { setColumn(3, p); }
};
