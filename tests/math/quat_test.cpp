/*
 * Checks the conversions between quaternions, axis-angle rotations and matrices by sending known
 * rotations through them and comparing the results within small tolerances. The expected values
 * rest on one convention: a quaternion's matrix is the transpose of the one MatrixF builds from
 * the same Euler angles, which also reverses the order of products. Zero and almost-unit inputs
 * must end in a defined rotation.
 */
#include "math/mMath.h"

#include <gtest/gtest.h>

namespace
{
void expectRotationNear(const MatrixF& a, const MatrixF& b)
{
   for (U32 r = 0; r < 3; r++)
      for (U32 c = 0; c < 3; c++)
         EXPECT_NEAR(a(r, c), b(r, c), 1e-5f) << r << "," << c;
}
}

TEST(Quat, MatrixRoundTripsThroughEveryBranchOfSetFromMatrix)
{
   // Rotations with a positive trace and with each diagonal element largest.
   const Point3F angles[] = {{0.2f, 0.1f, -0.3f}, {3.0f, 0.1f, 0.2f}, {0.1f, 3.0f, 0.2f}, {0.2f, 0.1f, 3.0f}};
   // For example {3.0, 0.1, 0.2} is nearly a half turn about x: the diagonal is close to 1, -1,
   // -1, so the trace is negative and the first element the largest.
   for (const Point3F& e : angles)
   {
      const MatrixF m(e);
      QuatF q;
      q.setFromMatrix(m);
      EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
      MatrixF back;
      q.setMatrix(back);
      expectRotationNear(back, m);
   }
}

TEST(Quat, EulerQuaternionIsTheTransposeOfTheEulerMatrix)
{
   const Point3F e(0.4f, -0.9f, 1.3f);
   QuatF q;
   q.setFromEuler(e);
   MatrixF fromQuat;
   q.setMatrix(fromQuat);
   MatrixF fromEuler(e);
   fromEuler.transpose();
   expectRotationNear(fromQuat, fromEuler);
}

TEST(Quat, ProductComposesRotations)
{
   QuatF a, b;
   a.setFromEuler(Point3F(0.3f, 0, 0));
   b.setFromEuler(Point3F(0, 0.5f, 0));
   QuatF ab = a;
   ab.mul(b);
   MatrixF ma, mb, mab;
   a.setMatrix(ma);
   b.setMatrix(mb);
   ab.setMatrix(mab);
   // Quaternion matrices here are transposed rotations, so the product order flips.
   expectRotationNear(mab, mb * ma);
}

TEST(Quat, ZeroCases)
{
   QuatF zero(0, 0, 0, 0);
   zero.normalize();
   EXPECT_EQ(zero.w, 1.0f);

   QuatF q(0, 0, 0, 2);
   q.normalize();
   EXPECT_EQ(q.w, 1.0f);

   MatrixF m(Point3F(1, 2, 3));
   // m starts with a real rotation, so the check shows that a zero axis writes the identity and
   // does not merely leave m alone.
   AngAxisF(Point3F(0, 0, 0), 1.0f).setMatrix(m);
   expectRotationNear(m, MatrixF());

   AngAxisF aa;
   aa.setFromQuat(QuatF(0, 0, 0, 1));
   EXPECT_EQ(aa.axis, Point3F(1, 0, 0));
   EXPECT_EQ(aa.angle, 0.0f);
}

TEST(Quat, AngleAxisRoundTrip)
{
   const AngAxisF rotation(Point3F(0, 0, 1), M_HALFPI_F);
   MatrixF m;
   rotation.setMatrix(m);
   AngAxisF back;
   back.setFromMatrix(m);
   EXPECT_NEAR(back.angle, M_HALFPI_F, 1e-5f);
   EXPECT_NEAR(back.axis.z, 1.0f, 1e-5f);

   // Quaternion matrices turn the other way round: +90 degrees about z maps x to -y.
   Point3F p(1, 0, 0);
   m.mulV(p);
   EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

TEST(Quat, AlmostUnitScalarPartGivesNoRotationRatherThanNaN)
{
   AngAxisF aa;
   // The literal rounds to the next float above 1, where acos(w) or the square root of 1 - w * w
   // would give NaN.
   aa.setFromQuat(QuatF(0, 0, 0, 1.0000001f));
   EXPECT_EQ(aa.angle, 0.0f);
   EXPECT_EQ(aa.axis, Point3F(1, 0, 0));
}
