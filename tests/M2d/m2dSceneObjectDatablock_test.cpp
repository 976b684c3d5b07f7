// The scene object datablock: every field reaching the object, refusals of single
// settings, an unusable datablock, and re-application when a field changes.
#include "M2d/scene/m2dSceneObjectDatablock.h"
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"
#include "math/mathTypes.h"

using m2dTest::expectNear;

namespace
{
/// An object of a class that never starts collisions.
class ReceiveOnlyObject : public m2dSceneObject
{
public:
   // The arguments are send and receive: this class may be hit but may not start a check, which
   // gives the forbidden-send test a setting to refuse.
   ReceiveOnlyObject() { setCollisionAllowed(false, true); }
};

class M2dSceneObjectDatablockTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      Math::registerConsoleTypes();
   }

   m2dSceneObject* object(const char* name) { return m2dSceneObject::findSceneObject(name); }
   // The warning contains the object's id, which is only known at run time, so the text is built
   // from the registered object.
   static std::string invalidWarning(const m2dSceneObject* target)
   {
      return std::string("m2dSceneObject::onAdd() - m2dSceneObject Datablock is invalid! (") + target->getIdString() +
             ")";
   }
};

// Some values lie outside their range to show how they are brought back: mountRotation 370 becomes
// 10 and autoRotation 400 becomes 40, both less one full turn. The group is given as the number 7
// but is checked as a bit, 1 << 7 = 128.
TEST_F(M2dSceneObjectDatablockTest, EveryFieldReachesTheObject)
{
   eval("datablock m2dSceneObjectDatablock(Full) {"
        " enabled = false; visible = false; position = \"3 4\"; rotation = 45; mountRotation = 370;"
        " flipX = true; flipY = true; size = \"6 8\"; layer = 5; group = 7;"
        " worldLimitMode = BOUNCE; worldLimitMin = \"-50 -60\"; worldLimitMax = \"50 60\"; worldLimitCallback = true;"
        " lifetime = 2.5; autoRotation = 400; autoMountRotation = 15;"
        " minLinearVelocity = 1; minAngularVelocity = 2; maxLinearVelocity = 300; maxAngularVelocity = 200;"
        " collisionEllipseSuperscribed = false; collisionDetectionMode = ELLIPSE; collisionResponseMode = BOUNCE;"
        " collisionActiveSend = true; collisionActiveReceive = true;"
        " collisionPhysicsSend = true; collisionPhysicsReceive = true;"
        " collisionGroupMask = 6; collisionLayerMask = 9; collisionCallback = true; collisionSuppress = true;"
        " collisionPolyScale = \"0.5 0.25\"; collisionEllipseScale = \"2 3\";"
        " constantForce = \"0 10\"; graviticConstantForce = true;"
        " blending = false; srcBlendFactor = ONE; dstBlendFactor = SRC_COLOR; blendColour = \"255 0 51 255\";"
        " useMouseEvents = true; };"
        "new m2dSceneObject(Configured) { config = Full; };");
   // An empty log also means that no field name or value was refused. The front() after the macro
   // is evaluated only on failure, when there is at least one line to show.
   EXPECT_TRUE(lines().empty()) << lines().front();
   m2dSceneObject* configured = object("Configured");
   ASSERT_NE(configured, nullptr);
   const m2dPhysics& body = configured->getPhysics();

   EXPECT_FALSE(configured->isEnabled() || configured->isVisible());
   expectNear(body.getPosition(), m2dVector(3, 4));
   EXPECT_EQ(body.getRotation(), 0.0f); // stored in the datablock, never applied
   EXPECT_FLOAT_EQ(configured->getMountRotation(), 10.0f);
   EXPECT_TRUE(configured->getFlipX() && configured->getFlipY());
   expectNear(body.getSize(), m2dVector(6, 8));
   EXPECT_EQ(configured->getLayer(), 5u);
   EXPECT_EQ(configured->getGroupBit(), 1u << 7);
   EXPECT_EQ(configured->getWorldLimitMode(), m2dWorldLimitMode::Bounce);
   expectNear(configured->getWorldLimitMax(), m2dVector(50, 60));
   EXPECT_TRUE(configured->getWorldLimitCallback());
   EXPECT_TRUE(configured->isLifetimeActive());
   EXPECT_FLOAT_EQ(body.getAutoRotation(), 40.0f);
   EXPECT_FLOAT_EQ(configured->getAutoMountRotation(), 15.0f);
   EXPECT_EQ(body.getMinLinearVelocity(), 1.0f);
   EXPECT_EQ(body.getMinAngularVelocity(), 2.0f);
   EXPECT_EQ(body.getMaxLinearVelocity(), 300.0f);
   EXPECT_EQ(body.getMaxAngularVelocity(), 200.0f);
   EXPECT_FALSE(body.getCollisionEllipseSuperscribed());
   EXPECT_EQ(body.getCollisionDetection(), m2dCollisionDetection::Ellipse);
   EXPECT_EQ(body.getCollisionResponse(), m2dCollisionResponse::Bounce);
   // The stored directions are expected to read true although collisionSuppress is set in the same
   // datablock. Suppression therefore does not erase them, and these getters do not mask them.
   EXPECT_TRUE(configured->getCollisionActiveSend() && configured->getCollisionActiveReceive());
   EXPECT_TRUE(configured->getCollisionPhysicsSend() && configured->getCollisionPhysicsReceive());
   // Masks hold one bit per group or layer: 6 selects groups 1 and 2, and 9 selects layers 0 and
   // 3.
   EXPECT_EQ(configured->getCollisionGroupMask(), 6u);
   EXPECT_EQ(configured->getCollisionLayerMask(), 9u);
   EXPECT_TRUE(configured->getCollisionCallback() && configured->getCollisionSuppress());
   expectNear(body.getCollisionPolyScale(), m2dVector(0.5f, 0.25f));
   expectNear(body.getCollisionEllipseScale(), m2dVector(2, 3));
   expectNear(body.getConstantForce(), m2dVector(0, 10));
   EXPECT_TRUE(body.getConstantForceActive() && body.getConstantForceGravitic());
   EXPECT_FALSE(configured->getBlending());
   EXPECT_EQ(configured->getSrcBlendFactor(), 1);
   // The names are stored as OpenGL constants: ONE is 1 and SRC_COLOR is 0x0300, which is 768.
   EXPECT_EQ(configured->getDstBlendFactor(), 768);
   const ColorF& colour = configured->getBlendColour();
   EXPECT_EQ(colour.red, 1.0f);
   EXPECT_EQ(colour.green, 0.0f);
   // Colour channels are scaled from 0-255 to 0-1, so 51 becomes 51 / 255 = 0.2. That is not exact
   // in binary, hence the looser comparison.
   EXPECT_FLOAT_EQ(colour.blue, 0.2f);
   EXPECT_EQ(colour.alpha, 1.0f);
   EXPECT_TRUE(configured->getUseMouseEvents());
   // Read back as written.
   EXPECT_EQ(eval("return Full.rotation;"), "45");
   EXPECT_EQ(eval("return Full.collisionResponseMode;"), "BOUNCE");
}

