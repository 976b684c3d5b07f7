/*
 * Provides small value types whose arithmetic is done inline, component by component, while
 * normalising and interpolating go through the routine table. That header only forward-declares
 * these types, which lets it be included here without a cycle. Components start at zero, and the
 * float and double types hold no cached length, so lengths are recomputed on each call. The free
 * dot and cross products serve the matrix and plane code.
 */
#pragma once
// Point and vector value types.
#include "math/mMathRoutines.h"
#include "platform/types.h"

#include <cmath>

// Integer pair with exact arithmetic as long as results fit in 32 bits; there is no length or
// normalising.
struct Point2I
{
   S32 x = 0;
   S32 y = 0;

   constexpr Point2I() = default;
   constexpr Point2I(S32 inX, S32 inY) : x(inX), y(inY) {}
   void set(S32 inX, S32 inY) { x = inX; y = inY; }

   bool operator==(const Point2I& o) const { return x == o.x && y == o.y; }
   bool operator!=(const Point2I& o) const { return !(*this == o); }
   Point2I operator+(const Point2I& o) const { return Point2I(x + o.x, y + o.y); }
   Point2I operator-(const Point2I& o) const { return Point2I(x - o.x, y - o.y); }
   Point2I operator-() const { return Point2I(-x, -y); }
   Point2I operator*(S32 s) const { return Point2I(x * s, y * s); }
   Point2I& operator+=(const Point2I& o) { x += o.x; y += o.y; return *this; }
   Point2I& operator-=(const Point2I& o) { x -= o.x; y -= o.y; return *this; }
};

struct Point2F
{
   F32 x = 0;
   F32 y = 0;

   constexpr Point2F() = default;
   constexpr Point2F(F32 inX, F32 inY) : x(inX), y(inY) {}
   void set(F32 inX, F32 inY) { x = inX; y = inY; }

   // Compares exactly, without a tolerance, so values reached by different calculations may differ
   // in the last bit. A NaN component makes a point unequal even to itself.
   bool operator==(const Point2F& o) const { return x == o.x && y == o.y; }
   bool operator!=(const Point2F& o) const { return !(*this == o); }
   Point2F operator+(const Point2F& o) const { return Point2F(x + o.x, y + o.y); }
   Point2F operator-(const Point2F& o) const { return Point2F(x - o.x, y - o.y); }
   Point2F operator-() const { return Point2F(-x, -y); }
   Point2F operator*(F32 s) const { return Point2F(x * s, y * s); }
   Point2F operator/(F32 s) const { return Point2F(x / s, y / s); }
   Point2F& operator+=(const Point2F& o) { x += o.x; y += o.y; return *this; }
   Point2F& operator-=(const Point2F& o) { x -= o.x; y -= o.y; return *this; }
   Point2F& operator*=(F32 s) { x *= s; y *= s; return *this; }

   // Enough for comparing distances, as it avoids the square root; compare it with a squared
   // limit.
   F32 lenSquared() const { return x * x + y * y; }
   F32 len() const { return std::sqrt(lenSquared()); }
   /// Scales to length 1; a zero vector gives non-finite components.
   void normalize() { MathRoutineTable::point2FNormalize(*this); }
   // Keeps the direction and sets the length: (3, 4) with length 10 becomes (6, 8). A negative
   // length reverses the direction.
   void normalize(F32 length) { MathRoutineTable::point2FNormalizeTo(*this, length); }
};

