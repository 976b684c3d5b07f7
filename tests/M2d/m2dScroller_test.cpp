// Scrollers: the image map they accept, repeats and speeds as script sets them, the
// scroll position over time, the texture region and wrapping they draw with, and the
// configuration taken when they are added.
#include "M2d/scene/m2dSceneStats.h"
#include "M2d/sprites/m2dScroller.h"
#include "m2dSpriteTestSupport.h"
#include "platformSDL/glBinding.h"

#include <cmath>

namespace
{
class M2dScrollerTest : public M2dSpriteTest
{
protected:
   // The 8 by 4 size matters to the tests: scroll speeds and positions are given in world units
   // and turned into fractions of a texture by it.
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      scroller = add<m2dScroller>();
      // Ends SetUp before the pointer is used below. The framework then skips the test body too.
      ASSERT_NE(scroller, nullptr);
      // Script reaches the scroller through its id, so the tests can write
      // $Scroller.setRepeat(...) without naming the object.
      Con::setIntVariable("$Scroller", S32(scroller->getId()));
      place(scroller, m2dVector(0.0f, 0.0f), m2dVector(8.0f, 4.0f));
   }

   // Moves the scroller on by that many seconds. The scene time stays 0, so the tests depend on
   // the elapsed time alone.
   void update(F32 elapsed)
   {
      m2dSceneStats stats;
      scroller->updateObject(0.0f, elapsed, stats);
   }

   /// Whether each axis was repeating when the quad was drawn.
   std::pair<bool, bool> repeatingWhenDrawn() const
   {
      // -1 stands for an axis whose wrapping was not set before the quad, which counts as not
      // repeating.
      double s = -1, t = -1;
      for (const morvel::test::GLCall& call : gl.calls)
      {
         // The scroller puts the wrapping back after drawing, so reading on past glBegin would
         // report the restored mode rather than the one the quad was drawn with. Up to there, the
         // last setting of each axis wins.
         if (call.name == "glBegin")
            break;
         if (call.name == "glTexParameteri" && call.arg(1) == GL_TEXTURE_WRAP_S)
            s = call.arg(2);
         if (call.name == "glTexParameteri" && call.arg(1) == GL_TEXTURE_WRAP_T)
            t = call.arg(2);
      }
      return {s == GL_REPEAT, t == GL_REPEAT};
   }

   m2dScroller* scroller = nullptr;
};

TEST_F(M2dScrollerTest, ScriptSettersAndTheirWarnings)
{
   // The rows run on one scroller and build on each other: the four numbers are its whole state
   // after the call. A refused call therefore repeats the values of the row above, as
   // setScroll("7") keeps 1.5 and -2. For the polar form, 0 degrees is up (negative y) and 90 is
   // right, and 450 wraps round to 90.
   const struct
   {
      const char* call;
      const char* message;
      F32 repeatX, repeatY, speedX, speedY;
   } cases[] = {
      {"$Scroller.setRepeat(\"3 2\");", nullptr, 3.0f, 2.0f, 0.0f, 0.0f},
      {"$Scroller.setRepeat(\"0 2\");", "m2dScroller::setRepeat() - Repeats must be greater than zero!", 0.00001f, 2.0f,
       0.0f, 0.0f},
      // A negative repeat is raised without a warning unless it is near zero.
      {"$Scroller.setRepeat(\"-3 2\");", nullptr, 0.00001f, 2.0f, 0.0f, 0.0f},
      {"$Scroller.setRepeat(\"4\");", "m2dScroller::setRepeat() - Invalid number of parameters!", 0.00001f, 2.0f, 0.0f,
       0.0f},
      {"$Scroller.setScroll(\"1.5 -2\");", nullptr, 0.00001f, 2.0f, 1.5f, -2.0f},
      {"$Scroller.setScroll(\"7\");", "Invalid number of parameters!", 0.00001f, 2.0f, 1.5f, -2.0f},
      {"$Scroller.setScrollPolar(90, 10);", nullptr, 0.00001f, 2.0f, 10.0f, 0.0f},
      {"$Scroller.setScrollPolar(450, 10);", nullptr, 0.00001f, 2.0f, 10.0f, 0.0f},
      {"$Scroller.setScrollPolar(0, 10);", nullptr, 0.00001f, 2.0f, 0.0f, -10.0f},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      run(c.call);
      // A row with a message wants it exactly once. A row without one wants no console output at
      // all.
      if (c.message)
         EXPECT_EQ(countMessages(c.message), 1u) << c.call;
      else
         EXPECT_TRUE(capture.messages().empty()) << c.call;
      EXPECT_FLOAT_EQ(scroller->getRepeatX(), c.repeatX) << c.call;
      EXPECT_FLOAT_EQ(scroller->getRepeatY(), c.repeatY) << c.call;
      // The polar rows go through sine and cosine, so a speed that should be 0 may come out as a
      // tiny remainder.
      EXPECT_NEAR(scroller->getSpeedX(), c.speedX, 1e-5f) << c.call;
      EXPECT_NEAR(scroller->getSpeedY(), c.speedY, 1e-5f) << c.call;
   }
}

