/*
 * Checks which routines Math::init puts into the global routine table, and what the matrix, vector
 * and scalar routines compute. The MathInit tests fake the processor's features, run the init and
 * look at the table or the console report; the fixture then restores both globals. The
 * MathRoutines tests call functions directly or through the table and compare them with the plain
 * C product, with values worked out by hand or with a longer calculation in the test. Matrix
 * products must agree bit for bit, while results that go through rounding are given a tolerance.
 */
#include "harness/consoleHarness.h"
#include "math/mMath.h"
#include "platform/platformCPU.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Pretends the processor has exactly `detected` and restores the plain table afterwards.
class MathInit : public ::testing::Test
{
protected:
   // This runs even after a failed ASSERT, so a stub or a packed routine left in the table cannot
   // reach the next test.
   void TearDown() override
   {
      gProcessor = mSaved;
      Math::installC();
   }
   // The properties are set before the init, which chooses from them. A request of 0 stands for
   // whatever is detected; another value narrows the choice to features both detected and
   // requested.
   void initWith(U32 detected, U32 requested)
   {
      gProcessor.properties = detected;
      Math::init(requested);
   }
   Processor mSaved = gProcessor;
};

using Multiply = void (*)(const MatrixF&, const MatrixF&, MatrixF&);
constexpr U32 FPU = Processor::PropertyFPU, MMX = Processor::PropertyMMX, Now = Processor::Property3DNow,
              SSE = Processor::PropertySSE, Base = Processor::PropertyBase;

// Fills all 16 elements, the bottom row included, with values between about -100 and 100, so
// products are tested on general matrices and not just on transforms.
MatrixF randomMatrix(MRandomLCG& rng)
{
   MatrixF m;
   for (F32& v : m.m)
      v = (rng.randF() - 0.5f) * 200.0f;
   return m;
}

// Taking the array by reference makes the compiler insist on 16 elements. A tolerance of 0 asks
// for equal values.
void expectMatrixNear(const MatrixF& actual, const F32 (&expected)[16], F32 tolerance = 1e-5f)
{
   for (U32 i = 0; i < 16; i++)
      EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}
}

TEST_F(MathInit, ProductInstalledFollowsDetectedAndRequestedFeatures)
{
   const struct
   {
      U32 detected, requested;
      Multiply expected;
   } cases[] = {
      {Base | FPU, SSE, Math::matrixMultiplyC},                    // SSE asked for but absent
      {Base | FPU | MMX | Now, 0, Math::matrixMultiplyRows},       // 3DNow needs MMX too...
      {Base | FPU | MMX | Now, Now, Math::matrixMultiplyC},        // ...so 3DNow alone installs nothing
      {Base | FPU | MMX | Now | SSE, 0, Math::matrixMultiplySSE},  // SSE wins over 3DNow
      {Base | FPU | MMX | Now | SSE, MMX | Now, Math::matrixMultiplyRows},
      {Base | FPU | MMX | SSE, Base, Math::matrixMultiplyC},
   };
   for (const auto& c : cases)
   {
      // Each init starts from the plain table, so the order of the cases does not matter.
      initWith(c.detected, c.requested);
      EXPECT_EQ(MathRoutineTable::matrixMultiply, c.expected) << c.detected << " / " << c.requested;
   }
}

TEST_F(MathInit, ReportsOnlyWhatItInstalls)
{
   // This fixture is not built on the console one, so the test has to start the console itself
   // before it captures output.
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   // FPU and MMX are detected but not requested, and SSE is requested but not detected. Nothing is
   // in both sets, so no feature may be reported.
   initWith(Base | FPU | MMX, SSE);
   const std::vector<std::string> plainOnly = {"Math Init:", "   Installing Standard C extensions",
                                               "   Installing Assembly extensions", " "};
   EXPECT_EQ(capture.texts(), plainOnly);

   capture.clear();
   initWith(Base | FPU | MMX | Now | SSE, 0);
   const std::vector<std::string> everything = {
      "Math Init:", "   Installing Standard C extensions", "   Installing Assembly extensions",
      "   Installing FPU extensions", "   Installing MMX extensions", "   Installing 3DNow extensions",
      "   Installing SSE extensions", " "};
   EXPECT_EQ(capture.texts(), everything);
}

TEST_F(MathInit, EachRunStartsAgainFromThePlainRoutines)
{
   initWith(Base | FPU | MMX | SSE, 0);
   ASSERT_EQ(MathRoutineTable::matrixMultiply, Math::matrixMultiplySSE);
   // A stub that gives an obviously wrong answer. If the next init replaced only the routines it
   // has a faster form for, the stub could survive.
   MathRoutineTable::point3FNormalize = [](Point3F& p) { p.set(9, 9, 9); };
   // Only FPU is requested this time, so the SSE product of the first run must give way to the
   // plain one.
   initWith(Base | FPU | MMX | SSE, FPU);
   EXPECT_EQ(MathRoutineTable::matrixMultiply, Math::matrixMultiplyC);
   Point3F p(3, 0, 0);
   // normalize() goes through the table, so the result would be 9 9 9 if the stub were still
   // there.
   p.normalize();
   EXPECT_EQ(p, Point3F(1, 0, 0));
}

