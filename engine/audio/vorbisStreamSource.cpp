/*
 * Connects an Ogg Vorbis reader to the buffer queue of the base class: opening yields the PCM
 * layout and total size, after which chunks are decoded on demand and a loop seeks back to the
 * start. The same reader answers the time queries, so they follow decoding rather than playback.
 */
#include "audio/vorbisStreamSource.h"

#include "audio/oggReader.h"
#include "platform/types.h"

bool VorbisStreamSource::openData(Stream& stream, PcmFormat* pcm, U32* dataSize)
{
   S64 frames = 0;
   // The layout is read only once the open has succeeded, and the frame size used below comes from
   // it.
   if (mReader.open(&stream) < 0 || !readOggLayout(mReader, pcm, &frames))
      return false;
   // A size from the file's last granule position: checked before it is multiplied.
   if (frames > S64(U32_MAX / pcm->frameSize()))
      return false;
   *dataSize = U32(frames) * pcm->frameSize();
   return true;
}

U32 VorbisStreamSource::readData(Stream&, char* dest, U32 size)
{
   return readOggPCM(mReader, dest, size);
}

void VorbisStreamSource::rewindData(Stream&)
{
   mReader.pcmSeek(0);
}

void VorbisStreamSource::closeData()
{
   // The base class calls this before it closes the stream, which the reader uses but does not
   // own.
   mReader.clear();
}

F32 VorbisStreamSource::getElapsedTime()
{
   // This is the position of the next sample to decode, so it runs ahead of what is heard by the
   // PCM still queued.
   return F32(mReader.timeTell());
}

F32 VorbisStreamSource::getTotalTime()
{
   // -1 asks for all links together; a reader that is not open gives the negative OV_EINVAL here,
   // not a length.
   return F32(mReader.timeTotal(-1));
}