// The wrong class does not stop the object from being registered: it comes up with its defaults
// and logs exactly one warning. The friction of 0.9 in the datablock would show if its contents
// were applied anyway, since the default is 0.3.
TEST_F(M2dSceneObjectDatablockTest, ADatablockOfAnotherClassAppliesNothing)
{
   eval("datablock m2dCollisionMaterialDatablock(Rubber) { friction = 0.9; };"
        "new m2dSceneObject(Misconfigured) { config = Rubber; };");
   m2dSceneObject* misconfigured = object("Misconfigured");
   ASSERT_NE(misconfigured, nullptr);
   EXPECT_EQ(lines(), std::vector<std::string>{invalidWarning(misconfigured)});
   expectNear(misconfigured->getPhysics().getSize(), m2dVector(10, 10));
   EXPECT_FLOAT_EQ(misconfigured->getPhysics().getFriction(), 0.3f);
}

TEST_F(M2dSceneObjectDatablockTest, RefusedSettingsWarnWhileTheRestApplies)
{
   eval("datablock m2dSceneObjectDatablock(Odd) { layer = 40; group = 2; size = \"4 4\";"
        " minLinearVelocity = 3000; collisionPolyScale = \"1.5 1\"; collisionEllipseScale = \"0 1\"; };"
        "new m2dSceneObject(Oddly) { config = Odd; };");
   m2dSceneObject* oddly = object("Oddly");
   ASSERT_NE(oddly, nullptr);
   // The log must match in full and in order, so it also fixes the order in which the settings are
   // applied: layer, polygon scale, ellipse scale. A refused pair is dropped whole; "1.5 1" leaves
   // the polygon scale at 1 1 and does not take over the valid second number. The minimum velocity
   // is clamped without a warning.
   EXPECT_EQ(lines(), (std::vector<std::string>{
                         "m2dSceneObject::setLayer - Invalid Layer '40' (0-31).",
                         "m2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! "
                         "'1.500000,1.000000'.",
                         "m2dSceneObject::setCollisionEllipseScale() - Collision Scales must be greater than zero! "
                         "'0.000000,1.000000'.",
                      }));
   EXPECT_EQ(oddly->getLayer(), 0u);
   EXPECT_EQ(oddly->getGroup(), 2u);
   expectNear(oddly->getPhysics().getSize(), m2dVector(4, 4));
   // Clamped to the maximum in force before the maximum is set.
   EXPECT_EQ(oddly->getPhysics().getMinLinearVelocity(), 2500.0f);
   expectNear(oddly->getPhysics().getCollisionPolyScale(), m2dVector(1, 1));
}

