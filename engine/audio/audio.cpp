// The source table, the sounds in it, and starting and stopping the driver.
#include "audio/audio.h"

#include "audio/audioProfile.h"
#include "audio/openAL.h"
#include "audio/volumeCurve.h"
#include "math/mPoint.h"

#include <algorithm>

namespace Audio
{
// Free slots are told apart by a zero handle, not by position, so the used slots need not be
// contiguous. Pointers into the table stay valid for the whole run because the array is never
// resized.
SourceTable sourceTable;
F32 channelVolume[ChannelCount];
} // namespace Audio

namespace
{
using namespace Audio;

ALCdevice* gDevice = nullptr;
ALCcontext* gContext = nullptr;
// Starts at 1 because 0 marks a free slot and doubles as the "no sound" result of the play
// functions.
U32 gNextHandle = 1;
// Goes up once per created context. Code that keeps AL names stores this number beside them and
// compares it before using them again.
U32 gDriverGeneration = 0;

/// The slots of the generated sources.
AudioSourceSlot* begin()
{
   return sourceTable.slots;
}
// Bounded by the generated count, not by MaxSources. With no driver the count is 0, so each walk
// over the table is empty and makes no AL call.
AudioSourceSlot* end()
{
   return sourceTable.slots + sourceTable.count;
}

ALint sourceState(const AudioSourceSlot& slot)
{
   // Preset to stopped, so a query that fails reads as "not playing".
   ALint state = AL_STOPPED;
   alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
   return state;
}

// Leaves slot.source alone, because the AL source outlives the sounds played on it. Dropping the
// buffer reference and the stream here can destroy them, so callers stop the source first if it
// may still be using them.
void clearSlot(AudioSourceSlot& slot)
{
   slot.handle = 0;
   slot.buffer = nullptr;
   slot.stream.reset();
   slot.looping = slot.streaming = false;
   slot.score = slot.volume = 0.0f;
   slot.channel = 0;
}

/// A free slot whose source still plays (left by a stop that did not take) is silenced.
void silenceIfPlaying(AudioSourceSlot& slot)
{
   if (sourceState(slot) == AL_PLAYING)
   {
      alSourceStop(slot.source);
      clearSlot(slot);
   }
}

// The product is clamped, not its factors: a sound volume of 2.0 set through alxSourcef on a
// channel at 0.25 gives 0.5, while on a channel at 1.0 it is held at 1.0. The curve then turns
// that linear value into the AL gain.
F32 soundGain(const AudioSourceSlot& slot)
{
   return linearToGain(std::clamp(channelVolume[slot.channel] * slot.volume, 0.0f, 1.0f));
}

/// Pitch, cone and placement: every sound plays relative to the listener, in front.
void applyPlacement(ALuint source, const Description& description)
{
   alSourcef(source, AL_PITCH, 1.0f);
   alSourcei(source, AL_CONE_INNER_ANGLE, description.coneInsideAngle);
   alSourcei(source, AL_CONE_OUTER_ANGLE, description.coneOutsideAngle);
   alSourcef(source, AL_CONE_OUTER_GAIN, description.coneOutsideVolume);
   alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
   alSource3f(source, AL_POSITION, 0.0f, 0.0f, 1.0f);
   alSourcef(source, AL_REFERENCE_DISTANCE, description.referenceDistance);
   alSourcef(source, AL_MAX_DISTANCE, description.maxDistance);
}

// The slot's volume and channel must already be filled in, since soundGain reads them. The caller
// keeps the buffer referenced from the slot, so that it outlives its use by the source.
void setupBufferedSource(AudioSourceSlot& slot, ALuint buffer, const Description& description)
{
   alSourcei(slot.source, AL_BUFFER, ALint(buffer));
   alSourcef(slot.source, AL_GAIN, soundGain(slot));
   alSourcei(slot.source, AL_LOOPING, description.isLooping ? AL_TRUE : AL_FALSE);
   applyPlacement(slot.source, description);
}

/// The stream queues its own buffers and loops by itself. False when its file cannot be
/// opened or decoded.
bool setupStreamedSource(AudioStreamSource& stream)
{
   if (!stream.initStream())
      return false;
   alSourcef(stream.slot->source, AL_GAIN, soundGain(*stream.slot));
   applyPlacement(stream.slot->source, stream.description);
   return true;
}

/// Estimated loudness of every sound: its volume under its channel, faded by distance
/// for sounds placed in the world.
void updateScores()
{
   // Stays at the origin if the listener cannot be queried.
   ALfloat listener[3] = {0.0f, 0.0f, 0.0f};
   alGetListenerfv(AL_POSITION, listener);
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
   {
      if (!slot->handle)
      {
         silenceIfPlaying(*slot);
         continue;
      }
      // Recomputed from scratch on each pass, so the distance fade below does not build up from
      // one update to the next.
      slot->score = channelVolume[slot->channel] * slot->volume;
      ALint relative = AL_TRUE;
      alGetSourcei(slot->source, AL_SOURCE_RELATIVE, &relative);
      // A relative source's position is an offset from the listener, so comparing it with the
      // listener's world position would mean nothing. Such sounds keep the unfaded score.
      if (relative)
         continue;
      ALfloat position[3] = {0.0f, 0.0f, 0.0f};
      ALfloat nearDistance = 0.0f, farDistance = 0.0f;
      alGetSourcefv(slot->source, AL_POSITION, position);
      alGetSourcef(slot->source, AL_REFERENCE_DISTANCE, &nearDistance);
      alGetSourcef(slot->source, AL_MAX_DISTANCE, &farDistance);
      const F32 distance =
         (Point3F(position[0], position[1], position[2]) - Point3F(listener[0], listener[1], listener[2])).lenSafe();
      // Linear fade between the two distances: with 10 and 110, a sound at 60 keeps (110 - 60) /
      // 100 = half of its score. The division is reached only when the distance lies strictly
      // between them, so the divisor is above zero.
      if (distance >= farDistance)
         slot->score = 0.0f;
      else if (distance > nearDistance)
         slot->score *= (farDistance - distance) / (farDistance - nearDistance);
   }
}

/// Stops the quietest sound below `volume` that may be cut (neither looping nor
/// streamed; the first of equals); null when there is none.
AudioSourceSlot* cullSource(F32 volume)
{
   alGetError();
   // Starting from the new sound's volume with a strict comparison means an equally loud sound is
   // not cut. For a new sound at 0.5 against scores 0.6, 0.3 and 0.3, the first 0.3 is chosen.
   F32 best = volume;
   AudioSourceSlot* chosen = nullptr;
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (slot->handle && !slot->looping && !slot->streaming && slot->score < best)
      {
         chosen = slot;
         best = slot->score;
      }
   // alxStop clears the handle but keeps the AL source, so the returned slot is free and ready to
   // be filled.
   if (chosen)
      alxStop(chosen);
   return chosen;
}

void releaseStoppedSources()
{
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
   {
      // Anything that is not playing goes, including a sound that was created but not started. A
      // caller must therefore play a new sound before the next alxUpdate, or its handle goes
      // stale.
      if (!slot->handle)
         silenceIfPlaying(*slot);
      else if (sourceState(*slot) != AL_PLAYING)
         alxStop(slot);
   }
}

void updateStreams()
{
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (slot->streaming && slot->stream)
         slot->stream->updateBuffers();
}
} // namespace

