// Where a ball's draws may lay pixels down: discs and inked parts of quads, and whether
// two of them may share a pixel.
#include "pool/balls/m2dPoolBallFootprint.h"
#include "M2d/sprites/m2dImageMapDatablock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// A square of side 2 about `centre`, turned by `degrees`, drawn with the whole image.
m2dDrawFootprint square(const m2dVector& centre, F32 degrees, const m2dImageMapRegion& inked = {0, 0, 1, 1})
{
   const F32 turn = degrees * 3.14159265f / 180.0f;
   const m2dVector across(std::cos(turn), std::sin(turn));
   const m2dVector down(-across.y, across.x);
   const m2dVector corners[4] = {centre - across - down, centre + across - down, centre + across + down,
                                 centre - across + down};
   return m2dDrawFootprint::ofInk(corners, {0, 0, 1, 1}, inked);
}

TEST(M2dPoolBallFootprintTest, FootprintsMeetOnlyWhereNoAxisPartsThem)
{
   struct Case
   {
      const char* what;
      m2dDrawFootprint a;
      m2dDrawFootprint b;
      bool meet;
   };
   const m2dDrawFootprint disc = m2dDrawFootprint::ofDisc(m2dVector(0, 0), 1);
   const Case cases[] = {
      {"discs apart", disc, m2dDrawFootprint::ofDisc(m2dVector(2.1f, 0), 1), false},
      {"discs touching", disc, m2dDrawFootprint::ofDisc(m2dVector(2, 0), 1), true},
      // The boxes meet; the disc passes the square's corner.
      {"a disc by a square's corner", disc, square(m2dVector(1.75f, 1.75f), 0), false},
      {"a disc on a square's edge", disc, square(m2dVector(1.95f, 0.5f), 0), true},
      // Turned a quarter, the squares' boxes overlap but their sides do not.
      {"turned squares corner to corner", square(m2dVector(0, 0), 45), square(m2dVector(2.5f, 2.5f), 45), false},
      {"turned squares side to side", square(m2dVector(0, 0), 45), square(m2dVector(1.4f, 1.4f), 45), true},
      // Only the left quarter of the square is inked: the disc beside its right edge
      // meets nothing.
      {"the clear part over a disc", square(m2dVector(0, 0), 0, {0, 0, 0.25f, 1}),
       m2dDrawFootprint::ofDisc(m2dVector(1.2f, 0), 0.5f), false},
      {"the inked part over a disc", square(m2dVector(0, 0), 0, {0, 0, 0.25f, 1}),
       m2dDrawFootprint::ofDisc(m2dVector(-1.2f, 0), 0.5f), true},
      // Nothing inked: a point at the middle.
      {"a point in a disc", square(m2dVector(0, 0), 0, {0.5f, 0.5f, 0.5f, 0.5f}), disc, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(c.a.meets(c.b, 0.0f), c.meet);
      EXPECT_EQ(c.b.meets(c.a, 0.0f), c.meet);
   }
   // Within the margin counts as meeting.
   EXPECT_TRUE(disc.meets(m2dDrawFootprint::ofDisc(m2dVector(2.1f, 0), 1), 0.2f));
}
} // namespace
