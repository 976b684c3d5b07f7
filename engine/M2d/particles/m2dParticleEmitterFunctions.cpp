// The particle emitter's script methods.
#include "M2d/particles/m2dParticleEmitter.h"
#include "M2d/scene/m2dStringElements.h"
#include "platform/scriptConversions.h"

#include <cstdio>

// Puts the particle emitter within reach of scripts. Setters turn the text in argv into a flag, a
// number, a mode or a vector and pass it to the emitter in object; getters go the other way and
// return a plain value or text. The argument counts include the method name and the object, so a
// count of 2 means no arguments and argv[2] is the first one a script gives. The emitter holds the
// state, and nothing is kept here between calls.
M2D_GRAPH_SCRIPT_METHODS(m2dParticleEmitter, "setDataKeyValue", "(time) - Get Value from Graph.", bool,
                         "(timeRepeat) - Set Time-Repeat for Graph.")

namespace
{
// The flag setters below share this conversion, so a script can spell true and false the same way
// for each of them.
bool flagArg(const char* text)
{
   return Platform::strToBool(text);
}

// Script numbers arrive as text; the parsed value is narrowed to F32, the type the angle and arc
// setters are given.
F32 floatArg(const char* text)
{
   return F32(scriptAtof(text));
}
} // namespace

ConsoleMethod(m2dParticleEmitter, dumpGraph, void, 2, 2, "dumpGraph() - Dumps graph values to the console")
{
   object->dumpGraph();
}

