#pragma once
// Streams an Ogg Vorbis file decoded to 16-bit PCM, mono or stereo, every link of a
// chained file in turn.
#include "audio/oggVorbisFile.h"
#include "audio/queuedStreamSource.h"

class VorbisStreamSource : public QueuedStreamSource
{
public:
   using QueuedStreamSource::QueuedStreamSource;

   /// The reader's position and the file's length, in seconds.
   F32 getElapsedTime() override;
   F32 getTotalTime() override;

protected:
   /// False for a file that does not open, has more than two channels, no length, or
   /// more PCM than 32-bit sizes hold.
   bool openData(Stream& stream, PcmFormat* pcm, U32* dataSize) override;
   U32 readData(Stream& stream, char* dest, U32 size) override;
   void rewindData(Stream& stream) override;
   void closeData() override;

private:
   OggVorbisFile mReader;
};
