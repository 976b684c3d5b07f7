// The scene object's script methods: the full set with its usage texts, refused argument
// counts, each method's effect and result format in one table, and what only the body shows.
#include "console/core/consoleInternal.h"
#include "m2dSceneTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{
// The tests call the methods through the script console and compare the text that comes back. The
// helpers build a scene for that, give access to the registered entries of the class and compare
// results by value, so number formatting such as "2.5" or "2.500000" does not matter.
class M2dSceneObjectFunctionsTest : public M2dSceneTest
{
protected:
   /// A scene "Stage" holding the object "Subject" (10 × 10 at the origin).
   m2dSceneObject* makeSubject()
   {
      // The two names are part of the contract with the tests: the script text below refers to
      // Stage and Subject directly. Setting scenegraph in the object's body puts it into the scene
      // as it is created, so no separate addToScene call is needed.
      eval("new m2dSceneGraph(Stage); new m2dSceneObject(Subject) { scenegraph = Stage; };");
      return m2dSceneObject::findSceneObject("Subject");
   }

   static Namespace* sceneObjectNamespace() { return Namespace::find(StringTable->insert("m2dSceneObject")); }
   // Names go through the string table because the namespace compares interned pointers, not
   // characters. The result is null for an unknown method, so callers either assert on it first or
   // pass only names known to be registered.
   static Namespace::Entry* entry(const char* method)
   {
      return sceneObjectNamespace()->lookup(StringTable->insert(method));
   }

   /// Word by word, numbers within 0.0001 of each other (so "-0.000000" is 0).
   static bool sameWords(const std::string& actual, const std::string& expected)
   {
      // Both texts are read in step, one word from each per round. Reading by words makes the
      // amount of white space between them irrelevant, so "1  0" matches "1 0", while a missing or
      // extra word ends the comparison as a mismatch.
      std::istringstream a(actual), e(expected);
      std::string wordA, wordE;
      while (true)
      {
         const bool moreA = bool(a >> wordA), moreE = bool(e >> wordE);
         if (moreA != moreE)
            return false;
         // Both texts ran out of words together, so everything before this matched. The last test
         // separates an empty text from one that holds only spaces: a method expected to return
         // nothing must not return a blank.
         if (!moreA)
            return actual.empty() == expected.empty();
         char *endA, *endE;
         const double numberA = std::strtod(wordA.c_str(), &endA), numberE = std::strtod(wordE.c_str(), &endE);
         // A word counts as a number only if strtod consumed it to its end. For "POLYGON" the end
         // pointer stays on the first letter, and for "3x" it stops at the x, so such words are
         // compared as text. Both sides must be numbers for the tolerance to apply.
         const bool numbers = *endA == 0 && *endE == 0;
         if (numbers ? std::fabs(numberA - numberE) > 1e-4 : wordA != wordE)
            return false;
      }
   }
};