ConsoleMethod(m2dParticleEmitter, setVisible, void, 3, 3, "(status?) - Set the Emitters Visibility.")
{
   object->setVisible(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setEmitterName, void, 3, 3, "(emitterName$) - Set the Emitters Name.")
{
   object->setEmitterName(argv[2]);
}

ConsoleMethod(m2dParticleEmitter, setFixedAspect, void, 3, 3, "(fixedAspect) - Set Fixed-Aspect.")
{
   object->setFixedAspect(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setFixedForceAngle, void, 3, 3, "(fixedForceAngle) - Set Fixed-Force Angle.")
{
   object->setFixedForceAngle(floatArg(argv[2]));
}

// The script gives a mode by name and the emitter keeps it as a number. getParticleOrientation
// makes the reverse conversion, so the two name functions have to agree on their table.
ConsoleMethod(m2dParticleEmitter, setParticleOrientationMode, void, 3, 3,
              "(particleOrientationMode$) - Set Particle Orientation.")
{
   object->setOrientationMode(m2dParticleEmitter::orientationModeFromName(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setAlignAngleOffset, void, 3, 3,
              "(alignAngleOffset) - Set Align-Orientation Angle Offset.")
{
   object->setAlignAngleOffset(floatArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setAlignKeepAligned, void, 3, 3,
              "(keepAligned) - Set Align-Orientation Keep-Aligned Flag.")
{
   object->setKeepAligned(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setRandomAngleOffset, void, 3, 3,
              "(randomAngle) - Set Random-Orientation Angle-Offset.")
{
   object->setRandomAngleOffset(floatArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setRandomArc, void, 3, 3, "(randomArc) - Set Random-Orientation Arc.")
{
   object->setRandomArc(floatArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setFixedAngleOffset, void, 3, 3,
              "(randomAngle) - Set Fixed-Orientation Angle-Offset.")
{
   object->setFixedAngleOffset(floatArg(argv[2]));
}

// Takes a name as well, turned into the type number by emitterTypeFromName; getEmitterType turns
// the number back into a name.
ConsoleMethod(m2dParticleEmitter, setEmitterType, void, 3, 3, "(emitterType$) - Set Emitter Type.")
{
   object->setEmitterType(m2dParticleEmitter::emitterTypeFromName(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setImageMap, bool, 3, 4, "(imageMapName$, [int frame]) - Set the ImageMap/Frame.")
{
   // The frame is optional: argc is 3 with the image map alone and 4 with a frame. The test comes
   // before argv[3] is read, because that entry is not supplied in the shorter call; frame 0 is
   // used then.
   return object->setImageMap(argv[2], argc >= 4 ? U32(scriptAtoi(argv[3])) : 0);
}

ConsoleMethod(m2dParticleEmitter, setAnimationName, bool, 3, 3, "(animationName$) - Set the Animation.")
{
   return object->setAnimationName(argv[2]);
}

// Both coordinates come in one string, not as two arguments: "0.5 -0.25" gives element 0 as x =
// 0.5 and element 1 as y = -0.25. With fewer than two elements the method warns and leaves the
// pivot as it was; elements after the second are ignored.
ConsoleMethod(m2dParticleEmitter, setPivotPoint, void, 3, 3, "(pivotX / pivotY) - Set the Pivot-Point.")
{
   if (m2dGetStringElementCount(argv[2]) < 2)
   {
      Con::warnf("m2dParticleEmitter::setPivotPoint - Invalid number of parameters!");
      return;
   }
   object->setPivotPoint(m2dVector(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1)));
}

ConsoleMethod(m2dParticleEmitter, setUseEffectEmission, void, 3, 3,
              "(useEffectEmission) - Set Use-Effect-Emission Flag.")
{
   object->setUseEffectEmission(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setLinkEmissionRotation, void, 3, 3,
              "(linkEmissionRotation) - Set Link-Emission-Rotation Flag.")
{
   object->setLinkEmissionRotation(flagArg(argv[2]));
}

// In render() this flag makes the blending additive whatever the texture's format is.
ConsoleMethod(m2dParticleEmitter, setIntenseParticles, void, 3, 3,
              "(intenseParticles) - Set Intense-Particles Flag.")
{
   object->setIntenseParticles(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, setSingleParticle, void, 3, 3, "(singleParticle) - Set Single-Particle Flag.")
{
   object->setSingleParticle(flagArg(argv[2]));
}

// With this flag render() takes particle positions as relative to the effect and moves the drawing
// to the effect's position.
ConsoleMethod(m2dParticleEmitter, setAttachPositionToEmitter, void, 3, 3,
              "(attachPositionToEmitter) - Set Attach-Position-To-Emitter Flag.")
{
   object->setAttachPositionToEmitter(flagArg(argv[2]));
}

// render() looks at this flag only when positions are attached too, so on its own it does not turn
// the drawing.
ConsoleMethod(m2dParticleEmitter, setAttachRotationToEmitter, void, 3, 3,
              "(attachRotationToEmitter) - Set Attach-Rotation-To-Emitter Flag.")
{
   object->setAttachRotationToEmitter(flagArg(argv[2]));
}

// Chooses the direction in which render() walks the live list, and so which particles are drawn
// over the others.
ConsoleMethod(m2dParticleEmitter, setFirstInFrontOrder, void, 3, 3,
              "(firstInFrontOrder) - Set First-InFront-Order Flag.")
{
   object->setFirstInFrontOrder(flagArg(argv[2]));
}

ConsoleMethod(m2dParticleEmitter, getVisible, bool, 2, 2, "Get the Emitters Visibility.")
{
   return object->getVisible();
}

ConsoleMethod(m2dParticleEmitter, getEmitterName, const char*, 2, 2, "Get the Emitters Name.")
{
   return object->getEmitterName();
}

ConsoleMethod(m2dParticleEmitter, getFixedAspect, bool, 2, 2, "Get Fixed-Aspect.")
{
   return object->getFixedAspect();
}

ConsoleMethod(m2dParticleEmitter, getFixedForceAngle, F32, 2, 2, "Get Fixed-Force-Direction.")
{
   return object->getFixedForceAngle();
}

ConsoleMethod(m2dParticleEmitter, getParticleOrientation, const char*, 2, 2, "Get Particle Orientation.")
{
   return m2dParticleEmitter::orientationModeName(object->getOrientationMode());
}

ConsoleMethod(m2dParticleEmitter, getAlignAngleOffset, F32, 2, 2, "Get Align-Orientation Angle-Offset.")
{
   return object->getAlignAngleOffset();
}

// Declared as a number, unlike the other flag getters, so the flag is returned as 1 or 0.
ConsoleMethod(m2dParticleEmitter, getAlignKeepAligned, F32, 2, 2, "Get Align-Orientation Keep-Aligned Flag.")
{
   return object->getKeepAligned() ? 1.0f : 0.0f;
}

ConsoleMethod(m2dParticleEmitter, getRandomAngleOffset, F32, 2, 2, "Get Random-Orientation Angle-Offset.")
{
   return object->getRandomAngleOffset();
}

ConsoleMethod(m2dParticleEmitter, getRandomArc, F32, 2, 2, "Get Random-Orientation Arc.")
{
   return object->getRandomArc();
}

ConsoleMethod(m2dParticleEmitter, getFixedAngleOffset, F32, 2, 2, "Get Fixed-Orientation Angle-Offset.")
{
   return object->getFixedAngleOffset();
}

ConsoleMethod(m2dParticleEmitter, getEmitterType, const char*, 2, 2, "Get Emitter Type.")
{
   return m2dParticleEmitter::emitterTypeName(object->getEmitterType());
}

ConsoleMethod(m2dParticleEmitter, getImageMapNameFrame, const char*, 2, 2, "Get ImageMap Name and Frame.")
{
   // An emitter that uses an animation answers with an empty string, so a script can tell that no
   // still image is in use.
   if (object->getUsingAnimation())
      return "";
   // A name of 255 characters, a space, a frame of up to 11 characters and the terminator need 268
   // bytes, which fits; snprintf cuts anything longer than the buffer.
   const U32 size = 300;
   char* buffer = Con::getReturnBuffer(size);
   // The cast makes the argument match %d. The result is the name and the frame parted by a space,
   // such as "sparks 3".
   std::snprintf(buffer, size, "%s %d", object->getImageMapName(), S32(object->getImageMapFrame()));
   return buffer;
}

ConsoleMethod(m2dParticleEmitter, getAnimationName, const char*, 2, 2, "Get Animation Name.")
{
   // The counterpart of getImageMapNameFrame: at most one of the two returns a name, depending on
   // whether an animation is in use.
   return object->getUsingAnimation() ? object->getAnimationName() : "";
}

ConsoleMethod(m2dParticleEmitter, getPivotPoint, const char*, 2, 2, "Get Pivot-Point.")
{
   // The text must outlive this call, so it goes into the console's return buffer and not into a
   // local array. A pivot of 0.5 and -0.25 becomes "0.500000 -0.250000", a form that setPivotPoint
   // accepts as its single argument.
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%f %f", object->getPivotPoint().x, object->getPivotPoint().y);
   return buffer;
}

ConsoleMethod(m2dParticleEmitter, getUseEffectEmission, bool, 2, 2, "Get Use-Effect-Emission Flag.")
{
   return object->getUseEffectEmission();
}

ConsoleMethod(m2dParticleEmitter, getLinkEmissionRotation, bool, 2, 2, "Get Link-Emission-Rotation Flag.")
{
   return object->getLinkEmissionRotation();
}

ConsoleMethod(m2dParticleEmitter, getIntenseParticles, bool, 2, 2, "Get Intense-Particles Flag.")
{
   return object->getIntenseParticles();
}

ConsoleMethod(m2dParticleEmitter, getSingleParticle, bool, 2, 2, "Get Single-Particle Flag.")
{
   return object->getSingleParticle();
}

ConsoleMethod(m2dParticleEmitter, getAttachPositionToEmitter, bool, 2, 2, "Get Attach-Position-To-Emitter Flag.")
{
   return object->getAttachPositionToEmitter();
}

ConsoleMethod(m2dParticleEmitter, getAttachRotationToEmitter, bool, 2, 2, "Get Attach-Rotation-To-Emitter Flag.")
{
   return object->getAttachRotationToEmitter();
}

ConsoleMethod(m2dParticleEmitter, getFirstInFrontOrder, bool, 2, 2, "Get First-In-Front-Order Flag.")
{
   return object->getFirstInFrontOrder();
}

ConsoleMethod(m2dParticleEmitter, getUsingAnimation, bool, 2, 2, "Get Using Animation Flag.")
{
   return object->getUsingAnimation();
}
