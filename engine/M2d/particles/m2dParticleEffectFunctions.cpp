// The particle effect's script methods.
#include "M2d/particles/m2dParticleEffect.h"
#include "platform/scriptConversions.h"

#include <cstdio>

// Gives scripts access to the effect: each method turns its text arguments into numbers or flags
// and calls the matching member on object. A call without script arguments has an argc of 2, so
// the first script argument is argv[2] and the two limits in each declaration are two higher than
// the script's own count. Optional arguments are told apart by argc alone. Only the life mode
// setter checks values here, and it does so before it touches the effect.
M2D_GRAPH_SCRIPT_METHODS(m2dParticleEffect, "setDataKey", "(time) - Get Time-Value from Graph.", S32,
                         "(timeRepeat) - Set Time-Repeat For Graph.")

ConsoleMethod(m2dParticleEffect, addEmitter, S32, 2, 2, "Adds an Emitter to the Effect.")
{
   return object->addEmitter();
}

ConsoleMethod(m2dParticleEffect, removeEmitter, void, 3, 3, "(emitterObject) - Removes an Emitter from the Effect.")
{
   object->removeEmitter(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dParticleEffect, clearEmitters, void, 2, 2, "Clear all Emitters from the Effect.")
{
   object->clearEmitters();
}

ConsoleMethod(m2dParticleEffect, getEmitterCount, S32, 2, 2, "Gets Emitter Count for Effect.")
{
   return S32(object->getEmitterCount());
}

ConsoleMethod(m2dParticleEffect, findEmitterObject, S32, 3, 3,
              "(emitterName$) - Finds Emitter Object by name from Effect.")
{
   return object->findEmitterObject(argv[2]);
}

ConsoleMethod(m2dParticleEffect, getEmitterObject, S32, 3, 3, "(emitterIndex) - Gets Emitter Object from Effect.")
{
   return object->getEmitterObject(scriptAtoi(argv[2]));
}

ConsoleMethod(m2dParticleEffect, moveEmitter, void, 4, 4,
              "(fromEmitterIndex, toEmitterIndex) - Moves the Emitter Object.")
{
   object->moveEmitter(scriptAtoi(argv[2]), scriptAtoi(argv[3]));
}

ConsoleMethod(m2dParticleEffect, playEffect, bool, 2, 3, "(resetParticles?) - Plays the Particle Effect.")
{
   // The test of argc comes first, so argv[2] is read only when it was given; playEffect() equals
   // playEffect(true).
   return object->playEffect(argc < 3 || Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dParticleEffect, stopEffect, void, 2, 4,
              "([waitForParticles?, killEffect?]) - Stops the Particle Effect.")
{
   // The two defaults differ: stopEffect() waits for the particles and does not kill the effect,
   // the same as stopEffect(true, false).
   object->stopEffect(argc < 3 || Platform::strToBool(argv[2]), argc >= 4 && Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dParticleEffect, setEffectLifeMode, void, 3, 4, "(lifeMode, [time]) - Sets the Effect Life Mode/Time.")
{
   // Infinite is settled before the time is looked at, so it needs no time and ignores one that is
   // given.
   const S32 mode = m2dParticleEffect::lifeModeFromName(argv[2]);
   if (mode == m2dParticleEffect::Infinite)
   {
      object->setLifeMode(mode, 0.0f);
      return;
   }
   // STOP needs its time as much as CYCLE and KILL do.
   if (argc < 4)
   {
      Con::warnf("m2dParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!");
      return;
   }
   const F32 time = F32(scriptAtof(argv[3]));
   // A time of 0 is accepted for Stop but refused for the other timed modes. Each refusal returns
   // before setLifeMode, so the effect keeps its former mode and time.
   if (mode != m2dParticleEffect::Stop && time <= 0.0f)
   {
      Con::warnf("m2dParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!");
      return;
   }
   object->setLifeMode(mode, time);
}

ConsoleMethod(m2dParticleEffect, getEffectLifeMode, const char*, 2, 2, "Gets the Effect Life Mode.")
{
   // The text has to outlive this call, so it is written to the console's return buffer, not to a
   // local array. A time of 2.5 comes out as 2.500000 after the mode name.
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%s %f", m2dParticleEffect::lifeModeName(object->getLifeMode()), object->getLifeTime());
   return buffer;
}