// The methods are taken from the class's own entry list instead of a fixed table, so a newly
// registered one is covered without a change here. The calls are made with counts just outside the
// allowed range, and the object and scene must look the same afterwards.
TEST_F(M2dSceneObjectFunctionsTest, AWrongArgumentCountPrintsTheUsageAndChangesNothing)
{
   m2dSceneObject* subject = makeSubject();
   ASSERT_NE(subject, nullptr);
   // A snapshot of values that the methods could change, read through script as one string. For
   // example, a removeFromScene that ran in spite of its extra argument would lower the object
   // count, and an addLinkPoint would raise the link count.
   const auto state = [subject] {
      return eval("return Subject.getPosition() SPC Subject.getSize() SPC Subject.getRotation() SPC Subject.getLayer()"
                  " SPC Subject.getLinearVelocity() SPC Subject.getCollisionActive() SPC Subject.getIsMounted()"
                  " SPC Subject.getLinkCount() SPC Stage.getSceneObjectCount();");
   };
   const std::string before = state();
   U32 checked = 0;
   for (Namespace::Entry* method = sceneObjectNamespace()->mEntryList; method; method = method->mNext)
   {
      // Entries up to ScriptFunctionType are not native callbacks and have no usage text of this
      // kind to check. A maximum of 0 is passed over as well, since one more than that would be 1,
      // and a method call already counts 2 for the name and the object.
      if (method->mType <= Namespace::Entry::ScriptFunctionType || method->mMaxArgs == 0)
         continue;
      // One above the maximum is tried for each method that gets here. For mount, with 3 to 9
      // arguments, that is 10; for getLayer, with exactly 2, it is 3.
      std::vector<S32> wrongCounts{method->mMaxArgs + 1};
      // The name and the object are always there, so a minimum of 2 cannot be undercut. From 3
      // upwards one argument can be left out: mount is also tried with 2, which means without the
      // object to mount to.
      if (method->mMinArgs > 2)
         wrongCounts.push_back(method->mMinArgs - 1);
      for (S32 count : wrongCounts)
      {
         SCOPED_TRACE(testing::Message() << method->mFunctionName << " with " << count << " arguments");
         std::vector<const char*> argv{method->mFunctionName};
         // The vector holds the method name and the arguments but not the object, which callMethod
         // receives separately, hence count - 1. A count of 10 gives the name and eight times "1";
         // a count of 2 leaves the name alone.
         argv.resize(size_t(count - 1), "1");
         // The log is emptied for each call, because the comparison below expects the error and
         // the usage as its only two lines.
         clearLines();
         EXPECT_STREQ(callMethod(subject, argv), "");
         // A refused call gives an empty result and exactly these lines. The usage goes through
         // textOrNull because updateMount is registered without one, and adding a null pointer to
         // a std::string is undefined.
         EXPECT_EQ(lines(), (std::vector<std::string>{
                               std::string("m2dSceneObject::") + method->mFunctionName + " - wrong number of arguments.",
                               std::string("usage: ") + Platform::textOrNull(method->mUsage)}));
         ++checked;
      }
   }
   // Without this, an empty entry list would let the loop do nothing and the test pass.
   EXPECT_NE(checked, 0u);
   // The snapshot is compared once, after the whole list, so a difference here tells that some
   // method ran but not which one.
   EXPECT_EQ(state(), before);
}

