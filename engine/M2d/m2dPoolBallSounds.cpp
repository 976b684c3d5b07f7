// The sounds of a frame's ball contacts: gains that the contacts feed during the
// scene step, played once the step is over, and the one rolling sound that follows
// the fastest rolling ball.
#include "M2d/m2dPoolBall.h"

#include "audio/audio.h"
#include "audio/audioProfile.h"
#include "console/objects/simBase.h"

#include <algorithm>

namespace
{
const char* const ProfileNames[m2dPoolBall::PendingSoundCount] = {
   "soundBallHitBall", "soundBallHitRail", "soundBallHitPocket", "soundRackBreak", "soundBallRolling",
};
/// The contact sounds; the last is the rolling sound, which plays on.
constexpr U32 ContactSoundCount = m2dPoolBall::RollingSound;
/// Rolling speeds up to this are heard; the gain is at most 0.26 of it over 150.
constexpr F32 LoudestRollingSpeed = 75.0f;

F32 gPending[m2dPoolBall::PendingSoundCount] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
SimObjectPtr<AudioProfile> gProfiles[m2dPoolBall::PendingSoundCount];
/// The rolling sound's handle; 0 while none plays.
U32 gRollingHandle = 0;

/// The profile of a sound, looked up again while it is missing.
AudioProfile* profileOf(U32 sound)
{
   if (!gProfiles[sound])
      gProfiles[sound] = dynamic_cast<AudioProfile*>(Sim::findObject(ProfileNames[sound]));
   return gProfiles[sound];
}

void playContactSound(U32 sound)
{
   if (!(gPending[sound] > 0.0f))
      return;
   AudioProfile* profile = profileOf(sound);
   if (!profile)
      return;
   AudioSourceSlot* slot = Audio::alxCreateSource(profile);
   if (!slot || !slot->handle)
      return;
   Audio::alxSourcef(slot, AL_GAIN_LINEAR, std::min(gPending[sound], 1.0f));
   Audio::alxPlay(slot);
}

void updateRollingSound()
{
   const F32 speed = gPending[m2dPoolBall::RollingSound];
   AudioSourceSlot* slot = gRollingHandle ? Audio::alxFindSlot(gRollingHandle) : nullptr;
   if (!(speed > 0.0f))
   {
      if (slot)
         Audio::alxStop(slot);
      gRollingHandle = 0;
      return;
   }
   AudioProfile* profile = profileOf(m2dPoolBall::RollingSound);
   if (!profile)
      return;
   if (!slot)
   {
      // None yet, or the audio layer let it go.
      gRollingHandle = 0;
      slot = Audio::alxCreateSource(profile);
      if (!slot || !slot->handle)
         return;
      gRollingHandle = Audio::alxPlay(slot);
   }
   const F32 gain = std::min(speed, LoudestRollingSpeed) * 0.26f * (1.0f / 150.0f);
   Audio::alxSourcef(slot, AL_GAIN_LINEAR, std::clamp(gain, 0.0f, 1.0f));
}
} // namespace

void m2dPoolBall::resetPendingSounds()
{
   std::fill(std::begin(gPending), std::end(gPending), -1.0f);
}

void m2dPoolBall::playPendingSounds()
{
   // The break's sound replaces the clicks of its frame.
   if (gPending[RackBreakSound] > 0.0f)
      gPending[BallHitBallSound] = -1.0f;
   for (U32 sound = 0; sound < ContactSoundCount; ++sound)
      playContactSound(sound);
   updateRollingSound();
}

void m2dPoolBall::addPendingGain(PendingSound sound, F32 gain)
{
   gPending[sound] = std::max(gPending[sound], 0.0f) + gain;
}

F32 m2dPoolBall::getPendingGain(PendingSound sound)
{
   return gPending[sound];
}

void m2dPoolBall::raiseRollingSpeed(F32 speed)
{
   gPending[RollingSound] = std::max(gPending[RollingSound], speed);
}

void m2dPoolBall::resetSoundsForTests()
{
   resetPendingSounds();
   for (SimObjectPtr<AudioProfile>& profile : gProfiles)
      profile = nullptr;
   gRollingHandle = 0;
}