TEST(MathRoutines, PackedProductsEqualThePlainProductBitForBit)
{
   // The fixed seed gives the same matrices in each run, so the round named in a failure can be
   // repeated.
   MRandomLCG rng(1234);
   for (int round = 0; round < 200; round++)
   {
      const MatrixF a = randomMatrix(rng), b = randomMatrix(rng);
      MatrixF plain, rows, sse;
      Math::matrixMultiplyC(a, b, plain);
      Math::matrixMultiplyRows(a, b, rows);
      Math::matrixMultiplySSE(a, b, sse);
      // memcmp sees a difference in the last bit, and even 0 against -0. Adding the four products
      // of an element in another order can round differently and fail here.
      ASSERT_EQ(std::memcmp(plain.m, rows.m, sizeof(plain.m)), 0) << "round " << round;
      ASSERT_EQ(std::memcmp(plain.m, sse.m, sizeof(plain.m)), 0) << "round " << round;
   }
}

TEST(MathRoutines, SSEProductTakesUnalignedMatrices)
{
   // The array starts on a 16-byte boundary, so offsets of 1, 18 and 35 floats put the matrices 4,
   // 8 and 12 bytes past one. They fill elements 1 to 16, 18 to 33 and 35 to 50 without
   // overlapping, which is why 3 * 16 + 3 floats are needed.
   alignas(16) F32 storage[3 * 16 + 3];
   MRandomLCG rng(99);
   const MatrixF a = randomMatrix(rng), b = randomMatrix(rng);
   auto* ua = reinterpret_cast<MatrixF*>(storage + 1);  // 4-byte aligned only
   auto* ub = reinterpret_cast<MatrixF*>(storage + 18);
   auto* uo = reinterpret_cast<MatrixF*>(storage + 35);
   std::memcpy(ua->m, a.m, sizeof(a.m));
   std::memcpy(ub->m, b.m, sizeof(b.m));
   Math::matrixMultiplySSE(*ua, *ub, *uo);
   MatrixF plain;
   Math::matrixMultiplyC(a, b, plain);
   EXPECT_EQ(std::memcmp(plain.m, uo->m, sizeof(plain.m)), 0);
}

