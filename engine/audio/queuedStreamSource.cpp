#include "audio/queuedStreamSource.h"

#include "audio/audio.h"
#include "audio/openAL.h"
#include "core/resManager.h"

#include <algorithm>

namespace
{
/// One chunk of PCM on its way into a buffer; streams are fed on the main thread only.
char gChunk[QueuedStreamSource::ChunkSize];
} // namespace

QueuedStreamSource::~QueuedStreamSource()
{
   releaseFileAndBuffers();
}

bool QueuedStreamSource::initStream()
{
   if (!slot)
      return false;
   mEndOfData = false;
   detachSource();
   mStream = gResourceManager ? gResourceManager->openStream(fileName.c_str()) : nullptr;
   if (!mStream || !openData(*mStream, &mPcm, &mDataSize))
      return false;
   mBytesLeft = mDataSize;

   alGetError();
   alGenBuffers(BufferCount, mBuffers);
   if (alGetError() != AL_NO_ERROR)
      return false;
   mBuffersMade = true;
   mQueued = 0;
   for (ALuint buffer : mBuffers)
   {
      const U32 delivered = readChunk();
      if (!delivered)
         break;
      if (!queue(buffer, delivered))
         return false;
      // A loop shorter than the queue goes on from its start, so the queue is full.
      if (mEndOfData)
      {
         if (!description.isLooping)
            break;
         rewind();
      }
   }
   alSourcei(slot->source, AL_LOOPING, AL_FALSE);
   ready = true;
   return true;
}

bool QueuedStreamSource::updateBuffers()
{
   if (!ready || !slot)
      return false;
   if (mEndOfData && description.isLooping)
      rewind();
   alGetError();
   ALint processed = 0;
   alGetSourcei(slot->source, AL_BUFFERS_PROCESSED, &processed);
   for (; processed > 0; --processed)
   {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(slot->source, 1, &buffer);
      if (alGetError() != AL_NO_ERROR)
         return false;
      --mQueued;
      const U32 delivered = mEndOfData ? 0 : readChunk();
      if (delivered)
      {
         if (!queue(buffer, delivered))
            return false;
         if (mEndOfData && description.isLooping)
            rewind();
         continue;
      }
      // The queue drains: the stream ends when its last buffer has played.
      if (mQueued == 0)
         return false;
   }
   return true;
}

void QueuedStreamSource::freeStream()
{
   closeData();
   releaseFileAndBuffers();
}

U32 QueuedStreamSource::readChunk()
{
   const U32 size = std::min(mBytesLeft, ChunkSize);
   if (size == mBytesLeft)
      mEndOfData = true;
   const U32 delivered = size ? readData(*mStream, gChunk, size) : 0;
   // What the file does not deliver is not played: the data ends there.
   if (delivered < size)
      mEndOfData = true;
   mBytesLeft -= delivered;
   return delivered;
}

bool QueuedStreamSource::queue(ALuint buffer, U32 bytes)
{
   alBufferData(buffer, mPcm.format, gChunk, ALsizei(bytes), ALsizei(mPcm.rate));
   if (alGetError() != AL_NO_ERROR)
      return false;
   alSourceQueueBuffers(slot->source, 1, &buffer);
   if (alGetError() != AL_NO_ERROR)
      return false;
   ++mQueued;
   return true;
}

void QueuedStreamSource::rewind()
{
   rewindData(*mStream);
   mBytesLeft = mDataSize;
   mEndOfData = false;
}

void QueuedStreamSource::releaseFileAndBuffers()
{
   ready = false;
   if (mStream)
      gResourceManager->closeStream(mStream);
   mStream = nullptr;
   if (mBuffersMade)
   {
      alDeleteBuffers(BufferCount, mBuffers);
      std::fill(std::begin(mBuffers), std::end(mBuffers), 0u);
      mBuffersMade = false;
   }
}
