#pragma once
// A streamed sound's feeder: it keeps OpenAL buffers queued on the sound's source and
// refills them from the file as they play. The source layer makes one per streamed
// sound, attaches its slot and description, and drives it through three calls; the
// stream is deleted once its sound stops.
#include "audio/description.h"

#include <string>

struct AudioSourceSlot;

class AudioStreamSource
{
public:
   explicit AudioStreamSource(const char* fileName) : fileName(fileName) {}
   virtual ~AudioStreamSource() = default;
   AudioStreamSource(const AudioStreamSource&) = delete;
   AudioStreamSource& operator=(const AudioStreamSource&) = delete;

   /// Once, when the sound is created: opens the file and queues the first buffers.
   /// False, with nothing queued, when it cannot.
   virtual bool initStream() = 0;
   /// On every update while the sound streams: refills what has played. False once
   /// nothing more will play, or on a failure.
   virtual bool updateBuffers() = 0;
   /// When the sound stops: lets go of the file and the buffers.
   virtual void freeStream() = 0;
   /// Seconds played from the start of the file, and its length in seconds.
   virtual F32 getElapsedTime() = 0;
   virtual F32 getTotalTime() = 0;

   /// The slot that plays the stream; null until the source layer attaches it.
   AudioSourceSlot* slot = nullptr;
   /// A copy of the sound's description.
   Audio::Description description;
   /// Set by a successful initStream.
   bool ready = false;
   const std::string fileName;

protected:
   /// Stops the slot's source and takes every buffer off it.
   void detachSource();
};

namespace Audio
{
/// The stream source for a name: "oggMixedStream" (any letter case), or a file whose
/// name ends in ".wav" or ".ogg"; null for any other name.
AudioStreamSource* createStreamSource(const char* fileName);
} // namespace Audio