TEST_F(M2dScrollerTest, OnlyAValidFullImageMapIsTaken)
{
   // Cells exists but is not in FULL mode, and the other two names find no datablock.
   const struct
   {
      const char* name;
      const char* message;
   } refused[] = {
      {"Cells", "m2dScroller::setImageMap() - m2dImageMapDatablock datablock *must* be in FULL mode! (Cells)"},
      {"Nothing", "m2dScroller::setImageMap() - Invalid m2dImageMapDatablock datablock (Nothing)"},
      {"", "m2dScroller::setImageMap() - Invalid m2dImageMapDatablock datablock ()"},
   };
   // A valid map goes in first, so that each refusal can be seen to leave it in place.
   ASSERT_TRUE(scroller->setImageMap("Whole"));
   for (const auto& c : refused)
   {
      capture.clear();
      EXPECT_FALSE(scroller->setImageMap(c.name));
      EXPECT_EQ(countMessages(c.message), 1u) << c.name;
      EXPECT_STREQ(scroller->getImageMap()->getName(), "Whole");
   }
   // The refusals have neither dropped the lock on Whole nor added another. Deleting the scroller
   // must then give back that one lock.
   EXPECT_EQ(scroller->getImageMap()->getLockCount(), 1u);
   scroller->deleteObject();
   // Found by name, since the scroller that led to the datablock has been deleted.
   auto* whole = dynamic_cast<m2dImageMapDatablock*>(Sim::findObject("Whole"));
   EXPECT_EQ(whole->getLockCount(), 0u);
}

TEST_F(M2dScrollerTest, ThePositionMovesWithTheSpeedAndStaysBelowOneTextureAcross)
{
   // Width 8, repeat 1, speed −4: half the texture per second, backwards.
   run("$Scroller.setScroll(\"-4 0\");");
   update(1.0f);
   EXPECT_FLOAT_EQ(scroller->getPositionX(), 0.0f) << "no image map: the position stays";
   ASSERT_TRUE(scroller->setImageMap("Whole"));
   // Each second adds -4 / 8 = -0.5. The second step would reach -1, a whole texture, and so wraps
   // to 0.
   const F32 expected[] = {-0.5f, 0.0f, -0.5f, 0.0f};
   for (F32 position : expected)
   {
      update(1.0f);
      EXPECT_FLOAT_EQ(scroller->getPositionX(), position);
   }
   // Steps of 0.37 seconds move by -0.185 and do not land neatly on -1. Over 40 of them the
   // scroller travels 7.4 textures, yet must stay above -1 and at most 0.
   for (int i = 0; i < 40; ++i)
   {
      update(0.37f);
      EXPECT_GT(scroller->getPositionX(), -1.0f);
      EXPECT_LE(scroller->getPositionX(), 0.0f);
   }
   EXPECT_FLOAT_EQ(scroller->getPositionY(), 0.0f);

   // World distances: 2 units of 8 across, 3 units of 4 down (repeat 2) wrap to 0.5.
   run("$Scroller.setRepeat(\"1 2\"); $Scroller.setScrollPosition(\"2 3\");");
   // 2 / 8 * 1 = 0.25. The given position replaces the one the loop left behind and is not added
   // to it.
   EXPECT_FLOAT_EQ(scroller->getPositionX(), 0.25f);
   // 3 / 4 * 2 = 1.5, of which the whole texture is dropped.
   EXPECT_FLOAT_EQ(scroller->getPositionY(), 0.5f);
}

