// The scene object's script methods of collision settings, forces, material and
// velocities. Most forward to the embedded body; those that check their values go
// through the object's checking setters (m2dSceneObjectSetters.cpp).
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dScriptValues.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cmath>
#include <cstdio>

namespace
{
/// A width scale and an optional height scale; one element (or more than two) scales
/// both alike.
bool scaleArgument(const char* place, const char* text, m2dVector& scale)
{
   // An empty text returns false with the scale untouched, so callers must test the result before
   // using it. "2 3" gives (2, 3), "2" gives (2, 2), and "2 3 4" also gives (2, 2).
   const U32 elements = m2dGetStringElementCount(text);
   if (elements < 1)
   {
      Con::warnf("%s - Invalid number of parameters!", place);
      return false;
   }
   scale.x = m2dGetStringElementF32(text, 0);
   scale.y = elements == 2 ? m2dGetStringElementF32(text, 1) : scale.x;
   return true;
}

/// Degrees (modulo 360) from up, clockwise, and a length. Worked in double precision:
/// a single-precision pi lands a half turn on the wrong side of zero, and 180 degrees
/// would read back as -180.
m2dVector polarVector(const char* angle, const char* magnitude)
{
   // Reducing the angle first keeps large values precise: 450 is worked as 90.
   const F64 radians = std::fmod(scriptAtof(angle), 360.0) * (M_PI / 180.0);
   const F64 length = scriptAtof(magnitude);
   // Up is negative Y, hence the minus on the cosine. With length 10, an angle of 0 gives (0,
   // -10), 90 gives (10, 0) and 180 gives (0, 10), apart from rounding.
   return m2dVector(F32(length * std::sin(radians)), F32(-length * std::cos(radians)));
}

/// An optional gravitic flag: false when left out.
bool graviticArgument(S32 argc, const char** argv, S32 index)
{
   // The count is tested before argv is indexed, so a missing argument is never read.
   return argc > index && Platform::strToBool(argv[index]);
}

/// A gravitic impulse grows with the body's mass.
void applyImpulse(m2dSceneObject* object, m2dVector impulse, bool gravitic)
{
   m2dPhysics& body = object->getPhysics();
   // Scaling by the mass makes the change of speed the same for light and heavy bodies: at mass 4,
   // an impulse of (2, 0) is applied as (8, 0). The impulse is passed by value, so the caller's
   // vector is unchanged.
   if (gravitic)
      impulse *= body.getMass();
   body.applyImpulse(impulse);
}
} // namespace

//------------------------------------------------------------------------------
// Collision setup

ConsoleMethod(m2dSceneObject, setCollisionActive, void, 4, 4, "(send, receive) - Sets the collision check directions.")
{
   object->setCollisionActive(Platform::strToBool(argv[2]), Platform::strToBool(argv[3]));
}

// Reports the effective state: while collisions are suppressed both flags read false, though the
// stored send and receive settings are not altered here. A script therefore can't use the result
// to save the settings of a suppressed object.
ConsoleMethod(m2dSceneObject, getCollisionActive, const char*, 2, 2, "Gets the collision active directions.")
{
   const bool suppressed = object->getCollisionSuppress();
   return m2dFlagPairResult(object->getCollisionActiveSend() && !suppressed,
                            object->getCollisionActiveReceive() && !suppressed);
}

ConsoleMethod(m2dSceneObject, setCollisionPhysics, void, 4, 4,
              "(send, receive) - Sets the collision physics directions.")
{
   object->setCollisionPhysics(Platform::strToBool(argv[2]), Platform::strToBool(argv[3]));
}

// Works like getCollisionActive, but is masked by the body's physics suppression, which
// setPhysicsSuppress switches, and not by the collision suppression.
ConsoleMethod(m2dSceneObject, getCollisionPhysics, const char*, 2, 2, "Gets the collision physics directions.")
{
   const bool suppressed = object->getPhysics().getPhysicsSuppress();
   return m2dFlagPairResult(object->getCollisionPhysicsSend() && !suppressed,
                            object->getCollisionPhysicsReceive() && !suppressed);
}

// The layer mask is kept when only the group mask is given.
ConsoleMethod(m2dSceneObject, setCollisionMasks, void, 3, 4, "(groupMask, [layerMask]) - Sets the collision masks.")
{
   // A mask is a set of 32 bits that scripts write as a signed number: -1 becomes a mask with
   // every bit set.
   const U32 layerMask = argc > 3 ? U32(scriptAtoi(argv[3])) : object->getCollisionLayerMask();
   object->setCollisionMasks(U32(scriptAtoi(argv[2])), layerMask);
}