TEST(MathRoutines, EulerAnglesBuildTheDocumentedRotation)
{
   // The cosine of the float nearest to pi/2 is tiny but not zero. Using the computed value lets
   // the comparison below be exact.
   const F32 c = std::cos(M_HALFPI_F);
   const F32 zOnly[16] = {c, 1, 0, 0, -1, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
   expectMatrixNear(MatrixF(Point3F(0, 0, M_HALFPI_F)), zOnly, 0);

   // The general form against Ry * Rx * Rz multiplied out.
   const Point3F e(0.3f, -0.7f, 1.1f);
   MatrixF rx, ry, rz, both, expected;
   rx.set(Point3F(e.x, 0, 0));
   ry.set(Point3F(0, e.y, 0));
   rz.set(Point3F(0, 0, e.z));
   both.mul(ry, rx);
   expected.mul(both, rz);
   expectMatrixNear(MatrixF(e), expected.m);

   MatrixF placed(e, Point3F(4, 5, 6));
   EXPECT_EQ(placed.getPosition(), Point3F(4, 5, 6));
   EXPECT_EQ(placed[15], 1.0f);
}

TEST(MathRoutines, InversesUndoTheTransform)
{
   const MatrixF rigid(Point3F(0.4f, 0.2f, -1.3f), Point3F(3, -2, 7));
   MatrixF scaled = rigid;
   scaled.scale(Point3F(2, 3, 0.5f));
   // A rotation has determinant 1, so the scale alone decides it: 2 * 3 * 0.5 = 3.
   EXPECT_NEAR(scaled.determinant(), 3.0f, 1e-5f);

   // Moves a point forward and back. The point has three different coordinates, so swapped axes
   // would show.
   auto expectRoundTrip = [](const MatrixF& m, const MatrixF& inverse) {
      Point3F p(1.5f, -4, 2);
      m.mulP(p);
      inverse.mulP(p);
      EXPECT_NEAR(p.x, 1.5f, 1e-4f);
      EXPECT_NEAR(p.y, -4.0f, 1e-4f);
      EXPECT_NEAR(p.z, 2.0f, 1e-4f);
   };
   MatrixF rigidInverse = rigid;
   // The inverse is taken on a copy, leaving the original for the forward step. affineInverse is
   // tried on the matrix without scale, the general inverse on the scaled one.
   expectRoundTrip(rigid, rigidInverse.affineInverse());
   MatrixF scaledInverse = scaled;
   expectRoundTrip(scaled, scaledInverse.inverse());
}

TEST(MathRoutines, TransposeSwapsAcrossTheDiagonal)
{
   MatrixF m;
   for (U32 i = 0; i < 16; i++)
      m[i] = F32(i);
   m.transpose();
   // Before the transpose the element at row r, column c was 4r + c, so afterwards it must be 4c +
   // r: the 4 from row 1, column 0 is now at row 0, column 1.
   for (U32 r = 0; r < 4; r++)
      for (U32 c = 0; c < 4; c++)
         EXPECT_EQ(m(r, c), F32(4 * c + r));
}

TEST(MathRoutines, NormalizeKeepsColumnZeroAndMakesAnOrthonormalBasis)
{
   MatrixF m(Point3F(0.5f, 0.1f, 0.9f));
   m.scale(Point3F(2, 3, 4));
   m(0, 1) += 0.2f;  // skew
   // The direction has to be taken before normalize() changes the matrix. The scale and the skew
   // above leave columns that are neither of unit length nor perpendicular.
   const Point3F direction = m.getColumn(0) / m.getColumn(0).len();
   m.normalize();
   const Point3F c0 = m.getColumn(0), c1 = m.getColumn(1), c2 = m.getColumn(2);
   EXPECT_NEAR(mDot(c0, direction), 1.0f, 1e-6f);
   EXPECT_NEAR(mDot(c0, c1), 0.0f, 1e-6f);
   EXPECT_NEAR(mDot(c1, c2), 0.0f, 1e-6f);
   EXPECT_NEAR(c2.len(), 1.0f, 1e-6f);
   // A determinant of +1 rather than -1 shows that the basis was not mirrored.
   EXPECT_NEAR(m.determinant(), 1.0f, 1e-5f);
}

TEST(MathRoutines, BoxTransformGivesTheBoundsOfTheMovedCorners)
{
   const MatrixF m(Point3F(0.3f, -0.5f, 2.0f), Point3F(10, -1, 4));
   const Point3F lo(-1, 0, 2), hi(2, 1, 5);
   // The routine replaces the box it is given, so it works on copies and lo and hi stay available
   // for the corners.
   Point3F min = lo, max = hi;
   MathRoutineTable::matrixTransformBox(m, min, max);

   // Starting far outside the box on the wrong side makes the first corner replace both limits.
   Point3F expectMin(1e9f, 1e9f, 1e9f), expectMax(-1e9f, -1e9f, -1e9f);
   for (U32 corner = 0; corner < 8; corner++)
   {
      // Each bit of the corner number chooses one axis: corner 5 is binary 101, which takes hi.x,
      // lo.y and hi.z.
      Point3F p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
      m.mulP(p);
      expectMin.set(std::min(expectMin.x, p.x), std::min(expectMin.y, p.y), std::min(expectMin.z, p.z));
      expectMax.set(std::max(expectMax.x, p.x), std::max(expectMax.y, p.y), std::max(expectMax.z, p.z));
   }
   EXPECT_NEAR(min.x, expectMin.x, 1e-5f);
   EXPECT_NEAR(min.y, expectMin.y, 1e-5f);
   EXPECT_NEAR(min.z, expectMin.z, 1e-5f);
   EXPECT_NEAR(max.x, expectMax.x, 1e-5f);
   EXPECT_NEAR(max.y, expectMax.y, 1e-5f);
   EXPECT_NEAR(max.z, expectMax.z, 1e-5f);
}

TEST(MathRoutines, PlaneTransformFollowsAScaleThenTheMatrix)
{
   // The scale is given beside a rigid matrix: a point p of the plane goes to m * (scale * p).
   const MatrixF m(Point3F(0.3f, 0.8f, -0.2f), Point3F(1, -2, 5));
   const Point3F scale(2, 3, 4);
   PlaneF in, out;
   // The normal has length 1, and with d = -2 the plane is x + 2y + 2z = 6. The four points below
   // satisfy it, for example 2 + 2 + 2 for (2, 1, 1).
   in.normal.set(1.0f / 3, 2.0f / 3, 2.0f / 3);
   in.d = -2;
   MathRoutineTable::matrixTransformPlane(m, scale, in, out);
   EXPECT_NEAR(out.normal.len(), 1.0f, 1e-6f);

   const Point3F onPlane[] = {{6, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 1, 1}};
   // The point is taken by value because it is scaled and moved in place.
   for (Point3F p : onPlane)
   {
      ASSERT_NEAR(mDot(in.normal, p) + in.d, 0.0f, 1e-5f);
      // The scale must come before the matrix; after the rotation it would act along other axes.
      p.set(p.x * scale.x, p.y * scale.y, p.z * scale.z);
      m.mulP(p);
      EXPECT_NEAR(mDot(out.normal, p) + out.d, 0.0f, 1e-4f);
   }
}

TEST(MathRoutines, VectorHelpers)
{
   Point3F zero;
   zero.normalize();
   // A zero vector has no direction, and normalize() makes it the z axis instead of dividing by
   // zero.
   EXPECT_EQ(zero, Point3F(0, 0, 1));

   Point3F v(3, 0, 4);
   // The length of 3 0 4 is 5, so a length of 10 doubles each component.
   v.normalize(10);
   EXPECT_EQ(v, Point3F(6, 0, 8));

   // The true length is about 0.0173, yet lenSafe() reports 0; the 0.02 below is returned as it
   // is.
   EXPECT_EQ(Point3F(0.01f, -0.01f, 0.01f).lenSafe(), 0.0f);
   EXPECT_FLOAT_EQ(Point3F(0.02f, 0, 0).lenSafe(), 0.02f);

   Point3F mid;
   mid.interpolate(Point3F(0, 0, 0), Point3F(2, 4, 6), 0.5f);
   EXPECT_EQ(mid, Point3F(1, 2, 3));

   // Points packed with other data, 16 bytes apart; the indexed form picks some.
   struct Vertex
   {
      Point3F p;
      U32 tag;
   } vertices[3] = {{{1, 0, 0}, 0}, {{0, 2, 0}, 0}, {{0, 0, 3}, 0}};
   F32 dots[3];
   MathRoutineTable::point3FDotArray(Point3F(1, 1, 1), vertices, 3, sizeof(Vertex), dots);
   EXPECT_EQ(dots[2], 3.0f);
   const U32 indices[2] = {2, 0};
   // The count is that of the indices, and results are stored in index order: dots[0] belongs to
   // vertex 2, 2 * 3 = 6, and dots[1] to vertex 0, 2 * 1 = 2.
   MathRoutineTable::point3FDotArrayIndexed(Point3F(2, 2, 2), vertices, 2, sizeof(Vertex), indices, dots);
   EXPECT_EQ(dots[0], 6.0f);
   EXPECT_EQ(dots[1], 2.0f);

   // At 0 and 1 the curve meets the two middle values, 1 and 2; the outer values 5 and 7 have no
   // effect there.
   EXPECT_EQ(MathRoutineTable::catmullRom(0.0f, 5, 1, 2, 7), 1.0f);
   EXPECT_EQ(MathRoutineTable::catmullRom(1.0f, 5, 1, 2, 7), 2.0f);
}

TEST(MathRoutines, MulDivUsesAWideProductAndSurvivesAZeroDivisor)
{
   // The product is -2^40, too large for 32 bits, but dividing by 2^12 brings it back to -2^28.
   EXPECT_EQ(MathRoutineTable::mulDivS(1 << 20, -(1 << 20), 1 << 12), -(1 << 28));
   EXPECT_EQ(MathRoutineTable::mulDivU(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
   EXPECT_EQ(MathRoutineTable::mulDivS(5, 7, 0), 0);
   EXPECT_EQ(MathRoutineTable::mulDivU(5, 7, 0), 0u);
}

TEST(MathRoutines, ScalarHelpers)
{
   EXPECT_EQ(mClampF(5.0f, 0.0f, 1.0f), 1.0f);
   EXPECT_EQ(mClampF(-5.0f, 0.0f, 1.0f), 0.0f);
   EXPECT_EQ(mClampF(0.25f, 0.0f, 1.0f), 0.25f);
   EXPECT_EQ(mFastFloor(2.5f), 2.0f);
   // Negative values round down, not towards zero, so -2.5 gives -3.
   EXPECT_EQ(mFastFloor(-2.5f), -3.0f);
   EXPECT_EQ(mFastCeil(2.25f), 3.0f);
   EXPECT_EQ(mFastCeil(-2.25), -2.0);
   EXPECT_NEAR(mFastMod(7.5f, 2.0f), 1.5f, 1e-6f);
   // The remainder takes the sign of the first number: -7.5 is -3 * 2 - 1.5.
   EXPECT_NEAR(mFastMod(-7.5f, 2.0f), -1.5f, 1e-6f);
   // std::pow gives NaN for a negative base with a fractional exponent, so the expected value
   // takes the power of 27 and negates it.
   EXPECT_EQ(Math::cubeRoot(-27.0f), -std::pow(27.0f, 0.33333334f));
}
