#pragma once
// The audio source layer: sound requests become OpenAL sources. A fixed table of at
// most 16 sources, generated at driver start-up, each held by one slot that plays one
// sound at a time. A sound is made in a free slot from a description and a file name,
// either buffered (the whole file in one AL buffer) or streamed (fed by a stream
// source), and is known by its handle from then on (handles count from 1 and are never
// reused in a run). Sounds play at their own volume times their channel's volume
// through the volume curve; when every source is busy the quietest sound that may be
// cut makes room for a louder one. The application calls alxUpdate now and then to
// release finished sounds, re-estimate loudness and feed streams.
#include "audio/audioBuffer.h"
#include "audio/audioStreamSource.h"
#include "audio/description.h"
#include "audio/openALTypes.h"
#include "core/resManager.h"

#include <memory>

class AudioProfile;

/// A gain given as a linear volume, converted through the volume curve.
constexpr ALenum AL_GAIN_LINEAR = 0xFF01;

struct AudioSourceSlot
{
   /// The AL source, generated at driver start-up and kept until shutdown.
   ALuint source = 0;
   /// The sound's handle; 0 while the slot is free.
   U32 handle = 0;
   /// The buffer of a buffered sound.
   Resource<AudioBuffer> buffer;
   /// The feeder of a streamed sound.
   std::unique_ptr<AudioStreamSource> stream;
   bool looping = false;
   bool streaming = false;
   /// Estimated loudness, for culling only.
   F32 score = 0.0f;
   /// The sound's own linear volume.
   F32 volume = 0.0f;
   /// The description's type: the sound's volume channel.
   S32 channel = 0;
};

namespace Audio
{
constexpr U32 MaxSources = 16;
constexpr U32 ChannelCount = 32;

struct SourceTable
{
   AudioSourceSlot slots[MaxSources];
   /// How many sources the driver gave; table walks cover these slots only.
   U32 count = 0;
};
extern SourceTable sourceTable;
/// Linear volume of each channel, 1.0 after driver start-up.
extern F32 channelVolume[ChannelCount];

/// Starts the driver (shutting down a running one first): loads OpenAL, opens the default
/// device with one context and generates the sources. False when any of that fails.
bool OpenALInit();
/// Stops every sound, deletes the sources, closes the device and frees the library.
void OpenALShutdown();
/// Counts successful driver start-ups: AL names made under an earlier one mean nothing.
U32 driverGeneration();

/// Makes a sound (not yet playing); null without a driver, description or file name,
/// for a type outside 0..31, a buffered sound too quiet to hear, no room, or a file
/// that gives no buffer or stream.
AudioSourceSlot* alxCreateSourceFromDescription(const Description* description, const char* fileName);
/// A sound of the profile's file as its description says; null without a profile or
/// description, or as above.
AudioSourceSlot* alxCreateSource(const AudioProfile* profile);
/// Makes and plays a sound of the profile: its handle, 0 when none was made.
U32 alxPlayProfile(const AudioProfile* profile);
/// Plays a slot's sound; its handle, or 0 for a free slot or null.
U32 alxPlay(AudioSourceSlot* slot);
U32 alxPlayHandle(U32 handle);
bool alxIsPlaying(U32 handle);
/// Stops a sound and frees its slot (the AL source stays for the next sound).
void alxStop(AudioSourceSlot* slot);
void alxStopHandle(U32 handle);
void alxStopAll();
/// Stops every sound but that one; every sound when no slot holds that handle.
void alxStopAllBut(U32 handle);
/// Sets a float parameter of a sound; AL_GAIN and AL_GAIN_LINEAR set its own volume.
void alxSourcef(AudioSourceSlot* slot, ALenum param, F32 value);
void alxSourcefHandle(U32 handle, ALenum param, F32 value);
/// A listener parameter; AL_GAIN_LINEAR goes through the volume curve.
void alxListenerf(ALenum param, F32 value);
void alxGetListenerf(ALenum param, F32* value);
/// Gives every playing sound of the channel its gain under the channel's volume now.
void alxApplyChannelVolume(S32 channel);
/// Releases finished and never-played sounds, re-estimates loudness, feeds streams.
void alxUpdate();

/// The first free slot; the slot of a non-zero handle. Null when there is none.
AudioSourceSlot* alxFindFreeSlot();
AudioSourceSlot* alxFindSlot(U32 handle);
} // namespace Audio
