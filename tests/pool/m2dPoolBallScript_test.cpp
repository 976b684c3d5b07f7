// The pool ball as script sees it: its datablock, the english, rotation and spin
// methods with their argument checks, and its "2DPB" stream block.
#include "m2dPoolTestSupport.h"
#include "M2d/m2dStreamTestSupport.h"

using m2dTest::bytesOf;
using m2dTest::hasLine;

// Each test makes balls in the fixture's scene, drives them through script text with eval, then
// checks the C++ getters and the console lines. Refused arguments are tested from both sides: the
// warning must appear and the ball's state must stay as it was. The motion tests also step the
// simulation, because some limits are applied there and not in the setter. The last test saves a
// ball, loads the bytes into another and then damages the tail of those bytes.
class M2dPoolBallScriptTest : public M2dPoolTest
{
protected:
   static void expectEnglish(const m2dPoolBall* ball, const Point3F& expected)
   {
      EXPECT_NEAR(ball->getEnglish().x, expected.x, 1e-5f);
      EXPECT_NEAR(ball->getEnglish().y, expected.y, 1e-5f);
      EXPECT_NEAR(ball->getEnglish().z, expected.z, 1e-5f);
   }
};

TEST_F(M2dPoolBallScriptTest, EnglishFollowsTheAngleAndScalesTheTopPartWithSpeed)
{
   struct Case
   {
      const char* call;
      F32 speed; ///< along +x
      Point3F english;
   };
   // Sideways english follows the sine of the angle, so 450 equals 90 and -90 mirrors it. At speed
   // 10, 270 degrees at strength 0.5 gives -1 * 0.5 * 3 = -1.5. At speed 0 that part vanishes,
   // while the part along y remains: -0.2 at 0 degrees, 0.2 at 180.
   const Case cases[] = {
      {"setBallEnglish(90, 1)", 10.0f, {3.0f, 0.0f, 0.0f}},
      {"setBallEnglish(450, 1)", 10.0f, {3.0f, 0.0f, 0.0f}},
      {"setBallEnglish(-90, 1)", 10.0f, {-3.0f, 0.0f, 0.0f}},
      {"setBallEnglish(270, 0.5)", 10.0f, {-1.5f, 0.0f, 0.0f}},
      {"setBallEnglish(90, 1)", 0.0f, {0.0f, 0.0f, 0.0f}},
      {"setBallEnglish(0, 1)", 0.0f, {0.0f, -0.2f, 0.0f}},
      {"setBallEnglish(180, 1)", 0.0f, {0.0f, 0.2f, 0.0f}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.call) + " at " + std::to_string(c.speed));
      m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(c.speed, 0.0f), "Cue");
      eval(std::string("Cue.") + c.call + ";");
      expectEnglish(cue, c.english);
      // The next pass names its ball Cue too, so this one must go first for the script name to
      // mean a single object.
      cue->deleteObject();
   }
}

TEST_F(M2dPoolBallScriptTest, ShortTriplesWarnAndChangeNothing)
{
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector::zero, "Cue");
   const QuatF before = cue->getOrientation();
   eval("Cue.setBallRotation(\"90 0\"); Cue.setBallAngularVelocity(\"1 2\");");
   EXPECT_TRUE(hasLine(lines(), "m2dPoolBall::setBallRotation - Invalid number of parameters!"));
   EXPECT_TRUE(hasLine(lines(), "m2dPoolBall::setBallAngularVelocity - Invalid number of parameters!"));
   EXPECT_EQ(cue->getOrientation().x, before.x);
   EXPECT_EQ(cue->getOrientation().w, before.w);
   EXPECT_EQ(cue->getSpin().lenSquared(), 0.0f);

   eval("Cue.setBallAngularVelocity(\"1 2 3\"); Cue.setBallRotation(\"0 0 0\");");
   EXPECT_EQ(cue->getSpin(), Point3F(1.0f, 2.0f, 3.0f));
   EXPECT_EQ(cue->getOrientation().w, 1.0f);
   // English at angle 0 is nonzero even for a ball at rest, so the reset has both spin and english
   // to clear.
   eval("Cue.setBallEnglish(0, 1); Cue.resetBall();");
   EXPECT_EQ(cue->getSpin().lenSquared(), 0.0f);
   EXPECT_EQ(cue->getEnglish().lenSquared(), 0.0f);
   EXPECT_EQ(cue->getOrientation().w, 1.0f) << "reset goes back to the rotation script set";
}

TEST_F(M2dPoolBallScriptTest, SettingsAndPocketedFlagReachTheBall)
{
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector::zero, "Cue");
   // The sound argument is an object of another class; the flag set before that call must still
   // read back.
   eval("Cue.setBallPocketed(true); new ScriptObject(NotAProfile); Cue.setRollSound(NotAProfile);");
   EXPECT_TRUE(cue->isPocketed());
   EXPECT_EQ(eval("return Cue.getBallPocketed();"), "1");
}

