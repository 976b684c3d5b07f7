/*
 * Supplies a wave file's PCM to the queued streaming base; openData records where the samples
 * start, and rewindData depends on that position.
 */
#include "audio/wavStreamSource.h"

#include "audio/wavReader.h"
#include "console/console.h"
#include "core/stream.h"

#include <algorithm>

bool WavStreamSource::openData(Stream& stream, PcmFormat* pcm, U32* dataSize)
{
   U32 claimed = 0;
   if (!findWavData(stream, pcm, &claimed))
      return false;
   // Taken before any read, while findWavData has the stream at the first sample. With start 44,
   // stream size 543, a claim of 1000 and 4-byte frames, 499 bytes are held and 496 play.
   mDataStart = stream.getPosition();
   // A data chunk may claim more than the file holds: only what is there plays.
   const U32 held = std::min(claimed, stream.getStreamSize() - std::min(stream.getStreamSize(), mDataStart));
   *dataSize = held - held % pcm->frameSize();
   return true;
}

U32 WavStreamSource::readData(Stream& stream, char* dest, U32 size)
{
   return readAvailable(stream, size, dest);
}

void WavStreamSource::rewindData(Stream& stream)
{
   stream.setPosition(mDataStart);
}

F32 WavStreamSource::getElapsedTime()
{
   Con::warnf("GetElapsedTime not implemented in WaveStreams yet");
   return -1.0f;
}

F32 WavStreamSource::getTotalTime()
{
   Con::warnf("GetTotalTime not implemented in WaveStreams yet");
   return -1.0f;
}
