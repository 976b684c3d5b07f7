// The body's stream "2DPM": versions 4, 3 and 2 written by their table writers and read
// back, save runs, header faults, and damaged streams that must fail before anything
// is applied or allocated.
#include "core/growableMemStream.h"
#include "m2dSceneTestSupport.h"
#include "m2dStreamTestSupport.h"
#include "m2dTestSupport.h"

#include <cstring>
#include <limits>

namespace
{
using m2dTest::body;
using m2dTest::bytesOf;
using m2dTest::u32Bytes;

// The tests turn a body into bytes with save(), patch or cut those bytes where needed, and read
// them into a second body with load(). Writer and reader are thus held to fixed sizes and offsets
// as well as to each other.
class M2dPhysicsStreamTest : public M2dSceneTest
{
protected:
   // Sets the version on source itself, which keeps it afterwards. A body already written under
   // the same serial gives an empty string although saveStream() still returns true, so a repeated
   // save needs a new serial.
   static std::string save(m2dPhysics& source, U32 version, U32 serial = 2)
   {
      source.setStreamVersion(version);
      GrowableMemStream stream;
      EXPECT_TRUE(source.saveStream(stream, serial, 1));
      return bytesOf(stream);
   }
   // Hands back the reader's result instead of expecting success, because the damage tests need it
   // to be false. The stream is new on each call, so no read position carries over.
   static bool load(m2dPhysics& target, const std::string& bytes)
   {
      GrowableMemStream stream;
      m2dTest::fill(stream, bytes);
      Vector<m2dSceneObject*> none;
      return target.loadStream(stream, nullptr, none, false);
   }
   /// A body that differs from a fresh one in everything the stream carries.
   static m2dPhysics unusualBody()
   {
      m2dPhysics source = body().at({12.0f, -7.5f}).sized({20.0f, 6.0f}).turned(30.0f);
      source.setCollisionPolyCustom(3, "-1 -1 1 -1 0 1");
      source.setCollisionPolyScale(m2dVector(0.5f, 2.0f));
      source.setCollisionEllipseScale(m2dVector(1.5f, 0.25f));
      source.setCollisionEllipseSuperscribed(false);
      source.setConstantForce(m2dVector(0.0f, 9.8f), true);
      source.setForceScale(2.0f);
      source.setAutoRotation(45.0f);
      source.setFriction(0.9f);
      source.setRestitution(0.8f);
      source.setRelaxation(0.7f);
      source.setDensity(0.5f);
      // The velocity set below has a speed of 50, between these limits of 400 and 1, so neither
      // changes it.
      source.setMaxLinearVelocity(400.0f);
      source.setMinLinearVelocity(1.0f);
      source.setLinearVelocity(m2dVector(30.0f, 40.0f));
      source.setAngularVelocity(90.0f);
      source.setCollisionMaxIterations(4);
      source.setCollisionDetection(m2dCollisionDetection::Ellipse);
      source.setCollisionResponse(m2dCollisionResponse::Bounce);
      return source;
   }
};

TEST_F(M2dPhysicsStreamTest, EachVersionCarriesItsValues)
{
   const m2dPhysics source = unusualBody();
   // Each size is the 8 bytes of tag and version, that version's fixed part, 8 bytes for each of
   // the three polygon vertices, and one byte more: 157, 140 and 127.
   struct Case
   {
      U32 version;
      size_t size;
      bool hasModes;
      bool hasMaterialMass;
   } cases[] = {{4, 8 + 124 + 3 * 8 + 1, true, true}, {3, 8 + 107 + 3 * 8 + 1, false, true},
                {2, 8 + 94 + 3 * 8 + 1, false, false}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.version);
      // Every version needs its own copy: all three saves use serial 2, and a body already written
      // under that serial would write nothing.
      m2dPhysics writer = source;
      const std::string bytes = save(writer, c.version);
      EXPECT_EQ(bytes.size(), c.size);
      m2dPhysics target = body();
      // With automatic mass on, a new polygon recomputes the mass. Switched off, the 3.0 can
      // survive a version 2 load and show that the stream left it alone.
      target.setAutoMassInertia(false);
      target.setMass(3.0f);
      ASSERT_TRUE(load(target, bytes));
      EXPECT_EQ(target.getPosition(), source.getPosition());
      EXPECT_EQ(target.getSize(), source.getSize());
      EXPECT_FLOAT_EQ(target.getRotation(), 30.0f);
      EXPECT_EQ(target.getCollisionPolyBasis().size(), 3u);
      EXPECT_EQ(target.getCollisionPolyScale(), m2dVector(0.5f, 2.0f));
      EXPECT_EQ(target.getConstantForce(), m2dVector(0.0f, 9.8f));
      EXPECT_TRUE(target.getConstantForceGravitic());
      EXPECT_FLOAT_EQ(target.getFriction(), 0.9f);
      EXPECT_FLOAT_EQ(target.getMaxLinearVelocity(), 400.0f);
      EXPECT_EQ(target.getLinearVelocity(), m2dVector(30.0f, 40.0f));
      // Version 3 keeps radians; they come back as degrees.
      EXPECT_NEAR(target.getAngularVelocity(), 90.0f, 1e-4f);
      EXPECT_EQ(target.getCollisionResponse(),
                c.version >= 3 ? m2dCollisionResponse::Bounce : m2dCollisionResponse::Clamp);
      // Detection mode, ellipse scale and iteration limit travel in version 4 alone. After the
      // older versions the target still has its starting values: polygon, (1, 1) and 1.
      EXPECT_EQ(target.getCollisionDetection(),
                c.hasModes ? m2dCollisionDetection::Ellipse : m2dCollisionDetection::Polygon);
      EXPECT_EQ(target.getCollisionEllipseScale(), c.hasModes ? m2dVector(1.5f, 0.25f) : m2dVector(1.0f, 1.0f));
      EXPECT_EQ(target.getCollisionMaxIterations(), c.hasModes ? 4u : 1u);
      // Version 2 keeps the target's mass settings: no automatic mass, its own mass.
      EXPECT_EQ(target.getAutoMassInertia(), c.hasMaterialMass);
      EXPECT_FLOAT_EQ(target.getMass(), c.hasMaterialMass ? source.getMass() : 3.0f);
   }
}

