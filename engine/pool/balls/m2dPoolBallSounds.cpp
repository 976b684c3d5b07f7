// The sounds of a frame's ball contacts: gains that the contacts feed during the
// scene step, played once the step is over, and the one rolling sound that follows
// the fastest rolling ball. Contact sounds heard together share the mix's headroom.
#include "pool/balls/m2dPoolBall.h"

#include "audio/audio.h"
#include "audio/audioProfile.h"
#include "audio/volumeCurve.h"
#include "console/objects/simBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const char* const ProfileNames[m2dPoolBall::PendingSoundCount] = {
   "soundBallHitBall", "soundBallHitRail", "soundBallHitPocket", "soundRackBreak", "soundBallRolling",
};
/// The contact sounds; the last is the rolling sound, which plays on.
constexpr U32 ContactSoundCount = m2dPoolBall::RollingSound;
/// Rolling speeds up to this are heard; the gain is at most 0.26 of it over 150.
constexpr F32 LoudestRollingSpeed = 75.0f;
/// The contact sounds' files peak near full scale, and a break sets off one almost every
/// frame: the gains of the contact sounds heard at once add up to at most this, so that
/// the mix stays below full scale.
constexpr F32 MixHeadroom = 0.8f;
/// How long a contact sound takes to fade to a third of its gain (its share of the
/// headroom comes back as fast), in seconds, by sound.
constexpr F32 FadeSeconds[ContactSoundCount] = {0.03f, 0.05f, 0.15f, 0.3f};

/// A contact sound started: its gain, fade and start (simulation milliseconds).
struct HeardSound
{
   F32 gain;
   F32 fade;
   U32 start;
};
std::vector<HeardSound> gHeard;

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

/// The summed gain of the contact sounds still heard at time now; the faded ones are
/// forgotten.
F32 heardGain(U32 now)
{
   F32 total = 0.0f;
   std::erase_if(gHeard, [&](const HeardSound& heard) {
      const F32 left = heard.gain * std::exp(-F32(now - heard.start) * 0.001f / heard.fade);
      total += left;
      return left < 0.001f;
   });
   return total;
}

void playContactSound(U32 sound, U32 now)
{
   if (!(gPending[sound] > 0.0f))
      return;
   AudioProfile* profile = profileOf(sound);
   if (!profile)
      return;
   // The volume asked for, lowered to what is left of the headroom (volumes reach
   // OpenAL through the volume curve, so the headroom is counted in gains).
   const F32 room = MixHeadroom - heardGain(now);
   F32 volume = std::min(gPending[sound], 1.0f);
   if (Audio::linearToGain(volume) > room)
      volume = Audio::gainToLinear(std::max(room, 0.0f));
   if (!(volume > 0.0f))
      return;
   AudioSourceSlot* slot = Audio::alxCreateSource(profile);
   if (!slot || !slot->handle)
      return;
   Audio::alxSourcef(slot, AL_GAIN_LINEAR, volume);
   Audio::alxPlay(slot);
   gHeard.push_back({Audio::linearToGain(volume), FadeSeconds[sound], now});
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
   const U32 now = Sim::getCurrentTime();
   for (U32 sound = 0; sound < ContactSoundCount; ++sound)
      playContactSound(sound, now);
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
   gHeard.clear();
}
