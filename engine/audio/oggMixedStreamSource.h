#pragma once
// The stream made for the name "oggMixedStream": it reserves buffers on its source but
// never queues any, so its sound plays nothing and ends at the next update.
#include "audio/audioStreamSource.h"
#include "audio/openALTypes.h"

class OggMixedStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 BufferCount = 128;

   using AudioStreamSource::AudioStreamSource;
   ~OggMixedStreamSource() override;

   bool initStream() override;
   /// Nothing to refill: always true.
   bool updateBuffers() override;
   void freeStream() override;
   /// 0 and 1: the stream has no file to measure.
   F32 getElapsedTime() override;
   F32 getTotalTime() override;

private:
   ALuint mBuffers[BufferCount] = {};
   bool mBuffersMade = false;
};
