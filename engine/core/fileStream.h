#pragma once
// A buffered stream over a File. The buffer mirrors part of one 8 KB-aligned block of
// the file; transfers that do not fit the current block go straight to the file.
#include "core/stream.h"
#include "platform/platformFile.h"

class FileStream : public Stream
{
public:
   static constexpr U32 BufferSize = 8192;

   FileStream();
   ~FileStream() override;

   /// Modes are those of File::AccessMode. An open stream is closed (and flushed) first.
   bool open(const char* path, File::AccessMode mode);
   void close();
   /// Writes a dirty buffer back to the file.
   bool flush();

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 mask) const override;
   U32 getPosition() const override;
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

private:
   static constexpr U32 NothingBuffered = 0xFFFFFFFF;

   bool isBuffered() const { return mBufferStart != NothingBuffered; }
   /// Forgets the buffered bytes but keeps the end-of-file flag.
   void dropBuffer();
   /// Forgets the buffered bytes and both flags.
   void resetBuffer();
   bool fillBuffer(U32 position);
   /// Takes over the file's status; false for anything but Ok and EOS.
   bool takeFileStatus(File::Status status);

   File mFile;
   U32 mCapabilities = 0;
   U32 mBufferStart = NothingBuffered; ///< absolute position of the first valid byte
   U32 mBufferPosition = 0;            ///< the stream's absolute position while buffered
   U32 mBufferEnd = 0;                 ///< absolute position of the last valid byte
   bool mDirty = false;
   bool mEndOfFile = false;
   U8 mBuffer[BufferSize];
};
