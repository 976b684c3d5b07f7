// The scene object's script methods: refused argument counts, each method's effect
// and result format in one table, and what only the body shows.
#include "console/core/consoleInternal.h"
#include "m2dSceneTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{
class M2dSceneObjectFunctionsTest : public M2dSceneTest
{
protected:
   /// A scene "Stage" holding the object "Subject" (10 × 10 at the origin).
   m2dSceneObject* makeSubject()
   {
      eval("new m2dSceneGraph(Stage); new m2dSceneObject(Subject) { scenegraph = Stage; };");
      return m2dSceneObject::findSceneObject("Subject");
   }

   static Namespace* sceneObjectNamespace() { return Namespace::find(StringTable->insert("m2dSceneObject")); }
   static Namespace::Entry* entry(const char* method)
   {
      return sceneObjectNamespace()->lookup(StringTable->insert(method));
   }

   /// Word by word, numbers within 0.0001 of each other (so "-0.000000" is 0).
   static bool sameWords(const std::string& actual, const std::string& expected)
   {
      std::istringstream a(actual), e(expected);
      std::string wordA, wordE;
      while (true)
      {
         const bool moreA = bool(a >> wordA), moreE = bool(e >> wordE);
         if (moreA != moreE)
            return false;
         if (!moreA)
            return actual.empty() == expected.empty();
         char *endA, *endE;
         const double numberA = std::strtod(wordA.c_str(), &endA), numberE = std::strtod(wordE.c_str(), &endE);
         const bool numbers = *endA == 0 && *endE == 0;
         if (numbers ? std::fabs(numberA - numberE) > 1e-4 : wordA != wordE)
            return false;
      }
   }
};

TEST_F(M2dSceneObjectFunctionsTest, AWrongArgumentCountPrintsTheUsageAndChangesNothing)
{
   m2dSceneObject* subject = makeSubject();
   ASSERT_NE(subject, nullptr);
   const auto state = [subject] {
      return eval("return Subject.getPosition() SPC Subject.getSize() SPC Subject.getRotation() SPC Subject.getLayer()"
                  " SPC Subject.getLinearVelocity() SPC Subject.getCollisionActive() SPC Subject.getIsMounted()"
                  " SPC Subject.getLinkCount() SPC Stage.getSceneObjectCount();");
   };
   const std::string before = state();
   U32 checked = 0;
   for (Namespace::Entry* method = sceneObjectNamespace()->mEntryList; method; method = method->mNext)
   {
      if (method->mType <= Namespace::Entry::ScriptFunctionType || method->mMaxArgs == 0)
         continue;
      std::vector<S32> wrongCounts{method->mMaxArgs + 1};
      if (method->mMinArgs > 2)
         wrongCounts.push_back(method->mMinArgs - 1);
      for (S32 count : wrongCounts)
      {
         SCOPED_TRACE(testing::Message() << method->mFunctionName << " with " << count << " arguments");
         std::vector<const char*> argv{method->mFunctionName};
         argv.resize(size_t(count - 1), "1");
         clearLines();
         EXPECT_STREQ(callMethod(subject, argv), "");
         EXPECT_EQ(lines(), (std::vector<std::string>{
                               std::string("m2dSceneObject::") + method->mFunctionName + " - wrong number of arguments.",
                               std::string("usage: ") + Platform::textOrNull(method->mUsage)}));
         ++checked;
      }
   }
   EXPECT_NE(checked, 0u);
   EXPECT_EQ(state(), before);
}

