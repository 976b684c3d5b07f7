#pragma once
// Streams the PCM of a RIFF WAVE file (8- or 16-bit, mono or stereo): the samples of
// its first "data" chunk, found as the buffered reader finds them, so a file plays the
// same streamed or buffered.
#include "audio/queuedStreamSource.h"

class WavStreamSource : public QueuedStreamSource
{
public:
   using QueuedStreamSource::QueuedStreamSource;

   /// Not measured for wave files: a warning, and -1.
   F32 getElapsedTime() override;
   F32 getTotalTime() override;

protected:
   bool openData(Stream& stream, PcmFormat* pcm, U32* dataSize) override;
   U32 readData(Stream& stream, char* dest, U32 size) override;
   void rewindData(Stream& stream) override;

private:
   /// The stream position of the first byte of PCM.
   U32 mDataStart = 0;
};