// The table is the full list of native script methods. It is checked in both directions: each row
// must be registered as written, and the final count shows that nothing else is. Adding, removing
// or rewording a method therefore needs a matching change here.
TEST_F(M2dSceneObjectFunctionsTest, AllMethodsAreRegisteredWithTheirCountsAndUsageTexts)
{
   // Argument counts include the method name and the object.
   const struct
   {
      const char* name;
      // With the name and the object included, a getter has 2 and a setter with one value has 3. A
      // gap between the two numbers means optional arguments: setImmovable, 2 to 3, may be called
      // with none, and mount, 3 to 9, needs one and accepts six more.
      S32 minArgs, maxArgs;
      // The texts are compared letter by letter, uneven wording and missing full stops included.
      // Null stands for a method registered without a usage text, as updateMount is.
      const char* usage;
   } methods[] = {
      {"addToScene", 3, 3, "(m2dSceneGraph) - Add to SceneGraph."},
      {"removeFromScene", 2, 2, "Remove from SceneGraph."},
      {"safeDelete", 2, 2, "Safely deletes object."},
      {"setLifetime", 3, 3, "(lifetime) - Set Objects' Lifetime."},
      {"getLifetime", 2, 2, "Gets the Objects Lifetime."},
      {"getIsChild", 2, 2, "Gets the objects Child status."},
      {"setEnabled", 3, 3, "(status?) - Sets the objects enabled status."},
      {"getEnabled", 2, 2, "Gets the objects enabled status."},
      {"setVisible", 3, 3, "(status?) - Sets the objects visible status."},
      {"getVisible", 2, 2, "Gets the objects visible status."},
      {"setLayer", 3, 3, "(layer) - Sets the objects layer (0-31)."},
      {"getLayer", 2, 2, "Gets the Objects Layer."},
      {"setGroup", 3, 3, "(group) - Sets the objects group (0-31)."},
      {"getGroup", 2, 2, "Gets the Objects Group."},
      {"setArea", 3, 3, "(x1 / y1 / x2 / y2) - Sets the objects area."},
      {"getArea", 2, 2, "Gets the current area."},
      {"getAreaMin", 2, 2, "Gets the current area minimum."},
      {"getAreaMax", 2, 2, "Gets the current area maximum."},
      {"setPosition", 3, 3, "(x / y) - Sets the objects position."},
      {"getPosition", 2, 2, "Gets the current position."},
      {"setPositionX", 3, 3, "Sets Objects Position X-Component."},
      {"setPositionY", 3, 3, "Sets Objects Position Y-Component."},
      {"getPositionX", 2, 2, "Gets Objects Position X-Component."},
      {"getPositionY", 2, 2, "Gets Objects Position Y-Component."},
      {"setRotation", 3, 3, "(rotation) - Sets the objects rotation."},
      {"getRotation", 2, 2, "Gets the current rotation."},
      {"setAutoRotation", 3, 3, "(autoRotationSpeed) - Sets the objects auto-rotation speed."},
      {"getAutoRotation", 2, 2, "Gets the objects Auto-Rotation."},
      {"setFlip", 4, 4, "(flipX?, flipY?) - Sets Flipping for each axis."},
      {"getFlip", 2, 2, "Gets the Flip for each axis."},
      {"setSize", 3, 3, "(width [/ height]) - Sets the objects size."},
      {"getSize", 2, 2, "Gets the objects size."},
      {"setSizeX", 3, 3, "Sets Objects Size X-Component."},
      {"setSizeY", 3, 3, "Sets Objects Size Y-Component."},
      {"getSizeX", 2, 2, "Gets Objects Size X-Component."},
      {"getSizeY", 2, 2, "Gets Objects Size Y-Component."},
      {"setWidth", 3, 3, "Sets Objects Width."},
      {"setHeight", 3, 3, "Sets Objects Height."},
      {"getWidth", 2, 2, "Gets Objects Width."},
      {"getHeight", 2, 2, "Gets Objects Height."},
      {"getLocalPoint", 3, 3, "(X / Y) - Returns local-point for object."},
      {"getIsPointInObject", 3, 3, "(X / Y) - Returns whether point intersects with object."},
      {"mount", 3, 9,
       "(m2dSceneObject, [offsetX / offsetY], [mountForce], [trackRotation?], [sendToMount?], [ownedByMount?], "
       "[inheritAttributes?] ) - Mounts onto a specified object."},
      {"dismount", 2, 2, "Dismounts object."},
      {"getIsMounted", 2, 2, "Get 'Is Mounted' Status."},
      {"getMountedParent", 2, 2, "Get Parent we're mounted-to."},
      {"setMountRotation", 3, 3, "(mountRotation) - Sets the objects Mount rotation."},
      {"getMountRotation", 2, 2, "Gets the Mount Rotation."},
      {"setMountForce", 3, 3, "(mountForce) - Sets the objects Mount force."},
      {"getMountOffset", 2, 2, "Gets the Mount Offset."},
      {"setAutoMountRotation", 3, 3, "(autoMountRotationSpeed) - Sets the objects auto mount-rotation speed."},
      {"getAutoMountRotation", 2, 2, "Gets the objects Auto Mount-Rotation."},
      {"addLinkPoint", 3, 3, "(offsetX / offsetY) - Adds a Link-Point."},
      {"getLinkPoint", 3, 3, "(linkIndex) - Gets a Link-Point."},
      {"getLinkCount", 2, 2, "Gets the Link-Point Count."},
      {"updateMount", 2, 2, nullptr},
      {"setBlending", 3, 5, "(blendStatus?, [srcBlendFactor], [dstBlendFactor]) - Sets the Rendering Blend Options."},
      {"getBlending", 2, 2, "Gets the Rendering Blend Options."},
      {"setBlendColour", 3, 3, "(blend R / G / B / [A]) - Sets the Rendering Blend Colour."},
      {"getBlendColour", 2, 2, "Gets the Rendering Blend Colour."},
      {"setDebugOn", 3, 3, "(debugMask) - Sets Debug On Mode(s)."},
      {"setDebugOff", 3, 3, "(debugMask) - Sets Debug Off Mask."},
      {"setTimerOn", 3, 3, "(timePeriod) - Starts a periodic timer for this object."},
      {"setTimerOff", 2, 2, "Stops the periodic timer for this object."},
      {"setUseMouseEvents", 3, 3, "(mouseStatus) - Sets whether mouses-events are monitored by this object."},
      {"getUseMouseEvents", 2, 2, "Gets whether mouses-events are monitored by this object."},
      {"attachGui", 4, 5, "(guiObject, m2dSceneWindow, [sizeControl?]) - Attach a GUI Control."},
      {"updateAttachedGui", 2, 2, "Updates an attached GUI Control."},
      {"detachGui", 2, 2, "Detach any GUI Control."},
      {"clone", 2, 2, "Clone Object."},
      {"copy", 3, 3, "(m2dSceneObject) - Copies one object from another."},
      {"loadCopy", 3, 3, "(objectFile$) - Loads a copy of the object from disk."},
      {"saveCopy", 3, 3, "(objectFile$) - Saves a copy of the object to disk."},
      {"castCollision", 3, 3, "(elapsedTime) - Returns collision details for object over elapsed-time."},
      {"castCollisionList", 3, 3, "(elapsedTime) - Returns list of objects collided with over elapsed-time."},
      {"setCollisionActive", 4, 4, "(send, receive) - Sets the collision check directions."},
      {"getCollisionActive", 2, 2, "Gets the collision active directions."},
      {"setCollisionPhysics", 4, 4, "(send, receive) - Sets the collision physics directions."},
      {"getCollisionPhysics", 2, 2, "Gets the collision physics directions."},
      {"setCollisionMasks", 3, 4, "(groupMask, [layerMask]) - Sets the collision masks."},
      {"getCollisionMasks", 2, 2, "Gets the collision group/layer masks."},
      {"setCollisionEllipseSuperscribed", 3, 3, "(superscribeMode?) - Sets the Collision-Ellipse superscribed mode."},
      {"setCollisionDetection", 3, 3, "(detectionMode) - Sets the Collision-Detection mode."},
      {"getCollisionDetection", 2, 2, "Get the Collision-Detection mode."},
      {"setCollisionResponse", 3, 3, "(responseMode) - Sets the Collision-Response mode."},
      {"getCollisionResponse", 2, 2, "Get the Collision-Response mode."},
      {"setCollisionMaxIterations", 3, 3, "(iterations?) - Sets the Objects Maximum Collision Iterations."},
      {"getCollisionMaxIterations", 2, 2, "Gets the Objects Maximum Collision Iterations"},
      {"setCollisionCallback", 3, 3, "(status?) - Sets the collision callback status."},
      {"getCollisionCallback", 2, 2, "Gets the collision callback status."},
      {"setCollisionSuppress", 3, 3, "(status?) - Sets the collision suppress status."},
      {"getCollisionSuppress", 2, 2, "Gets the collision suppress status."},
      {"setCollisionPolyScale", 3, 3, "(widthScale / [heightScale]) - Sets the collision-polygon scale."},
      {"getCollisionPolyScale", 2, 2, "Gets the collision-polygon Scale."},
      {"setCollisionEllipseScale", 3, 3, "(widthScale / [heightScale]) - Sets the collision-ellipse scale."},
      {"getCollisionEllipseScale", 2, 2, "Gets the collision-ellipse Scale."},
      {"setCollisionPolyPrimitive", 3, 3, "(poly-count) - Sets Primitive Collision Polygon."},
      {"setCollisionPolyCustom", 4, 4, "(poly-count, poly-Definition$) - Sets Custom Collision Polygon."},
      {"getCollisionPolyCount", 2, 2, "Gets Collision Poly Edge Count."},
      {"getCollisionPoly", 2, 2, "Gets Collision Poly."},
      {"setCollisionMaterial", 3, 3, "(collisionMaterial) - Sets Collision Material."},
      {"setWorldLimit", 3, 5, "(limitMode, [minX / minY / maxX / maxY], callback?) - Set World Limit."},
      {"getWorldLimit", 2, 2, "Get the World Limit."},
      {"setImpulseForce", 3, 4, "(impulseForceX / impulseForceY, [gravitic?]) - Apply an instantaneous force."},
      {"setImpulseForcePolar", 4, 5, "(angle, force, [gravitic?]) - Apply an instantaneous polar force."},
      {"setConstantForce", 3, 4, "(forceX / forceY, [gravitic?]) - Apply a continuous force."},
      {"setConstantForcePolar", 4, 5, "(angle, force, [gravitic?]) - Apply a continuous polar force."},
      {"stopConstantForce", 2, 2, "Stops any continuous force."},
      {"getConstantForce", 2, 2, "Gets the objects constant-force."},
      {"setForceScale", 3, 3, "Sets the objects force-scale."},
      {"getForceScale", 2, 2, "Gets the objects force-scale."},
      {"setAtRest", 2, 2, "Set Object at Rest."},
      {"getAtRest", 2, 2, "Gets whether the Object is at Rest."},
      {"setFriction", 3, 3, "(friction) - Set Object Friction."},
      {"setRestitution", 3, 3, "(restitution) - Set Object Restitution."},
      {"setRelaxation", 3, 3, "(relaxation) - Set Object Relaxation."},
      {"setDensity", 3, 3, "(density) - Set Object Density."},
      {"setAutoMassInertia", 3, 3, "(status?) - Sets Auto Mass/Inertia Calculations."},
      {"setMass", 3, 3, "(mass) - Set Object Mass."},
      {"setInertialMoment", 3, 3, "(inertial Moment) - Set Object Inertial Moment."},
      {"setDamping", 3, 3, "(damping) - Set Objects Damping."},
      {"setImmovable", 2, 3, "Set the Object Immovable."},
      {"getFriction", 2, 2, "Gets Object Friction."},
      {"getRestitution", 2, 2, "Gets Object Restitution."},
      {"getRelaxation", 2, 2, "Gets Object Relaxation."},
      {"getDensity", 2, 2, "Gets Object Density."},
      {"getAutoMassInertia", 2, 2, "Gets Object Auto Mass/Inertia Mode."},
      {"getMass", 2, 2, "Gets Object Mass."},
      {"getInertialMoment", 2, 2, "Gets Object Inertial Moment."},
      {"getDamping", 2, 2, "Gets Object Damping."},
      {"setLinearVelocity", 3, 3, "Sets Objects Linear Velocity."},
      {"setLinearVelocityPolar", 4, 4, "(angle, speed) - Sets Objects Linear Velocity using Polar-speed."},
      {"getLinearVelocityPolar", 2, 2, "Gets Objects Linear Velocity using Polar angle/speed."},
      {"getLinearVelocity", 2, 2, "Gets Object Linear Velocity."},
      {"getLinearVelocityX", 2, 2, "Gets Object Linear Velocity X."},
      {"getLinearVelocityY", 2, 2, "Gets Object Linear Velocity Y."},
      {"setLinearVelocityX", 3, 3, "Sets Objects Linear Velocity X-Component."},
      {"setLinearVelocityY", 3, 3, "Sets Objects Linear Velocity Y-Component."},
      {"setAngularVelocity", 3, 3, "Sets Objects Angular Velocity."},
      {"getAngularVelocity", 2, 2, "Gets Object Angular Velocity."},
      {"setMinLinearVelocity", 3, 3, "(minLinearVelocity) - Set Object Min Linear Velocity."},
      {"getMinLinearVelocity", 2, 2, "Gets the Objects Min Linear Velocity."},
      {"setMinAngularVelocity", 3, 3, "(minAngularVelocity) - Set Object Min Angular Velocity."},
      {"getMinAngularVelocity", 2, 2, "Gets the Objects Min Angular Velocity."},
      {"setMaxLinearVelocity", 3, 3, "(maxLinearVelocity) - Set Object Max Linear Velocity."},
      {"getMaxLinearVelocity", 2, 2, "Gets the Objects Max Linear Velocity."},
      {"setMaxAngularVelocity", 3, 3, "(maxAngularVelocity) - Set Object Max Angular Velocity."},
      {"getMaxAngularVelocity", 2, 2, "Gets the Objects Max Angular Velocity."},
      {"setPhysicsSuppress", 3, 3, "(status?) - Sets the Objects Physics Suppress Status."},
      {"getPhysicsSuppress", 2, 2, "Gets the Objects Physics Suppress Status."},
   };
   for (const auto& method : methods)
   {
      SCOPED_TRACE(method.name);
      const Namespace::Entry* registered = entry(method.name);
      // The entry is read right below, so a method that is missing has to end the test here.
      ASSERT_NE(registered, nullptr);
      // The type must be above ScriptFunctionType, so a function of the same name written in
      // script would not pass for the native method.
      EXPECT_GT(registered->mType, Namespace::Entry::ScriptFunctionType);
      EXPECT_EQ(registered->mMinArgs, method.minArgs);
      EXPECT_EQ(registered->mMaxArgs, method.maxArgs);
      // EXPECT_STREQ accepts null pointers and treats two of them as equal, which is what lets the
      // updateMount row be compared like the others.
      EXPECT_STREQ(registered->mUsage, method.usage);
   }
   // Now the other direction. The names in the table are all different and were found above, so an
   // equal count means that the class registers no native method beyond them. The comparison adds
   // 1 for a native entry and 0 for a script function.
   size_t registeredCount = 0;
   for (const Namespace::Entry* method = sceneObjectNamespace()->mEntryList; method; method = method->mNext)
      registeredCount += method->mType > Namespace::Entry::ScriptFunctionType;
   EXPECT_EQ(registeredCount, std::size(methods));
}