TEST_F(M2dSceneObjectDatablockTest, AChangedFieldIsAppliedAgainToObjectsDirectlyInTheRootGroup)
{
   // Both objects are moved to 50 50 after creation, so a later return to 1 2 can only come from
   // the datablock being applied again.
   eval("datablock m2dSceneObjectDatablock(Shared) { position = \"1 2\"; size = \"3 3\"; };"
        "new m2dSceneObject(Top) { config = Shared; };"
        "new SimGroup(Folder) { new m2dSceneObject(Nested) { config = Shared; }; };"
        "Top.setPosition(\"50 50\"); Nested.setPosition(\"50 50\");");
   eval("Shared.size = \"7 9\";");
   m2dSceneObject* top = object("Top");
   m2dSceneObject* nested = object("Nested");
   ASSERT_TRUE(top && nested);
   // A change to one field applies the whole datablock, so the position goes back to 1 2 along
   // with the new size. The nested object keeps both its old size and its moved position.
   expectNear(top->getPosition(), m2dVector(1, 2));
   expectNear(top->getPhysics().getSize(), m2dVector(7, 9));
   expectNear(nested->getPosition(), m2dVector(50, 50));
   expectNear(nested->getPhysics().getSize(), m2dVector(3, 3));
}

TEST_F(M2dSceneObjectDatablockTest, AForbiddenSendWarnsOncePerApplication)
{
   eval("datablock m2dSceneObjectDatablock(Sender) { collisionActiveSend = true; collisionActiveReceive = true; };");
   ReceiveOnlyObject* receiver = new ReceiveOnlyObject;
   // Built by hand because the class is not created from script here. Static fields must be open
   // to change for "config" to reach the real field, and it must be set before registerObject,
   // which is when the datablock is applied.
   receiver->setModStaticFields(true);
   receiver->setDataField("config", nullptr, "Sender");
   ASSERT_TRUE(receiver->registerObject());
   // Changed fields reach only objects directly in the root group, so without this the change of
   // lifetime below would not lead to a second application.
   Sim::getRootGroup()->addObject(receiver);
   eval("Sender.lifetime = 3;");
   const std::string refusal = std::string("m2dSceneObject::setCollisionActive - Send collision not allowed for this "
                                           "object! (") +
                               receiver->getIdString() + ").";
   // One refusal comes from registration and one from the changed lifetime. Only the send half is
   // refused; receive is still set, as the last check shows.
   EXPECT_EQ(lines(), (std::vector<std::string>{refusal, refusal}));
   EXPECT_FALSE(receiver->getCollisionActiveSend());
   EXPECT_TRUE(receiver->getCollisionActiveReceive());
}
} // namespace