struct Point3F
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;

   constexpr Point3F() = default;
   constexpr Point3F(F32 inX, F32 inY, F32 inZ) : x(inX), y(inY), z(inZ) {}
   void set(F32 inX, F32 inY, F32 inZ) { x = inX; y = inY; z = inZ; }

   bool operator==(const Point3F& o) const { return x == o.x && y == o.y && z == o.z; }
   bool operator!=(const Point3F& o) const { return !(*this == o); }
   Point3F operator+(const Point3F& o) const { return Point3F(x + o.x, y + o.y, z + o.z); }
   Point3F operator-(const Point3F& o) const { return Point3F(x - o.x, y - o.y, z - o.z); }
   Point3F operator-() const { return Point3F(-x, -y, -z); }
   Point3F operator*(F32 s) const { return Point3F(x * s, y * s, z * s); }
   // Divides each component directly, without testing for a zero divisor.
   Point3F operator/(F32 s) const { return Point3F(x / s, y / s, z / s); }
   Point3F& operator+=(const Point3F& o) { x += o.x; y += o.y; z += o.z; return *this; }
   Point3F& operator-=(const Point3F& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
   Point3F& operator*=(F32 s) { x *= s; y *= s; z *= s; return *this; }

   F32 lenSquared() const { return x * x + y * y + z * z; }
   F32 len() const { return std::sqrt(lenSquared()); }
   /// 0 when every component squared is at most 0.0001, else the length.
   F32 lenSafe() const
   {
      // The limit applies to each component, about 0.01 in magnitude, not to the total length:
      // (0.005, 0.005, 0.005) gives 0, while (0.02, 0, 0) gives 0.02.
      if (x * x <= 0.0001f && y * y <= 0.0001f && z * z <= 0.0001f)
         return 0.0f;
      return len();
   }
   /// Scales to length 1; a zero vector becomes (0, 0, 1).
   void normalize() { MathRoutineTable::point3FNormalize(*this); }
   // Unlike the version without a length, this one has no fallback for a zero vector.
   void normalize(F32 length) { MathRoutineTable::point3FNormalizeTo(*this, length); }
   // Stores the blend in this point, overwriting its old value; t = 0 gives from and t = 1 gives
   // to.
   void interpolate(const Point3F& from, const Point3F& to, F32 t)
   {
      MathRoutineTable::point3FInterpolate(from, to, t, *this);
   }
};

// Four-component point for the full matrix product: w = 1 picks up the translation and w = 0
// leaves it out.
struct Point4F
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;
   F32 w = 0;

   constexpr Point4F() = default;
   constexpr Point4F(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}
   void set(F32 inX, F32 inY, F32 inZ, F32 inW) { x = inX; y = inY; z = inZ; w = inW; }

   bool operator==(const Point4F& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
   bool operator!=(const Point4F& o) const { return !(*this == o); }
};

struct Point2D
{
   F64 x = 0;
   F64 y = 0;

   constexpr Point2D() = default;
   constexpr Point2D(F64 inX, F64 inY) : x(inX), y(inY) {}
   F64 lenSquared() const { return x * x + y * y; }
   F64 len() const { return std::sqrt(lenSquared()); }
   // A zero vector has no fallback direction here and must be avoided by the caller.
   void normalize() { MathRoutineTable::doublePoint2Normalize(*this); }
   void normalize(F64 length) { MathRoutineTable::doublePoint2NormalizeTo(*this, length); }
};

// Double-precision counterpart of the 3D point. Its normalising has no (0, 0, 1) fallback, so code
// moved here from Point3F must handle zero vectors itself.
struct Point3D
{
   F64 x = 0;
   F64 y = 0;
   F64 z = 0;

   constexpr Point3D() = default;
   constexpr Point3D(F64 inX, F64 inY, F64 inZ) : x(inX), y(inY), z(inZ) {}
   F64 lenSquared() const { return x * x + y * y + z * z; }
   F64 len() const { return std::sqrt(lenSquared()); }
   void normalize() { MathRoutineTable::doublePoint3Normalize(*this); }
   void normalize(F64 length) { MathRoutineTable::doublePoint3NormalizeTo(*this, length); }
};

// Equals the product of both lengths and the cosine of the angle between them: 0 for perpendicular
// vectors, negative when they point apart.
inline F32 mDot(const Point3F& a, const Point3F& b)
{
   return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The result is perpendicular to both inputs, and swapping them flips its sign: x cross y is (0,
// 0, 1), y cross x is (0, 0, -1). Parallel inputs give a zero vector.
inline Point3F mCross(const Point3F& a, const Point3F& b)
{
   return Point3F(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// A plane: unit normal and distance, points p on it satisfying normal . p + d = 0.
struct PlaneF
{
   // Starts as the zero vector, which describes no plane, so it must be set before use; nothing
   // here enforces unit length.
   Point3F normal;
   // The plane z = 2 with normal (0, 0, 1) has d = -2, so normal . p + d is the signed distance of
   // p, positive on the side the normal points to.
   F32 d = 0;
};