// A row describes one call on a fresh Subject: what to run before it, the call, its result, the
// exact log it leaves, and an expression that shows the effect. Setters mostly return nothing and
// are judged by the check; pure getters are judged by their result and may leave the check empty.
TEST_F(M2dSceneObjectFunctionsTest, EachMethodHasItsEffectAndResult)
{
   // Subject is 10 x 10 at the origin, which explains many numbers below. Local points are in half
   // sizes, so "5 -2.5" becomes 5 / 5 and -2.5 / 5, or 1 -0.5, and the link point "1 0" lies at 5
   // 0. The default density of 0.01 over an area of 100 gives a mass of 1, and a density of 0.02
   // gives 2.
   const struct
   {
      // Script run before the call, with its output thrown away. It creates the objects a row
      // needs, such as Parent or Rubber, or gives a setting a value that the call must change or
      // keep: masks of 1 and 2 followed by setCollisionMasks(6) read 6 2, so the layer mask left
      // out is kept.
      const char* setup;
      // Written without "Subject.", which the loop puts in front. The text before the first
      // bracket is also used to look up the entry, so it must be exactly the name of a registered
      // method.
      const char* call;
      // The returned text, compared by words. Failures have their own values: mount and
      // addLinkPoint return -1, getIsPointInObject returns 0, getLinkPoint returns 0 0 and
      // getLocalPoint returns nothing. A successful mount or first addLinkPoint gives 0, so 0 must
      // not be taken for a failure there.
      const char* result;
      // The complete log of the call, in order; an empty list means that it must print nothing.
      // Values that are clamped or wrapped belong to the silent kind: a minimum velocity of 3000
      // becomes 2500 and an auto-rotation of 370 becomes 10, while layer 32 is refused with a
      // warning and the old layer stays.
      std::vector<std::string> warnings;
      // A script expression read after the call. Several rows include the area to show when it is
      // refreshed: setPosition and setSize update it at once, while setArea, setPositionX and
      // setSizeX leave the old one. After a turn of 30 degrees the old area reaches 5 * (cos 30 +
      // sin 30) = 6.830127 from the centre, and setArea does not change that.
      const char* check;
      // The words expected from the check. For polar values, angle 0 points up, towards negative
      // y, and 90 points right: x is speed * sin(angle) and y is -speed * cos(angle). So (180, 5)
      // gives 0 5, and 450 counts as 90. A gravitic impulse is multiplied by the mass, which turns
      // 3 4 into 6 8 at mass 2.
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
      // The simulation is restarted for each row because the rows reuse the names Subject, Stage,
      // Parent and Rubber and assume default settings. It also ends the life of the previous row's
      // objects, so no pointer from an earlier round may be kept.
      Sim::shutdown();
      Sim::init();
      m2dSceneObject* subject = makeSubject();
      ASSERT_NE(subject, nullptr);
      eval(c.setup);
      // Anything logged while the scene was built or the setup ran is dropped here, so the
      // comparison further down sees only what the call itself printed.
      clearLines();
      // A void method's result is no value to use.
      const std::string method = std::string(c.call).substr(0, std::string(c.call).find('('));
      // The entry is used without a null check, so the table may only name registered methods. Its
      // type decides how the call is written: "Subject.setLayer(31);" for a void method and
      // "return Subject.getLayer();" for one with a value. A void row must expect an empty result.
      const bool isVoid = entry(method.c_str())->mType == Namespace::Entry::VoidCallbackType;
      EXPECT_PRED2(sameWords, eval(std::string(isVoid ? "Subject." : "return Subject.") + c.call + ";"), c.result);
      std::vector<std::string> expected;
      // The warning is taken by value because the placeholder is replaced in it, and the table is
      // const.
      for (std::string warning : c.warnings)
      {
         // Ids are given out when the object is created, so a table row can only hold the four
         // characters {id}. They are replaced by the id of this round's Subject; a text without
         // them is used as it stands.
         if (const size_t at = warning.find("{id}"); at != std::string::npos)
            warning.replace(at, 4, subject->getIdString());
         expected.push_back(warning);
      }
      // The log is compared before the check expression runs, because that is script too and could
      // add lines of its own. The two lists must be equal, so an unexpected warning fails just as
      // a missing one does.
      EXPECT_EQ(lines(), expected);
      // An empty check means that the result and the log already say everything about the call.
      if (*c.check)
      {
         EXPECT_PRED2(sameWords, eval(std::string("return ") + c.check + ";"), c.checked);
      }
   }
}