TEST_F(M2dSceneObjectFunctionsTest, EachMethodHasItsEffectAndResult)
{
   const struct
   {
      const char* setup;
      const char* call;
      const char* result;
      std::vector<std::string> warnings;
      const char* check;
      const char* checked;
   } cases[] = {
      // Scene membership and state.
      {"Subject.removeFromScene(); new m2dSceneGraph(Other);", "addToScene(Other)", "", {}, "Other.getSceneObjectCount()", "1"},
      {"", "addToScene(Nobody)", "", {"m2dSceneObject::addToScene - Couldn't find/Invalid object 'Nobody'."},
       "Stage.getSceneObjectCount()", "1"},
      {"", "removeFromScene()", "", {}, "Stage.getSceneObjectCount()", "0"},
      {"Subject.removeFromScene();", "removeFromScene()", "", {"m2dSceneObject::removeFromScene - Object is not in "
                                                               "Scene! ({id})"},
       "Stage.getSceneObjectCount()", "0"},
      {"", "setLifetime(2.5)", "", {}, "Subject.getLifetime()", "2.5"},
      {"", "getIsChild()", "0", {}, "", ""},
      {"", "setEnabled(false)", "", {}, "Subject.getEnabled()", "0"},
      {"", "setVisible(0)", "", {}, "Subject.getVisible()", "0"},
      {"", "setLayer(31)", "", {}, "Subject.getLayer()", "31"},
      {"", "setLayer(32)", "", {"m2dSceneObject::setLayer - Invalid Layer '32' (0-31)."}, "Subject.getLayer()", "0"},
      {"", "setGroup(4)", "", {}, "Subject.getGroup()", "4"},
      // Placement: the area follows the next spatial update.
      {"", "getArea()", "-5 -5 5 5", {}, "Subject.getAreaMin() SPC Subject.getAreaMax()", "-5 -5 5 5"},
      {"Subject.setRotation(30);", "setArea(\"0 0 20 10\")", "", {},
       "Subject.getPosition() SPC Subject.getSize() SPC Subject.getRotation() SPC Subject.getArea()",
       "10 5 20 10 0 -6.830127 -6.830127 6.830127 6.830127"},
      {"", "setArea(\"1 2 3\")", "", {"m2dSceneObject::setArea - Invalid number of parameters!"},
       "Subject.getPosition()", "0 0"},
      {"", "setPosition(\"3 4\")", "", {}, "Subject.getPosition() SPC Subject.getArea()", "3 4 -2 -1 8 9"},
      {"", "setPosition(\"3\")", "", {"m2dSceneObject::setPosition - Invalid number of parameters!"},
       "Subject.getPosition()", "0 0"},
      {"", "setPositionX(3)", "", {}, "Subject.getPositionX() SPC Subject.getPosition() SPC Subject.getArea()",
       "3 3 0 -5 -5 5 5"},
      {"", "setPositionY(4)", "", {}, "Subject.getPositionY() SPC Subject.getPosition()", "4 0 4"},
      {"", "setRotation(30)", "", {}, "Subject.getRotation()", "30"},
      {"", "setAutoRotation(370)", "", {}, "Subject.getAutoRotation()", "10"},
      {"", "setFlip(1, false)", "", {}, "Subject.getFlip()", "1 0"},
      {"", "setSize(\"8\")", "", {}, "Subject.getSize() SPC Subject.getArea()", "8 8 -4 -4 4 4"},
      {"", "setSize(\"1 2 3\")", "", {"m2dSceneObject::setSize - Invalid number of parameters!"}, "Subject.getSize()",
       "10 10"},
      {"", "setSize(\"\")", "", {"m2dSceneObject::setSize - Invalid number of parameters!"}, "Subject.getSize()",
       "10 10"},
      {"", "setSizeX(4)", "", {}, "Subject.getSizeX() SPC Subject.getSize() SPC Subject.getArea()",
       "4 4 10 -5 -5 5 5"},
      {"", "setSizeY(6)", "", {}, "Subject.getSizeY() SPC Subject.getSize()", "6 10 6"},
      {"", "setWidth(2)", "", {}, "Subject.getWidth()", "2"},
      {"", "setHeight(3)", "", {}, "Subject.getHeight()", "3"},
      {"", "getLocalPoint(\"5 -2.5\")", "1 -0.5", {}, "", ""},
      {"", "getLocalPoint(\"5\")", "", {"m2dSceneObject::getLocalPoint - Invalid number of parameters!"}, "", ""},
      {"", "getIsPointInObject(\"1 1\")", "1", {}, "Subject.getIsPointInObject(\"50 50\")", "0"},
      {"", "getIsPointInObject(\"1\")", "0", {"m2dSceneObject::getIsPointInObject - Invalid number of parameters!"},
       "", ""},
      // Mounting: only the parent named mounts rigidly at its centre, at once.
      {"new m2dSceneObject(Parent) { scenegraph = Stage; }; Parent.setPosition(\"20 0\");", "mount(Parent)", "0",
       {},
       "Subject.getIsMounted() SPC (Subject.getMountedParent() == Parent.getId()) SPC Subject.getPosition()"
       " SPC Subject.getMountOffset()",
       "1 1 20 0 0 0"},
      {"", "mount(Nobody)", "-1", {"m2dSceneObject::mount - Couldn't find/Invalid object 'Nobody'."},
       "Subject.getIsMounted()", "0"},
      {"new m2dSceneObject(Parent);", "mount(Parent, \"1\")", "-1",
       {"m2dSceneObject::mount() - Invalid number of parameters!"}, "Subject.getIsMounted()", "0"},
      {"new m2dSceneObject(Parent) { scenegraph = Stage; };", "mount(Parent, \"0.5 -0.5\", 2, false)", "0", {},
       "Subject.getMountOffset() SPC Subject.getPosition()", "0.5 -0.5 2.5 -2.5"},
      {"new m2dSceneObject(Parent) { scenegraph = Stage; }; Subject.mount(Parent);", "dismount()", "", {},
       "Subject.getIsMounted() SPC Subject.getMountedParent()", "0 0"},
      {"", "setMountRotation(370)", "", {}, "Subject.getMountRotation()", "10"},
      {"", "setAutoMountRotation(15)", "", {}, "Subject.getAutoMountRotation()", "15"},
      // A rigid mount snaps to its node, turned with its parent; a forced one waits for
      // the step.
      {"new m2dSceneObject(Parent) { scenegraph = Stage; }; Subject.mount(Parent); Parent.setPosition(\"40 0\");"
       " Parent.setRotation(90);",
       "updateMount()", "", {}, "Subject.getPosition() SPC Subject.getRotation()", "40 0 90"},
      {"new m2dSceneObject(Parent) { scenegraph = Stage; }; Subject.mount(Parent); Subject.setMountForce(5);"
       " Parent.setPosition(\"40 0\");",
       "updateMount()", "", {}, "Subject.getPosition()", "0 0"},
      {"", "updateMount()", "", {}, "Subject.getPosition()", "0 0"},
      {"", "addLinkPoint(\"1 0\")", "0", {}, "Subject.getLinkCount() SPC Subject.getLinkPoint(0)", "1 5 0"},
      {"", "addLinkPoint(\"1\")", "-1", {"m2dSceneObject::addLinkPoint - Invalid number of parameters!"},
       "Subject.getLinkCount()", "0"},
      {"", "getLinkPoint(99)", "0 0", {"m2dSceneObject::getMountNode - Invalid Mount Node (99)!"}, "", ""},
      // Collision setup.
      {"", "setCollisionActive(1, true)", "", {}, "Subject.getCollisionActive()", "1 1"},
      {"Subject.setCollisionActive(1, 1);", "setCollisionSuppress(1)", "", {},
       "Subject.getCollisionActive() SPC Subject.getCollisionSuppress()", "0 0 1"},
      {"", "setCollisionPhysics(1, 0)", "", {}, "Subject.getCollisionPhysics()", "1 0"},
      {"Subject.setCollisionPhysics(1, 1);", "setPhysicsSuppress(1)", "", {},
       "Subject.getCollisionPhysics() SPC Subject.getPhysicsSuppress()", "0 0 1"},
      {"Subject.setCollisionMasks(1, 2);", "setCollisionMasks(6)", "", {}, "Subject.getCollisionMasks()", "6 2"},
      {"", "setCollisionMasks(6, 9)", "", {}, "Subject.getCollisionMasks()", "6 9"},
      {"", "setCollisionDetection(ellipse)", "", {}, "Subject.getCollisionDetection()", "ELLIPSE"},
      {"", "setCollisionDetection(round)", "",
       {"m2dPhysics::setCollisionDetection() - Invalid collision-detection mode!"}, "Subject.getCollisionDetection()",
       "POLYGON"},
      {"", "setCollisionResponse(BOUNCE)", "", {}, "Subject.getCollisionResponse()", "BOUNCE"},
      {"", "setCollisionResponse(soft)", "",
       {"m2dPhysics::setCollisionResponse() - Invalid collision-response mode!"}, "Subject.getCollisionResponse()",
       "CLAMP"},
      {"", "setCollisionMaxIterations(0)", "", {}, "Subject.getCollisionMaxIterations()", "0"},
      {"Subject.setCollisionMaxIterations(0);", "setCollisionMaxIterations(3)", "", {},
       "Subject.getCollisionMaxIterations()", "1"},
      {"", "setCollisionCallback(true)", "", {}, "Subject.getCollisionCallback()", "1"},
      {"", "setCollisionPolyScale(\"0.5\")", "", {}, "Subject.getCollisionPolyScale()", "0.5 0.5"},
      {"", "setCollisionPolyScale(\"0.5 0.25\")", "", {}, "Subject.getCollisionPolyScale()", "0.5 0.25"},
      {"", "setCollisionPolyScale(\"1.5\")", "",
       {"m2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! '1.500000,1.500000'."},
       "Subject.getCollisionPolyScale()", "1 1"},
      {"", "setCollisionPolyScale(\"\")", "",
       {"m2dSceneObject::setCollisionPolyScale() - Invalid number of parameters!"}, "Subject.getCollisionPolyScale()",
       "1 1"},
      {"", "setCollisionEllipseScale(\"2 3\")", "", {}, "Subject.getCollisionEllipseScale()", "2 3"},
      {"", "setCollisionEllipseScale(\"0.5 0.25 9\")", "", {}, "Subject.getCollisionEllipseScale()", "0.5 0.5"},
      {"", "setCollisionEllipseScale(\"\")", "",
       {"m2dSceneObject::setCollisionEllipseScale() - Invalid number of parameters!"},
       "Subject.getCollisionEllipseScale()", "1 1"},
      {"", "setCollisionPolyPrimitive(3)", "", {}, "Subject.getCollisionPolyCount()", "3"},
      {"", "setCollisionPolyPrimitive(65)", "",
       {"m2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"},
       "Subject.getCollisionPolyCount()", "4"},
      {"", "setCollisionPolyCustom(3, \"0 -1 1 1 -1 1\")", "", {}, "Subject.getCollisionPoly()",
       "0.00000 -5.00000 5.00000 5.00000 -5.00000 5.00000"},
      {"", "setCollisionPolyCustom(3, \"0 -1 1 1 -1\")", "",
       {"m2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!"},
       "Subject.getCollisionPolyCount()", "4"},
      {"datablock m2dCollisionMaterialDatablock(Rubber) { friction = 0.9; };", "setCollisionMaterial(Rubber)", "", {},
       "Subject.getFriction()", "0.9"},
      // Forces.
      {"", "setImpulseForce(\"3 4\")", "", {}, "Subject.getLinearVelocity()", "3 4"},
      {"Subject.setAutoMassInertia(false); Subject.setMass(2);", "setImpulseForce(\"3 4\", true)", "", {},
       "Subject.getLinearVelocity()", "6 8"},
      {"", "setImpulseForce(\"3\")", "", {"m2dSceneObject::setImpulseForce - Invalid number of parameters!"},
       "Subject.getLinearVelocity()", "0 0"},
      {"", "setImpulseForcePolar(90, 10)", "", {}, "Subject.getLinearVelocity()", "10 0"},
      {"Subject.setAutoMassInertia(false); Subject.setMass(2);", "setImpulseForcePolar(450, 10, true)", "", {},
       "Subject.getLinearVelocity()", "20 0"},
      {"", "setConstantForce(\"0 5\", true)", "", {}, "Subject.getConstantForce()", "0 5"},
      {"", "setConstantForce(\"5\")", "", {"m2dSceneObject::setConstantForce - Invalid number of parameters!"},
       "Subject.getConstantForce()", "0 0"},
      {"", "setConstantForcePolar(90, 5)", "", {}, "Subject.getConstantForce()", "5 0"},
      {"Subject.setConstantForce(\"0 5\");", "stopConstantForce()", "", {}, "Subject.getConstantForce()", "0 0"},
      {"", "setForceScale(2)", "", {}, "Subject.getForceScale()", "2"},
      {"Subject.setLinearVelocity(\"3 4\");", "getAtRest()", "0", {}, "", ""},
      {"Subject.setLinearVelocity(\"3 4\"); Subject.setAngularVelocity(10);", "setAtRest()", "", {},
       "Subject.getAtRest()", "1"},
      // Material.
      {"", "setFriction(0.5)", "", {}, "Subject.getFriction()", "0.5"},
      {"", "setFriction(-1)", "", {"m2dSceneObject::setDynamicFriction() - Cannot have negative friction! (-1.000000)"},
       "Subject.getFriction()", "0.3"},
      {"", "setRestitution(1.2)", "",
       {"m2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (1.200000)"},
       "Subject.getRestitution()", "0.2"},
      {"", "setRestitution(1)", "", {}, "Subject.getRestitution()", "1"},
      {"", "setRelaxation(0.25)", "", {}, "Subject.getRelaxation()", "0.25"},
      {"", "setRelaxation(-1)", "", {"m2dSceneObject::setRelaxation() - Invalid relaxation! (-1.000000)"},
       "Subject.getRelaxation()", "0.5"},
      {"", "setDensity(0.02)", "", {}, "Subject.getDensity() SPC Subject.getMass()", "0.02 2"},
      {"", "setDensity(-1)", "", {"m2dSceneObject::setDensity() - Cannot have negative density! (-1.000000)"},
       "Subject.getDensity()", "0.01"},
      {"", "setAutoMassInertia(0)", "", {}, "Subject.getAutoMassInertia()", "0"},
      {"Subject.setAutoMassInertia(0);", "setMass(3)", "", {}, "Subject.getMass()", "3"},
      {"Subject.setAutoMassInertia(0);", "setInertialMoment(7)", "", {}, "Subject.getInertialMoment()", "7"},
      {"", "setDamping(0.5)", "", {}, "Subject.getDamping()", "0.5"},
      {"", "setDamping(-1)", "", {"m2dSceneObject::setDamping - Invalid Damping! (-1.000000)"}, "Subject.getDamping()",
       "0"},
      // Velocities.
      {"", "setLinearVelocity(\"3 4\")", "", {}, "Subject.getLinearVelocity()", "3 4"},
      {"", "setLinearVelocity(\"3\")", "", {"m2dSceneObject::setLinearVelocity - Invalid number of parameters!"},
       "Subject.getLinearVelocity()", "0 0"},
      {"", "setLinearVelocityPolar(180, 5)", "", {},
       "Subject.getLinearVelocity() SPC Subject.getLinearVelocityPolar()", "0 5 180 5"},
      {"Subject.setLinearVelocity(\"1 2\");", "setLinearVelocityX(3)", "", {},
       "Subject.getLinearVelocityX() SPC Subject.getLinearVelocityY()", "3 2"},
      {"Subject.setLinearVelocity(\"1 2\");", "setLinearVelocityY(4)", "", {}, "Subject.getLinearVelocity()", "1 4"},
      {"", "setAngularVelocity(45)", "", {}, "Subject.getAngularVelocity()", "45"},
      {"", "setMinLinearVelocity(3000)", "", {}, "Subject.getMinLinearVelocity()", "2500"},
      {"", "setMaxLinearVelocity(-1)", "", {}, "Subject.getMaxLinearVelocity()", "0"},
      {"Subject.setMaxAngularVelocity(20);", "setMinAngularVelocity(30)", "", {},
       "Subject.getMinAngularVelocity() SPC Subject.getMaxAngularVelocity()", "20 20"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.call);
      Sim::shutdown();
      Sim::init();
      m2dSceneObject* subject = makeSubject();
      ASSERT_NE(subject, nullptr);
      eval(c.setup);
      clearLines();
      // A void method's result is no value to use.
      const std::string method = std::string(c.call).substr(0, std::string(c.call).find('('));
      const bool isVoid = entry(method.c_str())->mType == Namespace::Entry::VoidCallbackType;
      EXPECT_PRED2(sameWords, eval(std::string(isVoid ? "Subject." : "return Subject.") + c.call + ";"), c.result);
      std::vector<std::string> expected;
      for (std::string warning : c.warnings)
      {
         if (const size_t at = warning.find("{id}"); at != std::string::npos)
            warning.replace(at, 4, subject->getIdString());
         expected.push_back(warning);
      }
      EXPECT_EQ(lines(), expected);
      if (*c.check)
      {
         EXPECT_PRED2(sameWords, eval(std::string("return ") + c.check + ";"), c.checked);
      }
   }
}