// The reader applies velocities while the target's old limits still hold, and the stored limits
// afterwards. A stored speed of 3000 therefore arrives as 2500, although the maximum then reads
// 5000.
TEST_F(M2dPhysicsStreamTest, VelocitiesMeetTheLimitsInForceFirst)
{
   m2dPhysics source = body();
   // The limit has to be raised before the velocity is set, or the source itself would cut 3000 to
   // 2500 and the load would show nothing.
   source.setMaxLinearVelocity(5000.0f);
   source.setLinearVelocity(m2dVector(3000.0f, 0.0f));
   source.setMaxAngularVelocity(5000.0f);
   source.setAngularVelocity(180.0f);
   m2dPhysics target = body();
   ASSERT_TRUE(load(target, save(source, 4)));
   EXPECT_EQ(target.getLinearVelocity(), m2dVector(2500.0f, 0.0f));
   EXPECT_FLOAT_EQ(target.getMaxLinearVelocity(), 5000.0f);

   // 3.14159265 radians per second in a version 3 stream is 180 degrees per second.
   std::string bytes = save(source, 3, 3);
   // The save above uses serial 3 because serial 2 is spent and would leave no bytes to patch.
   // Planting the radians by hand tests the reader alone: a plain round trip would also pass if
   // neither side converted.
   const F32 radians = 3.14159265f;
   // In version 3 the angular velocity lies 83 bytes after the 8-byte header, at offset 91.
   std::memcpy(bytes.data() + 8 + 83, &radians, 4);
   m2dPhysics old = body();
   ASSERT_TRUE(load(old, bytes));
   EXPECT_NEAR(old.getAngularVelocity(), 180.0f, 1e-3f);
}

TEST_F(M2dPhysicsStreamTest, ABodyWritesItselfOncePerSaveRun)
{
   m2dPhysics source = body();
   const std::string first = save(source, 4, 2);
   EXPECT_EQ(first.substr(0, 8), "2DPM" + u32Bytes(4));
   EXPECT_EQ(save(source, 4, 2), "");
   // A new serial writes the body again, and the equal bytes show that the serial itself is not
   // stored.
   EXPECT_EQ(save(source, 4, 3), first);
}

TEST_F(M2dPhysicsStreamTest, DamagedStreamsFailBeforeAnythingIsApplied)
{
   m2dPhysics source = body().at({1.0f, 2.0f});
   const std::string good = save(source, 4);
   // NaN compares false with every number, so a plain test for below or above a limit would not
   // catch it.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   std::string nanBytes(4, '\0');
   std::memcpy(nanBytes.data(), &nan, 4);
   const F32 negative = -1.0f;
   std::string negativeBytes(4, '\0');
   std::memcpy(negativeBytes.data(), &negative, 4);
   // Offsets in the stream: header 0, vertex count 8, polygon scale 12, ellipse scale
   // 20, position 42, detection and response modes 127 and 123.
   struct Case
   {
      const char* what;
      U32 offset;
      std::string value;
      // Null where only the refusal is checked, not its wording.
      const char* message;
   } cases[] = {
      {"tag", 0, "2DPN", "m2dPhysics::loadStream() - Invalid Stream Header ID!"},
      {"version 5", 4, u32Bytes(5), "m2dPhysics::loadStream() - Could not find handler for Version 5!"},
      {"version 1", 4, u32Bytes(1), "m2dPhysics::loadStream() - Could not find handler for Version 1!"},
      {"no vertices", 8, u32Bytes(0), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"65 vertices", 8, u32Bytes(65), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"huge count", 8, u32Bytes(0xFFFFFFFF), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"polygon scale", 12, negativeBytes, "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"ellipse scale", 24, u32Bytes(0), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"response 7", 123, u32Bytes(7), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"detection 99", 127, u32Bytes(99), "m2dPhysics::loadStream() - Invalid collision polygon, scale or mode!"},
      {"NaN position", 42, nanBytes, nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      std::string bytes = good;
      // Four bytes replace four, so the length stays right and only the value can cause the
      // refusal. At 24 the zero bytes are a float 0 in the ellipse's second scale component.
      bytes.replace(c.offset, 4, c.value);
      m2dPhysics target = body().at({7.0f, 8.0f});
      clearLines();
      EXPECT_FALSE(load(target, bytes));
      // The undamaged stream holds (1, 2), so a target still at (7, 8) shows that its position was
      // not applied before the failure.
      EXPECT_EQ(target.getPosition(), m2dVector(7.0f, 8.0f));
      EXPECT_EQ(target.getCollisionPolyBasis().size(), 4u);
      if (c.message)
      {
         // The whole list is compared, so a second message would fail too. That is why the lines
         // are cleared just before the load.
         EXPECT_EQ(lines(), std::vector<std::string>{c.message});
      }
   }
   // Cut anywhere, the stream fails.
   for (size_t cut = 0; cut < good.size(); ++cut)
   {
      m2dPhysics target = body().at({7.0f, 8.0f});
      EXPECT_FALSE(load(target, good.substr(0, cut))) << cut;
   }
}
} // namespace
