#pragma once
// Stream sources that decode a file into a queue of OpenAL buffers on the sound's
// source and refill each buffer once it has played. A looping stream starts the file
// over as soon as its data is all queued, so the queue never runs dry; any other stream
// lets its queue drain and ends. The kinds of file differ only in how they find, read
// and rewind their PCM.
#include "audio/audioStreamSource.h"
#include "audio/openALTypes.h"
#include "audio/soundData.h"

class Stream;

class QueuedStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 BufferCount = 16;
   /// The most bytes of PCM one buffer holds.
   static constexpr U32 ChunkSize = 32768;

   ~QueuedStreamSource() override;

   /// Opens the file, fills the buffers and queues them. False (nothing queued) for a
   /// missing file, one that cannot stream, or an OpenAL error.
   bool initStream() override;
   bool updateBuffers() override;
   void freeStream() override;

protected:
   using AudioStreamSource::AudioStreamSource;

   /// Finds the PCM in the open file: its layout and its size in bytes (what the file
   /// really holds, in whole frames), with the file ready to read its first byte. False
   /// for a file that cannot stream.
   virtual bool openData(Stream& stream, PcmFormat* pcm, U32* dataSize) = 0;
   /// Reads up to `size` bytes of PCM; fewer only where the data ends.
   virtual U32 readData(Stream& stream, char* dest, U32 size) = 0;
   /// Goes back to the first byte of the PCM.
   virtual void rewindData(Stream& stream) = 0;
   /// Lets go of what openData made, before the file closes.
   virtual void closeData() {}

private:
   /// Reads the next chunk into the shared scratch buffer: the bytes delivered. Sets
   /// the end of data at the last chunk or at a short read.
   U32 readChunk();
   /// Puts the scratch buffer's bytes into the buffer and queues it.
   bool queue(ALuint buffer, U32 bytes);
   void rewind();
   /// Closes the file and deletes the buffers (taken off the source before).
   void releaseFileAndBuffers();

   Stream* mStream = nullptr;
   ALuint mBuffers[BufferCount] = {};
   bool mBuffersMade = false;
   /// Set when the chunk read last was the data's last.
   bool mEndOfData = false;
   PcmFormat mPcm;
   U32 mDataSize = 0;
   /// Bytes not yet read since the start or the last rewind.
   U32 mBytesLeft = 0;
   /// Buffers on the source's queue.
   U32 mQueued = 0;
};