TEST_F(M2dScrollerTest, DrawsTheRepeatedOffsetRegionClampingOnlyStillAxes)
{
   ASSERT_TRUE(scroller->setImageMap("Whole"));
   const m2dImageMapRegion frame = scroller->getImageMap()->getImageMapRegion(0);
   // An axis repeats if its repeat is above 1, its speed is not zero or its position is not zero.
   // The setScroll row shows that speed alone is enough: no time passes, so the position is still
   // 0 when it is drawn.
   const struct
   {
      const char* setup;
      bool repeatS, repeatT;
   } cases[] = {
      {"", false, false},
      {"$Scroller.setRepeat(\"2 1\");", true, false},
      {"$Scroller.setScroll(\"0 1\");", false, true},
      {"$Scroller.setScrollPosition(\"0 1\");", false, true},
      {"$Scroller.setScrollPosition(\"2 0\");", true, false},
   };
   for (const auto& c : cases)
   {
      // The scroller is shared by the rows, so the repeat, speed and position of the row before
      // must all be cleared.
      run("$Scroller.setRepeat(\"1 1\"); $Scroller.setScroll(\"0 0\"); $Scroller.setScrollPosition(\"0 0\");");
      run(c.setup);
      gl.clear();
      scroller->renderObject(RectF(), RectF());
      EXPECT_EQ(repeatingWhenDrawn(), std::make_pair(c.repeatS, c.repeatT)) << c.setup;
      // Put back to clamped afterwards.
      EXPECT_NE(lastParameter(GL_TEXTURE_WRAP_S), double(GL_REPEAT)) << c.setup;
      EXPECT_NE(lastParameter(GL_TEXTURE_WRAP_T), double(GL_REPEAT)) << c.setup;

      const auto quads = texturedQuads();
      ASSERT_EQ(quads.size(), 1u) << c.setup;
      const auto& q = quads[0];
      const F32 px = scroller->getPositionX(), py = scroller->getPositionY();
      // The region starts at the frame's minimum plus the offset and ends at its maximum times the
      // repeat plus the same offset. With setScrollPosition("2 0") the offset is 2 / 8 = 0.25, so
      // s runs from minX + 0.25 to maxX + 0.25.
      EXPECT_FLOAT_EQ(q[0].s, frame.minX + px) << c.setup;
      EXPECT_FLOAT_EQ(q[0].t, frame.minY + py) << c.setup;
      EXPECT_FLOAT_EQ(q[2].s, frame.maxX * scroller->getRepeatX() + px) << c.setup;
      EXPECT_FLOAT_EQ(q[2].t, frame.maxY * scroller->getRepeatY() + py) << c.setup;
      EXPECT_EQ(q[2].x, scroller->getWorldCorners()[2].x) << c.setup;
   }

   // Without an image map, drawing makes no GL call at all.
   auto* bare = add<m2dScroller>();
   gl.clear();
   bare->renderObject(RectF(), RectF());
   EXPECT_TRUE(gl.calls.empty());
}

TEST_F(M2dScrollerTest, TheConfigurationIsTakenOnceWhenAdded)
{
   // The zero repeatY is there on purpose: it must meet the same warning and the same raised value
   // as a call to setRepeat.
   run("datablock m2dScrollerDatablock(Water) { imageMap = Whole; repeatX = 3; repeatY = 0; scrollX = 2; "
       "scrollY = -1; };");
   capture.clear();
   auto* water = add<m2dScroller>("Water");
   ASSERT_NE(water, nullptr);
   EXPECT_STREQ(water->getImageMap()->getName(), "Whole");
   EXPECT_FLOAT_EQ(water->getRepeatX(), 3.0f);
   EXPECT_FLOAT_EQ(water->getRepeatY(), 0.00001f);
   EXPECT_TRUE(capture.contains("m2dScroller::setRepeat() - Repeats must be greater than zero!"));
   EXPECT_FLOAT_EQ(water->getSpeedX(), 2.0f);
   EXPECT_FLOAT_EQ(water->getSpeedY(), -1.0f);

   // Zero differs from both the 2 first taken and the 5 set next, so a second reading of the
   // datablock would show in the speed.
   water->setScroll(0.0f, 0.0f);
   run("Water.scrollX = 5;");
   EXPECT_FLOAT_EQ(water->getSpeedX(), 0.0f) << "a changed datablock is not applied again";
}
} // namespace