namespace Audio
{
bool OpenALInit()
{
   // Harmless on the first start: the table is empty and there is no context or device, so no AL
   // call is made before the library is loaded.
   OpenALShutdown();
   if (!OpenALDLLInit())
      return false;
   gDevice = alcOpenDevice(nullptr);
   if (!gDevice)
      return false;
   gContext = alcCreateContext(gDevice, nullptr);
   if (!gContext)
      return false;
   alcMakeContextCurrent(gContext);
   ++gDriverGeneration;

   // alGetError returns and resets the recorded error, so an older one must be cleared here or the
   // first source would seem to have failed.
   alGetError();
   for (AudioSourceSlot& slot : sourceTable.slots)
   {
      // Sources are requested one at a time to find out how many the driver gives. If the ninth
      // request fails, the count stays at 8 and the layer runs with eight slots.
      alGenSources(1, &slot.source);
      if (alGetError() != AL_NO_ERROR)
      {
         slot.source = 0;
         break;
      }
      clearSlot(slot);
      ++sourceTable.count;
   }
   if (sourceTable.count == 0)
   {
      OpenALShutdown();
      return false;
   }
   // Each start resets the channels, so volumes set before a restart have to be set again.
   std::fill(std::begin(channelVolume), std::end(channelVolume), 1.0f);

   alGetError();
   // An invalid capability: it leaves an AL error that the next sound's creation clears.
   alEnable(AL_DISTANCE_MODEL);
   alDistanceModel(AL_INVERSE_DISTANCE);
   alxListenerf(AL_GAIN_LINEAR, 1.0f);
   return true;
}

void OpenALShutdown()
{
   // The order matters: sounds are stopped and their buffers and streams let go while the context
   // is still current, then the sources are deleted, then the context, the device and finally the
   // library.
   alxStopAll();
   for (AudioSourceSlot& slot : sourceTable.slots)
   {
      clearSlot(slot);
      if (slot.source)
         alDeleteSources(1, &slot.source);
      slot.source = 0;
   }
   sourceTable.count = 0;
   if (gContext)
   {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(gContext);
      gContext = nullptr;
   }
   if (gDevice)
   {
      alcCloseDevice(gDevice);
      gDevice = nullptr;
   }
   OpenALDLLShutdown();
}

U32 driverGeneration()
{
   return gDriverGeneration;
}

AudioSourceSlot* alxCreateSourceFromDescription(const Description* description, const char* fileName)
{
   if (!alcGetCurrentContext() || !description || !fileName || !fileName[0])
      return nullptr;
   // A script may set the type after the description checked it.
   if (description->type < 0 || description->type >= S32(ChannelCount))
      return nullptr;
   const bool streamed = description->isStreaming;
   const F32 channel = channelVolume[description->type];
   // Streamed sounds skip both loudness checks, so one can start on a muted channel and become
   // audible when the channel is turned up. For buffered sounds the limit is inclusive: 0.1 on a
   // channel at 0.5 gives 0.05 and is refused.
   if (!streamed && channel == 0.0f)
      return nullptr;
   const F32 volume = description->volume * channel;
   if (!streamed && volume <= 0.05f)
      return nullptr;

   // A sound that does not decode makes no source, and stops no other sound for a slot.
   Resource<AudioBuffer> buffer;
   ALuint alBuffer = 0;
   if (!streamed)
   {
      buffer = AudioBuffer::find(fileName);
      if (!buffer || !(alBuffer = buffer->getALBuffer()))
         return nullptr;
   }
   // A free slot is taken first; sounds are cut only when the table is full. The scores are
   // refreshed just before culling because they may date from the last update.
   AudioSourceSlot* slot = alxFindFreeSlot();
   if (!slot)
   {
      updateScores();
      slot = cullSource(volume);
      if (!slot)
         return nullptr;
   }
   alGetError();

   // The non-zero handle is what marks the slot as taken. All the fields are set before either
   // setup function runs, because both compute the gain from the slot.
   slot->handle = gNextHandle++;
   slot->buffer = buffer;
   slot->stream.reset();
   slot->looping = description->isLooping;
   slot->streaming = streamed;
   slot->score = volume;
   slot->volume = description->volume;
   slot->channel = description->type;

   if (!streamed)
   {
      setupBufferedSource(*slot, alBuffer, *description);
      return slot;
   }
   AudioStreamSource* stream = createStreamSource(fileName);
   if (stream)
   {
      // The slot owns the stream from here on, so the clearSlot in the failure path below also
      // deletes it. The back pointer must be set before setupStreamedSource, which reaches the AL
      // source through it.
      slot->stream.reset(stream);
      stream->slot = slot;
      stream->description = *description;
   }
   if (!stream || !setupStreamedSource(*stream))
   {
      clearSlot(*slot);
      return nullptr;
   }
   return slot;
}

AudioSourceSlot* alxCreateSource(const AudioProfile* profile)
{
   if (!profile || !profile->mDescriptionObject)
      return nullptr;
   return alxCreateSourceFromDescription(&profile->mDescriptionObject->mDescription, profile->mFilename);
}

U32 alxPlayProfile(const AudioProfile* profile)
{
   return alxPlay(alxCreateSource(profile));
}

U32 alxPlay(AudioSourceSlot* slot)
{
   // Slots are reused, so a pointer kept after its sound ended may refer to a free slot or a newer
   // sound. Handles do not have this problem; prefer them for anything held across updates.
   if (!slot || !slot->handle)
      return 0;
   alSourcePlay(slot->source);
   return slot->handle;
}

U32 alxPlayHandle(U32 handle)
{
   return alxPlay(alxFindSlot(handle));
}

bool alxIsPlaying(U32 handle)
{
   const AudioSourceSlot* slot = alxFindSlot(handle);
   return slot && sourceState(*slot) == AL_PLAYING;
}

void alxStop(AudioSourceSlot* slot)
{
   if (!slot || !slot->handle)
      return;
   alSourceStop(slot->source);
   // Detached, so that buffers nothing else plays can be deleted.
   alSourcei(slot->source, AL_BUFFER, 0);
   if (slot->streaming && slot->stream)
      slot->stream->freeStream();
   // Comes last: it drops the references to the buffer and stream, which the source must have let
   // go of by then.
   clearSlot(*slot);
}

void alxStopHandle(U32 handle)
{
   alxStop(alxFindSlot(handle));
}

void alxStopAll()
{
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      alxStop(slot);
}

void alxStopAllBut(U32 handle)
{
   // Handle 0 and stale handles find no slot, so both stop everything.
   if (!alxFindSlot(handle))
   {
      alxStopAll();
      return;
   }
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (slot->handle != handle)
         alxStop(slot);
}

void alxSourcef(AudioSourceSlot* slot, ALenum param, F32 value)
{
   if (!slot || !slot->handle)
      return;
   // The gain is stored as a linear volume instead of being passed straight on, so that a later
   // channel change can recompute it from the sound's own volume. AL_GAIN arrives as a gain and is
   // converted back through the curve first.
   if (param == AL_GAIN || param == AL_GAIN_LINEAR)
   {
      slot->volume = param == AL_GAIN ? gainToLinear(value) : value;
      alSourcef(slot->source, AL_GAIN, soundGain(*slot));
   }
   else
      alSourcef(slot->source, param, value);
}

void alxSourcefHandle(U32 handle, ALenum param, F32 value)
{
   alxSourcef(alxFindSlot(handle), param, value);
}

void alxListenerf(ALenum param, F32 value)
{
   if (param == AL_GAIN_LINEAR)
      alListenerf(AL_GAIN, linearToGain(value));
   else
      alListenerf(param, value);
}

void alxGetListenerf(ALenum param, F32* value)
{
   if (param == AL_GAIN_LINEAR)
   {
      ALfloat gain = 0.0f;
      alGetListenerf(AL_GAIN, &gain);
      *value = gainToLinear(gain);
   }
   else
      alGetListenerf(param, value);
}

void alxApplyChannelVolume(S32 channel)
{
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (slot->handle && slot->channel == channel && sourceState(*slot) == AL_PLAYING)
         alSourcef(slot->source, AL_GAIN, soundGain(*slot));
}

void alxUpdate()
{
   // Finished sounds are released first, so that they are neither scored nor fed.
   releaseStoppedSources();
   updateScores();
   updateStreams();
}

AudioSourceSlot* alxFindFreeSlot()
{
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (!slot->handle)
         return slot;
   return nullptr;
}

AudioSourceSlot* alxFindSlot(U32 handle)
{
   // Free slots hold handle 0, so without this check a search for 0 would return a free slot as if
   // it held a sound.
   if (!handle)
      return nullptr;
   for (AudioSourceSlot* slot = begin(); slot != end(); ++slot)
      if (slot->handle == handle)
         return slot;
   return nullptr;
}
} // namespace Audio
