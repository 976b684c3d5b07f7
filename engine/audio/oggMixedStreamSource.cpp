/*
 * Ties a block of OpenAL buffers to the stream's life: mBuffersMade records that initStream
 * generated them, so freeStream deletes them once, whether a caller or the destructor runs it
 * first.
 */
#include "audio/oggMixedStreamSource.h"

#include "audio/audio.h"
#include "audio/openAL.h"

#include <algorithm>

OggMixedStreamSource::~OggMixedStreamSource()
{
   freeStream();
}

bool OggMixedStreamSource::initStream()
{
   if (!slot)
      return false;
   detachSource();
   // Clears any older error, so the check below reports only on alGenBuffers.
   alGetError();
   alGenBuffers(BufferCount, mBuffers);
   if (alGetError() != AL_NO_ERROR)
      return false;
   mBuffersMade = true;
   alSourcei(slot->source, AL_LOOPING, AL_FALSE);
   ready = true;
   return true;
}

bool OggMixedStreamSource::updateBuffers()
{
   return true;
}

void OggMixedStreamSource::freeStream()
{
   if (!mBuffersMade)
      return;
   // OpenAL will not delete a buffer still attached to a source.
   detachSource();
   alDeleteBuffers(BufferCount, mBuffers);
   std::fill(std::begin(mBuffers), std::end(mBuffers), 0u);
   mBuffersMade = false;
}

F32 OggMixedStreamSource::getElapsedTime()
{
   return 0.0f;
}

F32 OggMixedStreamSource::getTotalTime()
{
   return 1.0f;
}
