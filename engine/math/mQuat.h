#pragma once
// Rotations as quaternions and as an axis with an angle.
#include "math/mMatrix.h"
#include "math/mPoint.h"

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
   /// this = this (x) q.
   QuatF& mul(const QuatF& q);
   /// Divides by the length; a zero quaternion becomes the identity.
   QuatF& normalize();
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
