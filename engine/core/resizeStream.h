#pragma once
// A read-only window (start, length) over another stream. It restores the attached
// stream's position after every read, so several windows can share one stream.
#include "core/filterStream.h"

class ResizeFilterStream : public FilterStream
{
public:
   ResizeFilterStream() = default;
   ~ResizeFilterStream() override;

   /// The window becomes the whole stream; status EOS until a window is set.
   bool attachStream(Stream* stream) override;
   void detachStream() override;
   Stream* getStream() override { return mStream; }

   /// False without a stream, or when the window does not lie inside the stream.
   bool setStreamOffset(U32 start, U32 length);

   bool read(U32 size, void* buffer) override;
   U32 getPosition() const override { return mStream ? mPosition : 0; }
   /// Positions below the length only: moving exactly to the end fails.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mLength; }

private:
   Stream* mStream = nullptr;
   U32 mStart = 0;
   U32 mLength = 0;
   U32 mPosition = 0;
};
