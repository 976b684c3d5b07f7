#pragma once
// Rotations as quaternions and as an axis with an angle.
#include "math/mMatrix.h"
#include "math/mPoint.h"

#include <cmath>

struct QuatF
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;
   F32 w = 1;  ///< the scalar part

   constexpr QuatF() = default;
   constexpr QuatF(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}
   void set(F32 inX, F32 inY, F32 inZ, F32 inW) { x = inX; y = inY; z = inZ; w = inW; }

   /// From Euler angles in radians. Its matrix is the transpose of the one the
   /// routine table builds from the same angles; both conventions are in use.
   QuatF& setFromEuler(const Point3F& angles);
   QuatF& setFromMatrix(const MatrixF& m);
   /// this = this (x) q. Inline, as a turning body (a rolling ball) takes one every step.
   QuatF& mul(const QuatF& q)
   {
      const QuatF t = *this;
      x = t.w * q.x + t.x * q.w + t.y * q.z - t.z * q.y;
      y = t.w * q.y + q.w * t.y + q.x * t.z - t.x * q.z;
      z = t.w * q.z + t.x * q.y + q.w * t.z - q.x * t.y;
      w = t.w * q.w - q.x * t.x - t.y * q.y - q.z * t.z;
      return *this;
   }
   /// Divides by the length; a zero quaternion becomes the identity.
   QuatF& normalize()
   {
      const F32 length = std::sqrt(x * x + y * y + z * z + w * w);
      if (length == 0.0f)
      {
         set(0, 0, 0, 1);
         return *this;
      }
      x /= length;
      y /= length;
      z /= length;
      w /= length;
      return *this;
   }
   /// The rotation matrix; the identity for a quaternion without a vector part.
   void setMatrix(MatrixF& out) const;
};

struct AngAxisF
{
   Point3F axis;
   F32 angle = 0;  ///< radians

   constexpr AngAxisF() = default;
   constexpr AngAxisF(const Point3F& inAxis, F32 inAngle) : axis(inAxis), angle(inAngle) {}

   AngAxisF& setFromQuat(const QuatF& q);
   AngAxisF& setFromMatrix(const MatrixF& m);
   /// The axis is used as it is (not normalised); a zero axis gives the identity.
   void setMatrix(MatrixF& out) const;
};