TEST_F(M2dSceneObjectFunctionsTest, ScriptAnglesAreTheNegativesOfTheBodys)
{
   m2dSceneObject* subject = makeSubject();
   eval("Subject.setRotation(30); Subject.setAngularVelocity(45);");
   EXPECT_FLOAT_EQ(subject->getPhysics().getRotation(), -30.0f);
   EXPECT_FLOAT_EQ(subject->getPhysics().getAngularVelocity(), -45.0f);
}

TEST_F(M2dSceneObjectFunctionsTest, SettingsWithoutAGetterReachTheBody)
{
   m2dSceneObject* subject = makeSubject();
   const m2dPhysics& body = subject->getPhysics();
   eval("Subject.setCollisionEllipseSuperscribed(false);");
   EXPECT_FALSE(body.getCollisionEllipseSuperscribed());
   eval("Subject.setImmovable();");
   EXPECT_TRUE(body.getImmovable());
   eval("Subject.setImmovable(0);");
   EXPECT_FALSE(body.getImmovable());
   eval("Subject.setConstantForce(\"0 5\", true);");
   EXPECT_TRUE(body.getConstantForceGravitic());
   eval("Subject.stopConstantForce();");
   EXPECT_FALSE(body.getConstantForceActive() || body.getConstantForceGravitic());
}

