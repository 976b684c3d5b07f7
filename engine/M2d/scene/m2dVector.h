#pragma once
// The scene engine's 2D vector and rotation matrix. Every operation is single
// precision, in the order written here, so results are the same in every build.
#include "M2d/scene/m2dMath.h"
#include "math/mPoint.h"

/// A rotation {m0, m1, m2, m3}: rows (m0, m1) and (m2, m3).
struct m2dRotationMatrix
{
   F32 m0 = 1.0f;
   F32 m1 = 0.0f;
   F32 m2 = 0.0f;
   F32 m3 = 1.0f;
};

struct m2dVector
{
   F32 x = 0.0f;
   F32 y = 0.0f;

   /// A shared (0, 0).
   static const m2dVector zero;

   constexpr m2dVector() = default;
   constexpr m2dVector(F32 inX, F32 inY) : x(inX), y(inY) {}
   constexpr m2dVector(const Point2F& p) : x(p.x), y(p.y) {}
   constexpr operator Point2F() const { return Point2F(x, y); }

   bool operator==(const m2dVector& o) const { return x == o.x && y == o.y; }
   bool operator!=(const m2dVector& o) const { return !(*this == o); }
   m2dVector operator+(const m2dVector& o) const { return m2dVector(x + o.x, y + o.y); }
   m2dVector operator-(const m2dVector& o) const { return m2dVector(x - o.x, y - o.y); }
   m2dVector operator-() const { return m2dVector(-x, -y); }
   m2dVector operator*(F32 s) const { return m2dVector(x * s, y * s); }
   m2dVector& operator+=(const m2dVector& o) { x += o.x; y += o.y; return *this; }
   m2dVector& operator-=(const m2dVector& o) { x -= o.x; y -= o.y; return *this; }
   m2dVector& operator*=(F32 s) { x *= s; y *= s; return *this; }

   F32 dot(const m2dVector& o) const { return x * o.x + y * o.y; }
   /// The z of the 3D cross product: x·o.y − y·o.x.
   F32 cross(const m2dVector& o) const { return x * o.y - y * o.x; }
   F32 lenSquared() const { return x * x + y * y; }
   F32 len() const { return std::sqrt(lenSquared()); }

   /// Divides by the length when it is above 0; returns the old length.
   F32 normalise()
   {
      const F32 length = len();
      if (length > 0.0f)
      {
         x /= length;
         y /= length;
      }
      return length;
   }
   /// Of length 1 along this one; a zero vector stays zero.
   m2dVector unit() const
   {
      m2dVector v = *this;
      v.normalise();
      return v;
   }
   /// Scales to the length when the current length is above 0.
   void setLength(F32 length)
   {
      const F32 current = len();
      if (current > 0.0f)
         *this *= length / current;
   }
   /// Components below the scene engine's tolerance become 0.
   void zeroSmall()
   {
      if (std::fabs(x) < m2dTolerance)
         x = 0.0f;
      if (std::fabs(y) < m2dTolerance)
         y = 0.0f;
   }

   m2dVector rotate(const m2dRotationMatrix& m) const { return m2dVector(x * m.m0 + y * m.m1, x * m.m2 + y * m.m3); }
   void rotateInPlace(const m2dRotationMatrix& m) { *this = rotate(m); }
   /// By the transposed matrix, which undoes rotate.
   m2dVector rotateInverse(const m2dRotationMatrix& m) const
   {
      return m2dVector(x * m.m0 + y * m.m2, x * m.m1 + y * m.m3);
   }
};

inline constexpr m2dVector m2dVector::zero{0.0f, 0.0f};

/// The vector of a magnitude at an angle in degrees (taken modulo 360): 0 points up
/// the screen (negative y), angles grow clockwise.
inline m2dVector m2dPolarVector(F32 degrees, F32 magnitude)
{
   const F32 radians = m2dDegreesToRadians(std::fmod(degrees, 360.0f));
   return m2dVector(std::sin(radians) * magnitude, -std::cos(radians) * magnitude);
}