ConsoleMethod(m2dSceneObject, getCollisionMasks, const char*, 2, 2, "Gets the collision group/layer masks.")
{
   // 32 characters are enough: two numbers of at most 11 characters, a space and the closing zero
   // take 24. A mask with the top bit set prints as negative, so a full mask reads back as -1, the
   // same form the setter takes.
   char* text = Con::getReturnBuffer(32);
   Platform::sprintf(text, 32, "%d %d", S32(object->getCollisionGroupMask()), S32(object->getCollisionLayerMask()));
   return text;
}

ConsoleMethod(m2dSceneObject, setCollisionEllipseSuperscribed, void, 3, 3,
              "(superscribeMode?) - Sets the Collision-Ellipse superscribed mode.")
{
   object->getPhysics().setCollisionEllipseSuperscribed(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, setCollisionDetection, void, 3, 3,
              "(detectionMode) - Sets the Collision-Detection mode.")
{
   // Scripts give the mode as a name, which is turned into the body's value here and back into a
   // name by getCollisionDetection.
   object->getPhysics().setCollisionDetection(m2dCollisionDetectionFromName(argv[2]));
}

ConsoleMethod(m2dSceneObject, getCollisionDetection, const char*, 2, 2, "Get the Collision-Detection mode.")
{
   return m2dCollisionDetectionToName(object->getPhysics().getCollisionDetection());
}

ConsoleMethod(m2dSceneObject, setCollisionResponse, void, 3, 3, "(responseMode) - Sets the Collision-Response mode.")
{
   // Converted by name in the same way as the detection mode, with getCollisionResponse as the
   // reverse.
   object->getPhysics().setCollisionResponse(m2dCollisionResponseFromName(argv[2]));
}

ConsoleMethod(m2dSceneObject, getCollisionResponse, const char*, 2, 2, "Get the Collision-Response mode.")
{
   return m2dCollisionResponseToName(object->getPhysics().getCollisionResponse());
}

ConsoleMethod(m2dSceneObject, setCollisionMaxIterations, void, 3, 3,
              "(iterations?) - Sets the Objects Maximum Collision Iterations.")
{
   object->getPhysics().setCollisionMaxIterations(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneObject, getCollisionMaxIterations, bool, 2, 2, "Gets the Objects Maximum Collision Iterations")
{
   return object->getPhysics().getCollisionMaxIterations() != 0;
}

ConsoleMethod(m2dSceneObject, setCollisionCallback, void, 3, 3, "(status?) - Sets the collision callback status.")
{
   object->setCollisionCallback(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getCollisionCallback, bool, 2, 2, "Gets the collision callback status.")
{
   return object->getCollisionCallback();
}

ConsoleMethod(m2dSceneObject, setCollisionSuppress, void, 3, 3, "(status?) - Sets the collision suppress status.")
{
   object->setCollisionSuppress(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getCollisionSuppress, bool, 2, 2, "Gets the collision suppress status.")
{
   return object->getCollisionSuppress();
}

ConsoleMethod(m2dSceneObject, setCollisionPolyScale, void, 3, 3,
              "(widthScale / [heightScale]) - Sets the collision-polygon scale.")
{
   m2dVector scale;
   // The scale is only meaningful when scaleArgument() succeeds; on an empty text the polygon
   // scale stays as it was. The write goes through the object's setter, while the getter reads the
   // body directly.
   if (scaleArgument("m2dSceneObject::setCollisionPolyScale()", argv[2], scale))
      object->setCollisionPolyScale(scale);
}

ConsoleMethod(m2dSceneObject, getCollisionPolyScale, const char*, 2, 2, "Gets the collision-polygon Scale.")
{
   return m2dPointResult(object->getPhysics().getCollisionPolyScale());
}

ConsoleMethod(m2dSceneObject, setCollisionEllipseScale, void, 3, 3,
              "(widthScale / [heightScale]) - Sets the collision-ellipse scale.")
{
   m2dVector scale;
   // The same parsing as for the polygon, so a single number scales the ellipse alike in both
   // directions.
   if (scaleArgument("m2dSceneObject::setCollisionEllipseScale()", argv[2], scale))
      object->setCollisionEllipseScale(scale);
}

ConsoleMethod(m2dSceneObject, getCollisionEllipseScale, const char*, 2, 2, "Gets the collision-ellipse Scale.")
{
   return m2dPointResult(object->getPhysics().getCollisionEllipseScale());
}

ConsoleMethod(m2dSceneObject, setCollisionPolyPrimitive, void, 3, 3, "(poly-count) - Sets Primitive Collision Polygon.")
{
   object->setCollisionPolyPrimitive(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dSceneObject, setCollisionPolyCustom, void, 4, 4,
              "(poly-count, poly-Definition$) - Sets Custom Collision Polygon.")
{
   // The count and the vertex text are passed on separately; matching one against the other is
   // left to the object's setter.
   object->setCollisionPolyCustom(scriptAtoi(argv[2]), argv[3]);
}

ConsoleMethod(m2dSceneObject, getCollisionPolyCount, S32, 2, 2, "Gets Collision Poly Edge Count.")
{
   // A closed polygon has as many edges as vertices, so the size of the vertex list serves as the
   // edge count.
   return S32(object->getPhysics().getCollisionPolyLocal().size());
}

// Writes the local vertices as "x y " pairs in two passes, the first to measure and the second to
// fill. Both must use the same format, or the buffer would no longer fit the text.
ConsoleMethod(m2dSceneObject, getCollisionPoly, const char*, 2, 2, "Gets Collision Poly.")
{
   static constexpr const char* VertexFormat = "%0.5f %0.5f ";
   const Vector<m2dVector>& vertices = object->getPhysics().getCollisionPolyLocal();
   // Measured first: a vertex far out takes more than a fixed share of the text.
   size_t length = 0;
   for (const m2dVector& vertex : vertices)
      length += size_t(std::snprintf(nullptr, 0, VertexFormat, vertex.x, vertex.y));
   // The extra character is for the closing zero.
   char* text = Con::getReturnBuffer(U32(length + 1));
   size_t written = 0;
   // Ends the text for a polygon without vertices, where the loop below writes nothing.
   text[0] = 0;
   for (const m2dVector& vertex : vertices)
      written += size_t(std::snprintf(text + written, length + 1 - written, VertexFormat, vertex.x, vertex.y));
   return text;
}

ConsoleMethod(m2dSceneObject, setCollisionMaterial, void, 3, 3, "(collisionMaterial) - Sets Collision Material.")
{
   object->setCollisionMaterial(argv[2]);
}

//------------------------------------------------------------------------------
// Forces

ConsoleMethod(m2dSceneObject, setImpulseForce, void, 3, 4,
              "(impulseForceX / impulseForceY, [gravitic?]) - Apply an instantaneous force.")
{
   m2dVector impulse;
   // An argument that m2dPointArgument() turns down applies no impulse at all.
   if (m2dPointArgument("m2dSceneObject::setImpulseForce", argv[2], impulse))
      applyImpulse(object, impulse, graviticArgument(argc, argv, 3));
}

ConsoleMethod(m2dSceneObject, setImpulseForcePolar, void, 4, 5,
              "(angle, force, [gravitic?]) - Apply an instantaneous polar force.")
{
   // The angle is clockwise from up: 90 with a force of 5 pushes towards positive X. Mass scaling,
   // if asked for, comes after the conversion and so changes the length but not the direction.
   applyImpulse(object, polarVector(argv[2], argv[3]), graviticArgument(argc, argv, 4));
}

ConsoleMethod(m2dSceneObject, setConstantForce, void, 3, 4,
              "(forceX / forceY, [gravitic?]) - Apply a continuous force.")
{
   m2dVector force;
   // Unlike an impulse, the force is not scaled by the mass here; the gravitic flag is handed to
   // the body along with it.
   if (m2dPointArgument("m2dSceneObject::setConstantForce", argv[2], force))
      object->getPhysics().setConstantForce(force, graviticArgument(argc, argv, 3));
}

ConsoleMethod(m2dSceneObject, setConstantForcePolar, void, 4, 5,
              "(angle, force, [gravitic?]) - Apply a continuous polar force.")
{
   object->getPhysics().setConstantForce(polarVector(argv[2], argv[3]), graviticArgument(argc, argv, 4));
}

ConsoleMethod(m2dSceneObject, stopConstantForce, void, 2, 2, "Stops any continuous force.")
{
   // There is no separate off switch: stopping means setting a zero force and clearing the
   // gravitic flag.
   object->getPhysics().setConstantForce(m2dVector::zero, false);
}

ConsoleMethod(m2dSceneObject, getConstantForce, const char*, 2, 2, "Gets the objects constant-force.")
{
   return m2dPointResult(object->getPhysics().getConstantForce());
}

ConsoleMethod(m2dSceneObject, setForceScale, void, 3, 3, "Sets the objects force-scale.")
{
   object->getPhysics().setForceScale(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getForceScale, F32, 2, 2, "Gets the objects force-scale.")
{
   return object->getPhysics().getForceScale();
}

ConsoleMethod(m2dSceneObject, setAtRest, void, 2, 2, "Set Object at Rest.")
{
   object->setAtRest();
}

// Judged from the current velocities and not from a stored flag, so an object that stands still
// for a moment, as at the top of a throw, counts as at rest. Both linear speed and spin must be
// zero within the tolerance: one that spins on the spot is not at rest.
ConsoleMethod(m2dSceneObject, getAtRest, bool, 2, 2, "Gets whether the Object is at Rest.")
{
   const m2dPhysics& body = object->getPhysics();
   return !m2dIsNotZero(body.getLinearVelocity().len()) && !m2dIsNotZero(body.getAngularVelocity());
}

//------------------------------------------------------------------------------
// Material

ConsoleMethod(m2dSceneObject, setFriction, void, 3, 3, "(friction) - Set Object Friction.")
{
   // Friction, restitution, relaxation, density and damping go through the object's checking
   // setters, while mass and inertial moment below go straight to the body.
   object->setFriction(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setRestitution, void, 3, 3, "(restitution) - Set Object Restitution.")
{
   object->setRestitution(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setRelaxation, void, 3, 3, "(relaxation) - Set Object Relaxation.")
{
   object->setRelaxation(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setDensity, void, 3, 3, "(density) - Set Object Density.")
{
   object->setDensity(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setAutoMassInertia, void, 3, 3, "(status?) - Sets Auto Mass/Inertia Calculations.")
{
   object->getPhysics().setAutoMassInertia(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, setMass, void, 3, 3, "(mass) - Set Object Mass.")
{
   // Handed to the body without a check in this method, unlike the density above.
   object->getPhysics().setMass(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setInertialMoment, void, 3, 3, "(inertial Moment) - Set Object Inertial Moment.")
{
   object->getPhysics().setInertialMoment(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setDamping, void, 3, 3, "(damping) - Set Objects Damping.")
{
   object->setDamping(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, setImmovable, void, 2, 3, "Set the Object Immovable.")
{
   // Called without an argument it makes the object immovable, so only an explicit false frees it
   // again. The count is tested first, which keeps argv[2] from being read when it is missing.
   object->getPhysics().setImmovable(argc < 3 || Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getFriction, F32, 2, 2, "Gets Object Friction.")
{
   return object->getPhysics().getFriction();
}

ConsoleMethod(m2dSceneObject, getRestitution, F32, 2, 2, "Gets Object Restitution.")
{
   return object->getPhysics().getRestitution();
}

ConsoleMethod(m2dSceneObject, getRelaxation, F32, 2, 2, "Gets Object Relaxation.")
{
   return object->getPhysics().getRelaxation();
}

ConsoleMethod(m2dSceneObject, getDensity, F32, 2, 2, "Gets Object Density.")
{
   return object->getPhysics().getDensity();
}

ConsoleMethod(m2dSceneObject, getAutoMassInertia, bool, 2, 2, "Gets Object Auto Mass/Inertia Mode.")
{
   return object->getPhysics().getAutoMassInertia();
}

ConsoleMethod(m2dSceneObject, getMass, F32, 2, 2, "Gets Object Mass.")
{
   return object->getPhysics().getMass();
}

ConsoleMethod(m2dSceneObject, getInertialMoment, F32, 2, 2, "Gets Object Inertial Moment.")
{
   return object->getPhysics().getInertialMoment();
}

ConsoleMethod(m2dSceneObject, getDamping, F32, 2, 2, "Gets Object Damping.")
{
   return object->getPhysics().getDamping();
}

//------------------------------------------------------------------------------
// Velocities

ConsoleMethod(m2dSceneObject, setLinearVelocity, void, 3, 3, "Sets Objects Linear Velocity.")
{
   m2dVector velocity;
   // The velocity is replaced as a whole, and only if the text could be read as a point.
   if (m2dPointArgument("m2dSceneObject::setLinearVelocity", argv[2], velocity))
      object->getPhysics().setLinearVelocity(velocity);
}

ConsoleMethod(m2dSceneObject, setLinearVelocityPolar, void, 4, 4,
              "(angle, speed) - Sets Objects Linear Velocity using Polar-speed.")
{
   // Uses the same angles as the polar forces: (90, 10) sets a velocity of about (10, 0).
   object->getPhysics().setLinearVelocity(polarVector(argv[2], argv[3]));
}

ConsoleMethod(m2dSceneObject, getLinearVelocityPolar, const char*, 2, 2,
              "Gets Objects Linear Velocity using Polar angle/speed.")
{
   const m2dVector& velocity = object->getPhysics().getLinearVelocity();
   // Reverses polarVector(): X is the sine part and -Y the cosine part, so the usual atan2 order
   // of Y before X does not apply. A velocity of (10, 0) reads as 90 degrees with speed 10. Angles
   // come back between -180 and 180, so one set as 270 reads as -90.
   return m2dPointResult(
      m2dVector(m2dRadiansToDegrees(std::atan2(velocity.x, -velocity.y)), velocity.len()));
}

ConsoleMethod(m2dSceneObject, getLinearVelocity, const char*, 2, 2, "Gets Object Linear Velocity.")
{
   return m2dPointResult(object->getPhysics().getLinearVelocity());
}

ConsoleMethod(m2dSceneObject, getLinearVelocityX, F32, 2, 2, "Gets Object Linear Velocity X.")
{
   return object->getPhysics().getLinearVelocity().x;
}

ConsoleMethod(m2dSceneObject, getLinearVelocityY, F32, 2, 2, "Gets Object Linear Velocity Y.")
{
   return object->getPhysics().getLinearVelocity().y;
}

ConsoleMethod(m2dSceneObject, setLinearVelocityX, void, 3, 3, "Sets Objects Linear Velocity X-Component.")
{
   m2dPhysics& body = object->getPhysics();
   // The body takes only whole vectors, so the other component is read back and passed along:
   // setting X to 7 on (3, 4) gives (7, 4).
   body.setLinearVelocity(m2dVector(F32(scriptAtof(argv[2])), body.getLinearVelocity().y));
}

ConsoleMethod(m2dSceneObject, setLinearVelocityY, void, 3, 3, "Sets Objects Linear Velocity Y-Component.")
{
   m2dPhysics& body = object->getPhysics();
   // The mirror case, which keeps X.
   body.setLinearVelocity(m2dVector(body.getLinearVelocity().x, F32(scriptAtof(argv[2]))));
}

// Scripts turn clockwise; the body counts the other way.
ConsoleMethod(m2dSceneObject, setAngularVelocity, void, 3, 3, "Sets Objects Angular Velocity.")
{
   // Setting 30 stores -30 in the body. Code that works on the body directly has to expect the
   // opposite sign from scripts.
   object->getPhysics().setAngularVelocity(-F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getAngularVelocity, F32, 2, 2, "Gets Object Angular Velocity.")
{
   // Undoes the sign change of the setter, so a script reads back the direction it set. The two
   // must be changed together.
   return -object->getPhysics().getAngularVelocity();
}

ConsoleMethod(m2dSceneObject, setMinLinearVelocity, void, 3, 3,
              "(minLinearVelocity) - Set Object Min Linear Velocity.")
{
   object->getPhysics().setMinLinearVelocity(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getMinLinearVelocity, F32, 2, 2, "Gets the Objects Min Linear Velocity.")
{
   return object->getPhysics().getMinLinearVelocity();
}

ConsoleMethod(m2dSceneObject, setMinAngularVelocity, void, 3, 3,
              "(minAngularVelocity) - Set Object Min Angular Velocity.")
{
   // The angular limits are passed on and read back without the sign change that angular velocity
   // gets.
   object->getPhysics().setMinAngularVelocity(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getMinAngularVelocity, F32, 2, 2, "Gets the Objects Min Angular Velocity.")
{
   return object->getPhysics().getMinAngularVelocity();
}

ConsoleMethod(m2dSceneObject, setMaxLinearVelocity, void, 3, 3,
              "(maxLinearVelocity) - Set Object Max Linear Velocity.")
{
   object->getPhysics().setMaxLinearVelocity(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getMaxLinearVelocity, F32, 2, 2, "Gets the Objects Max Linear Velocity.")
{
   return object->getPhysics().getMaxLinearVelocity();
}

ConsoleMethod(m2dSceneObject, setMaxAngularVelocity, void, 3, 3,
              "(maxAngularVelocity) - Set Object Max Angular Velocity.")
{
   object->getPhysics().setMaxAngularVelocity(F32(scriptAtof(argv[2])));
}

ConsoleMethod(m2dSceneObject, getMaxAngularVelocity, F32, 2, 2, "Gets the Objects Max Angular Velocity.")
{
   return object->getPhysics().getMaxAngularVelocity();
}

ConsoleMethod(m2dSceneObject, setPhysicsSuppress, void, 3, 3,
              "(status?) - Sets the Objects Physics Suppress Status.")
{
   // Besides its effect in the body, this makes getCollisionPhysics report both directions as
   // false for as long as it is set.
   object->getPhysics().setPhysicsSuppress(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dSceneObject, getPhysicsSuppress, bool, 2, 2, "Gets the Objects Physics Suppress Status.")
{
   return object->getPhysics().getPhysicsSuppress();
}
