#pragma once
// A streamed sound's feeder: it keeps OpenAL buffers queued on the sound's source and
// refills them from the file as they play. The source layer makes one per streamed
// sound, attaches its slot and description, and drives it through three calls.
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
   virtual bool initStream() = 0;
   /// On every update while the sound streams: refills what has played.
   virtual bool updateBuffers() = 0;
   /// When the sound stops: lets go of the file and the buffers.
   virtual void freeStream() = 0;

   /// The slot that plays the stream; null until the source layer attaches it.
   AudioSourceSlot* slot = nullptr;
   /// A copy of the sound's description.
   Audio::Description description;
   const std::string fileName;
};

namespace Audio
{
/// The stream source for a file, by the kind its name gives; null for a name of no kind
/// that streams.
AudioStreamSource* createStreamSource(const char* fileName);
} // namespace Audio