// The table above cannot show this, because the getters turn the sign back: setRotation(30) reads
// as 30 in script while the body holds -30. Code that mixes script values with those of the body
// has to convert. A datablock does not negate: its autoRotation of 400 reaches the body as 40.
TEST_F(M2dSceneObjectFunctionsTest, ScriptAnglesAreTheNegativesOfTheBodys)
{
   m2dSceneObject* subject = makeSubject();
   eval("Subject.setRotation(30); Subject.setAngularVelocity(45);");
   EXPECT_FLOAT_EQ(subject->getPhysics().getRotation(), -30.0f);
   EXPECT_FLOAT_EQ(subject->getPhysics().getAngularVelocity(), -45.0f);
}

// These settings have no script method that reads them back, so the body is asked directly. The
// reference stays good throughout, since the same Subject is used for the whole test.
TEST_F(M2dSceneObjectFunctionsTest, SettingsWithoutAGetterReachTheBody)
{
   m2dSceneObject* subject = makeSubject();
   const m2dPhysics& body = subject->getPhysics();
   eval("Subject.setCollisionEllipseSuperscribed(false);");
   EXPECT_FALSE(body.getCollisionEllipseSuperscribed());
   // Called without its optional argument, setImmovable means true. The call with 0 afterwards
   // shows that the argument is taken into account when given, and that the state can be undone.
   eval("Subject.setImmovable();");
   EXPECT_TRUE(body.getImmovable());
   eval("Subject.setImmovable(0);");
   EXPECT_FALSE(body.getImmovable());
   // The script's getConstantForce returns only the vector, so the second argument is visible
   // nowhere but in the body.
   eval("Subject.setConstantForce(\"0 5\", true);");
   EXPECT_TRUE(body.getConstantForceGravitic());
   // Stopping must clear both flags. If the gravitic one stayed set, a stopped force would still
   // carry a trace of its old mode.
   eval("Subject.stopConstantForce();");
   EXPECT_FALSE(body.getConstantForceActive() || body.getConstantForceGravitic());
}

