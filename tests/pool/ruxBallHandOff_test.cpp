// The record a pool ball hands a contact on in: made from a contact of two balls, it
// travels in a collisions packet whole.
#include "m2dPoolTestSupport.h"
#include "online/ruxGamePackets.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
/// A contact recorded by the pool ball's hand-off travels whole.
class RuxCollisionRecordTest : public M2dPoolTest
{
};

TEST_F(RuxCollisionRecordTest, AHandedOffRecordRoundTrips)
{
   m2dPoolBall* a = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, -2.0f), "One");
   m2dPoolBall* b = ball(m2dVector(2.25f, 0.0f), m2dVector(0.0f, 0.0f), "Nine");
   a->setMotionState(m2dPoolBall::Rolling);
   a->setEnglishVector(Point3F(0.5f, -0.25f, 1.0f));
   m2dCollisionStatus status;
   status.sourceObject = a;
   status.targetObject = b;
   status.contactCount = 1;
   status.sourceContacts[0] = m2dVector(1.125f, 0.0f);
   const RuxCollisionRecord record = RuxNet::makeCollisionRecord(RuxCollisionRecord::BallBall, status);

   U8 buffer[RuxNet::MaxBodyBytes];
   BitStream out(buffer, sizeof(buffer));
   RuxNet::writeCollisions(out, record);
   BitStream in(buffer, S32(out.getPosition()));
   const RuxCollisionRecord read = RuxNet::readCollisions(in);
   EXPECT_FALSE(in.hasError());
   EXPECT_EQ(read.kind, record.kind);
   EXPECT_EQ(read.contactX, 1.125f);
   for (const auto& [got, sent] : {std::pair{&read.stateA, &record.stateA}, std::pair{&read.stateB, &record.stateB}})
   {
      EXPECT_STREQ(got->name, sent->name);
      EXPECT_EQ(got->isBall, sent->isBall);
      EXPECT_EQ(got->motionState, sent->motionState);
      EXPECT_EQ(got->english.x, sent->english.x);
      EXPECT_EQ(got->english.z, sent->english.z);
      EXPECT_EQ(got->velocity.x, sent->velocity.x);
      EXPECT_EQ(got->velocity.z, sent->velocity.z);
      EXPECT_EQ(got->position.x, sent->position.x);
   }
   EXPECT_EQ(read.stateA.motionState, m2dPoolBall::Rolling);
   EXPECT_EQ(read.stateA.velocity.z, -2.0f);
}
} // namespace