TEST_F(M2dPoolBallScriptTest, RestitutionsOutsideZeroToOneAreRefusedWithTheSceneObjectsWarning)
{
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector::zero, "Cue");
   for (const char* method : {"setBallRestitution", "setBumperRestitution"})
   {
      SCOPED_TRACE(method);
      // Reads the ball anew at each call, through the getter that matches the method under test.
      const auto restitution = [&] {
         return std::string(method) == "setBallRestitution" ? cue->getBallRestitution() : cue->getBumperRestitution();
      };
      eval(std::string("Cue.") + method + "(0.5);");
      // Each value is paired with the text the warning prints for it, with six decimals.
      const std::pair<const char*, const char*> refused[] = {{"2", "2.000000"}, {"-0.1", "-0.100000"},
                                                             {"1.001", "1.001000"}};
      for (const auto& [value, shown] : refused)
      {
         SCOPED_TRACE(value);
         eval(std::string("Cue.") + method + "(" + value + ");");
         EXPECT_EQ(restitution(), 0.5f);
         // Lines are not cleared between passes, but method and value together make each expected
         // line unique.
         EXPECT_TRUE(hasLine(lines(), std::string("m2dPoolBall::") + method +
                                         "() - Restitution must be in the range (0->1)! (" + shown + ")"));
      }
      // Both ends of the range are accepted.
      for (const F32 taken : {0.0f, 1.0f})
      {
         eval(std::string("Cue.") + method + "(" + std::to_string(taken) + ");");
         EXPECT_EQ(restitution(), taken);
      }
   }
}

TEST_F(M2dPoolBallScriptTest, ABallGoesNoFasterThanItsMotionHolds)
{
   // However the speed is given: set on the ball, or with the body's own limit raised.
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector::zero, "Cue");
   eval("Cue.setLinearVelocity(\"500 0\");");
   EXPECT_EQ(cue->getPhysics().getLinearVelocity().len(), m2dPoolBall::MaxSpeed);
   // With the body's limit at 1000, the setter lets 600 through, so it is the step that must bring
   // the speed down.
   eval("Cue.setMaxLinearVelocity(1000); Cue.setLinearVelocity(\"0 -600\");");
   step();
   EXPECT_LE(cue->getPhysics().getLinearVelocity().len(), m2dPoolBall::MaxSpeed);
   // The step may take a little speed off, but less than one unit below the limit.
   EXPECT_GT(cue->getPhysics().getLinearVelocity().len(), m2dPoolBall::MaxSpeed - 1.0f);
}

TEST_F(M2dPoolBallScriptTest, ConfigurationOfAnotherKindLeavesTheBallOutOfTheSimulation)
{
   eval("datablock m2dSceneGraphDatablock(WrongKind) { containerBinSize = 20; };");
   m2dPoolBall* other = ball(m2dVector(0.0f, 0.0f), m2dVector(5.0f, 0.0f), "Other", "WrongKind");
   // The datablock exists under that name but has the wrong class, so the ball reports no usable
   // config.
   EXPECT_EQ(other->getUsableConfig(), nullptr);
   step();
   EXPECT_EQ(other->getPosition(), m2dVector(0.0f, 0.0f));
}

TEST_F(M2dPoolBallScriptTest, StreamBlockIsWrittenOncePerSaveRunAndReadBack)
{
   m2dPoolBall* source = ball(m2dVector(3.0f, 4.0f), m2dVector::zero, "Source");
   GrowableMemStream stream;
   ASSERT_TRUE(source->saveStream(stream, 7, 1));
   const std::string bytes = bytesOf(stream);
   ASSERT_TRUE(source->saveStream(stream, 7, 1));
   EXPECT_EQ(bytesOf(stream), bytes) << "the same run writes nothing again";
   // A shorter stream would make size() - 8 wrap around, so the test stops here.
   ASSERT_GE(bytes.size(), 8u);
   // The ball's block comes last: four ID characters, then the version as four bytes.
   EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("2DPB") + m2dTest::u32Bytes(1));

   // It starts at the origin, so a position of (3, 4) can only come from the stream.
   m2dPoolBall* target = ball(m2dVector(0.0f, 0.0f));
   Vector<m2dSceneObject*> objects;
   GrowableMemStream in;
   m2dTest::fill(in, bytes);
   EXPECT_TRUE(target->loadStream(in, graph, objects, false));
   EXPECT_EQ(target->getPosition(), m2dVector(3.0f, 4.0f));

   struct Case
   {
      std::string tail;
      const char* warning;
   };
   // Each tail spoils one half of the block, first the ID and then the version, so each check is
   // reached on its own.
   const Case cases[] = {
      {std::string("2DPX") + m2dTest::u32Bytes(1), "m2dPoolBall::loadStream() - Invalid Stream Header ID!"},
      {std::string("2DPB") + m2dTest::u32Bytes(2), "m2dPoolBall::loadStream() - Could not find handler for Version 2!"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.warning);
      clearLines();
      GrowableMemStream damaged;
      // Everything before the block stays intact, so the load gets as far as the ball's own
      // header.
      m2dTest::fill(damaged, bytes.substr(0, bytes.size() - 8) + c.tail);
      EXPECT_FALSE(target->loadStream(damaged, graph, objects, false));
      EXPECT_TRUE(hasLine(lines(), c.warning));
   }
}