TEST_F(M2dSceneObjectFunctionsTest, AliasesShareOneCallbackAndOddTextsAreKept)
{
   for (const auto& [name, alias] : {std::pair{"setSizeX", "setWidth"}, std::pair{"setSizeY", "setHeight"},
                                     std::pair{"getSizeX", "getWidth"}, std::pair{"getSizeY", "getHeight"}})
   {
      SCOPED_TRACE(alias);
      ASSERT_TRUE(entry(name) && entry(alias));
      EXPECT_EQ(entry(name)->mType, entry(alias)->mType);
      EXPECT_EQ(std::memcmp(&entry(name)->cb, &entry(alias)->cb, sizeof(entry(name)->cb)), 0);
   }
   EXPECT_STREQ(entry("setWidth")->mUsage, "Sets Objects Width.");
   EXPECT_EQ(entry("updateMount")->mUsage, nullptr);
   EXPECT_STREQ(entry("getCollisionMaxIterations")->mUsage, "Gets the Objects Maximum Collision Iterations");
   EXPECT_STREQ(entry("mount")->mUsage,
                "(m2dSceneObject, [offsetX / offsetY], [mountForce], [trackRotation?], [sendToMount?], "
                "[ownedByMount?], [inheritAttributes?] ) - Mounts onto a specified object.");
}
} // namespace