// The alias pairs must lead to the same native function, so that a change to setSizeX cannot leave
// setWidth behind. Only the callback is compared; the usage texts of a pair differ on purpose in
// the table above.
TEST_F(M2dSceneObjectFunctionsTest, AliasesShareOneCallback)
{
   // std::pair deduces both members as const char*, even for names of different length such as
   // setWidth and setHeight. That gives the four pairs one type, which the braced list needs.
   for (const auto& [name, alias] : {std::pair{"setSizeX", "setWidth"}, std::pair{"setSizeY", "setHeight"},
                                     std::pair{"getSizeX", "getWidth"}, std::pair{"getSizeY", "getHeight"}})
   {
      SCOPED_TRACE(alias);
      // Both entries are read below, so a missing name ends the test here with the alias shown in
      // the trace.
      ASSERT_TRUE(entry(name) && entry(alias));
      // The type says how the callback is to be called. It has to agree as well, since equal bytes
      // under another type would stand for a different kind of call.
      EXPECT_EQ(entry(name)->mType, entry(alias)->mType);
      // The callback is compared as raw bytes over its full size, so the test need not know which
      // kind of function the entry holds.
      EXPECT_EQ(std::memcmp(&entry(name)->cb, &entry(alias)->cb, sizeof(entry(name)->cb)), 0);
   }
}
} // namespace
