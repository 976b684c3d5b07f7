/*
 * Runs the quadratic, cubic and quartic solvers on polynomials with known roots and checks the
 * count, the ascending order and each value within 2e-3. The number of coefficients in a row picks
 * the solver, and a leading zero makes it fall back to the lower degree.
 */
#include "math/mSolver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Case
{
   // Highest power first: {1, -3, 2} is x*x - 3x + 2, with roots 1 and 2.
   std::vector<F32> coefficients;
   std::vector<F32> roots;
};

std::vector<F32> solve(const std::vector<F32>& k)
{
   // Four slots hold the most roots a quartic can have. Only the first n are returned, so a wrong
   // count shows as a wrong size.
   F32 x[4] = {};
   U32 n = 0;
   switch (k.size())
   {
   case 3:
      n = Math::solveQuadratic(k[0], k[1], k[2], x);
      break;
   case 4:
      n = Math::solveCubic(k[0], k[1], k[2], k[3], x);
      break;
   case 5:
      n = Math::solveQuartic(k[0], k[1], k[2], k[3], k[4], x);
      break;
   }
   return std::vector<F32>(x, x + n);
}
}

TEST(Solver, RootsCountsAndOrder)
{
   const Case cases[] = {
      {{1, -3, 2}, {1, 2}},
      {{0, 2, -4}, {2}},             // degenerates to linear
      {{1, 2, 1}, {-1}},             // double root counted once
      {{1, 0, 1}, {}},
      {{0, 0, 1}, {}},
      {{1e-9f, 2, -4}, {2}},         // a below the zero threshold
      {{-2, 0, 8}, {-2, 2}},         // negative leading coefficient still sorted
      {{1, -6, 11, -6}, {1, 2, 3}},  // three real roots
      {{0, 1, -3, 2}, {1, 2}},
      {{1, 0, 0, -8}, {2}},          // one real root
      {{1, -3, 3, -1}, {1}},         // triple root
      {{1, 0, -3, 2}, {-2, 1}},      // double root at 1
      {{2, -4, -22, 24}, {-3, 1, 4}},
      {{1, 0, -5, 0, 4}, {-2, -1, 1, 2}},
      {{1, -10, 35, -50, 24}, {1, 2, 3, 4}},
      {{1, 0, -1, 0, 0}, {-1, 0, 0, 1}},  // r = 0: the cubic's roots plus 0
      {{1, 0, 1, 0, 1}, {}},
      {{0, 1, -6, 11, -6}, {1, 2, 3}},
   };
   for (const Case& c : cases)
   {
      const std::vector<F32> roots = solve(c.coefficients);
      ASSERT_EQ(roots.size(), c.roots.size()) << ::testing::PrintToString(c.coefficients);
      for (size_t i = 0; i < roots.size(); i++)
         EXPECT_NEAR(roots[i], c.roots[i], 2e-3f) << ::testing::PrintToString(c.coefficients) << " root " << i;
   }
}

TEST(Solver, CubeRootKeepsTheSign)
{
   // pow with an exponent of one third gives NaN for a negative base, so the sign needs handling
   // of its own.
   EXPECT_NEAR(Math::cubeRoot(27.0f), 3.0f, 1e-5f);
   EXPECT_NEAR(Math::cubeRoot(-8.0f), -2.0f, 1e-5f);
   EXPECT_EQ(Math::cubeRoot(0.0f), 0.0f);
}
