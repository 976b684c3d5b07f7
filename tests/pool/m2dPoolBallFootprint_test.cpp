// Where a ball's draws may lay pixels down: discs and inked parts of quads, and whether
// two of them may share a pixel.
#include "pool/balls/m2dPoolBallFootprint.h"
#include "M2d/sprites/m2dImageMapDatablock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// An oval that holds the whole image.
constexpr m2dImageMapOval Unknown{0.5f, 0.5f, 0.75f, 0.75f};
/// Ink round the middle, a disc of radius 1 on a square of side 2.
constexpr m2dImageMapOval Round{0.5f, 0.5f, 0.5f, 0.5f};

/// A square of side 2 about `centre`, turned by `degrees`, drawn with the whole image.
m2dDrawFootprint square(const m2dVector& centre, F32 degrees, const m2dImageMapRegion& inked = {0, 0, 1, 1},
                        const m2dImageMapOval& oval = Unknown)
{
   const F32 turn = degrees * 3.14159265f / 180.0f;
   const m2dVector across(std::cos(turn), std::sin(turn));
   const m2dVector down(-across.y, across.x);
   const m2dVector corners[4] = {centre - across - down, centre + across - down, centre + across + down,
                                 centre - across + down};
   return m2dDrawFootprint::ofInk(corners, {0, 0, 1, 1}, inked, oval);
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
      {"a point in a disc", square(m2dVector(0, 0), 0, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0, 0}), disc, true},
      // Round ink: the squares overlap at their corners, the discs in them do not; side
      // by side they touch at one point.
      {"round ink corner to corner", square(m2dVector(0, 0), 0, {0, 0, 1, 1}, Round),
       square(m2dVector(1.5f, 1.5f), 0, {0, 0, 1, 1}, Round), false},
      {"round ink side to side", square(m2dVector(0, 0), 0, {0, 0, 1, 1}, Round),
       square(m2dVector(2, 0), 0, {0, 0, 1, 1}, Round), true},
      {"round ink by a disc", square(m2dVector(0, 0), 30, {0, 0, 1, 1}, Round),
       m2dDrawFootprint::ofDisc(m2dVector(1.5f, 1.5f), 1.1f), false},
      // Ink in a corner: the disc round it, not the square's middle.
      {"round ink off the middle", square(m2dVector(0, 0), 0, {0, 0, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f, 0.25f}),
       m2dDrawFootprint::ofDisc(m2dVector(0.3f, -1.2f), 0.5f), false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(c.a.meets(c.b, 0.0f), c.meet);
      EXPECT_EQ(c.b.meets(c.a, 0.0f), c.meet);
   }
   // On a quad 8 by 2 the oval spans 4 along x and 1 along y; the disc round it, 4:
   // within 4 of the middle by the end of the quad, beyond it by the corner.
   const m2dVector wide[4] = {{-4, -1}, {4, -1}, {4, 1}, {-4, 1}};
   const m2dDrawFootprint stretched = m2dDrawFootprint::ofInk(wide, {0, 0, 1, 1}, {0, 0, 1, 1}, Round);
   EXPECT_TRUE(stretched.meets(m2dDrawFootprint::ofDisc(m2dVector(4.95f, 0), 1), 0.0f));
   EXPECT_FALSE(stretched.meets(m2dDrawFootprint::ofDisc(m2dVector(4.2f, 1.2f), 0.3f), 0.0f));
   // Within the margin counts as meeting.
   EXPECT_TRUE(disc.meets(m2dDrawFootprint::ofDisc(m2dVector(2.1f, 0), 1), 0.2f));
}
} // namespace
