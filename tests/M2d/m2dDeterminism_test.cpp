// Same inputs, same bits: random pairs of every detection and response mode are tested,
// responded to and stepped, and every result is compared bit for bit with a table made
// once and committed. The table holds in the sanitizer test build and in an optimised
// build alike.
#include "harness/consoleHarness.h"
#include "m2dRandomBodies.h"
#include "m2dTestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using m2dTest::pairOf;

namespace
{
constexpr F32 Elapsed = 0.016f;
constexpr U32 Scenes = 48;

class Bits
{
public:
   Bits& operator<<(F32 value)
   {
      U32 bits;
      std::memcpy(&bits, &value, sizeof(bits));
      char word[10];
      std::snprintf(word, sizeof(word), " %08x", bits);
      mText += word;
      return *this;
   }
   Bits& operator<<(const m2dVector& v) { return *this << v.x << v.y; }
   Bits& operator<<(const char* text)
   {
      mText += text;
      return *this;
   }
   Bits& operator<<(const m2dPhysics& body)
   {
      return *this << body.getPosition() << body.getLinearVelocity() << body.getAngularVelocity()
                   << body.getRotation();
   }
   const std::string& text() const { return mText; }

private:
   std::string mText;
};

/// One scene per line: the test's answer, then both bodies after the response and a step.
std::string runScenes()
{
   const m2dCollisionDetection detections[] = {m2dCollisionDetection::Full, m2dCollisionDetection::Ellipse,
                                               m2dCollisionDetection::Polygon};
   const m2dCollisionResponse responses[] = {m2dCollisionResponse::Rigid, m2dCollisionResponse::Bounce,
                                             m2dCollisionResponse::Clamp};
   m2dTest::Random random(2024);
   Bits table;
   for (U32 scene = 0; scene < Scenes; ++scene)
   {
      m2dPhysics source = m2dTest::randomConvexBody(random);
      m2dPhysics target = m2dTest::randomConvexBody(random);
      source.setCollisionDetection(detections[scene % 3]);
      target.setCollisionDetection(detections[scene / 3 % 3]);
      source.setCollisionResponse(responses[scene / 9 % 3]);
      target.setCollisionResponse(responses[scene % 3]);
      source.setAngularVelocity(random.range(-90.0f, 90.0f));
      source.setDamping(0.5f);
      const m2dVector targetVelocity = m2dTest::randomVelocity(random, 300.0f);
      target.setLinearVelocity(targetVelocity);
      const F32 speed = random.range(50.0f, 2000.0f);
      m2dTest::aimAt(random, source, target, Elapsed, speed);

      m2dCollisionStatus status = pairOf(source, target);
      const bool hit = m2dPhysics::processCollision(Elapsed, status);
      table << (hit ? "hit" : "miss");
      if (hit)
      {
         table << status.time << status.normal << status.sourceContacts[0] << status.targetContacts[0];
         m2dPhysics::resolveCollision(status, true);
      }
      for (m2dPhysics* body : {&source, &target})
      {
         body->applyDamping(Elapsed);
         body->integrate(Elapsed);
      }
      table << " |" << source << " |" << target << "\n";
   }
   return table.text();
}

class M2dDeterminismTest : public morvel::test::ConsoleTest
{
};

TEST_F(M2dDeterminismTest, ResultsMatchTheCommittedBits)
{
   std::ifstream file(std::string(MORVEL_FIXTURES) + "/M2d/physicsBits.txt");
   std::stringstream expected;
   expected << file.rdbuf();
   const std::string actual = runScenes();
   EXPECT_EQ(actual, expected.str()) << "This build computes:\n" << actual;
   EXPECT_NE(actual.find("hit"), std::string::npos);
   EXPECT_NE(actual.find("miss"), std::string::npos);
}
} // namespace
