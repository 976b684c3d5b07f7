// The script methods that load and save effect and emitter files.
#include "M2d/particles/m2dParticleEffect.h"
#include "M2d/particles/m2dParticleEmitter.h"

// Lets scripts load and save whole effects and single emitters by file name. Each method passes
// argv[2] on unchanged and returns the outcome as a bool; the called method has already logged a
// warning when that is false.
ConsoleMethod(m2dParticleEffect, loadEffect, bool, 3, 3, "(effectFile$) - Loads a Particle Effect.")
{
   return object->loadEffect(argv[2]);
}

ConsoleMethod(m2dParticleEffect, saveEffect, bool, 3, 3, "(effectFile$) - Saves a Particle Effect.")
{
   return object->saveEffect(argv[2]);
}

ConsoleMethod(m2dParticleEmitter, loadEmitter, bool, 3, 3, "(emitterFile$) - Loads a Particle Emitter.")
{
   return object->loadEmitter(argv[2]);
}

ConsoleMethod(m2dParticleEmitter, saveEmitter, bool, 3, 3, "(emitterFile$) - Save a Particle Emitter.")
{
   return object->saveEmitter(argv[2]);
}
