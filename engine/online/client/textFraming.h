#pragma once
// NUL framing of lobby texts over a stream socket: received bytes are cut into texts at
// each NUL, and texts to send wait in a queue that the socket drains as it can. Both sides
// are bounded: a text (with its NUL) may be up to MaxTextBytes long, and at most as many
// bytes wait to be sent.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace TextFraming
{
inline constexpr size_t MaxTextBytes = size_t(1) << 20;
inline constexpr size_t InitialCapacity = 2048;
}

/// Received bytes not yet cut into texts. Grows from InitialCapacity up to its cap.
class TextReceiveBuffer
{
public:
   explicit TextReceiveBuffer(size_t cap = TextFraming::MaxTextBytes) : mCap(cap) {}

   /// The free end to receive into, grown when the buffer is full; empty when an unfinished
   /// text already fills the cap (the stream cannot be framed).
   std::span<char> freeSpace();
   /// Counts `received` bytes written into the free end.
   void commit(size_t received) { mLength += received; }

   /// Hands every complete text (without its NUL) to `onText(std::string_view)`, in order,
   /// then keeps the unfinished rest. False when `onText` reset the buffer (its owner closed
   /// the stream): the remaining texts are dropped.
   template<class OnText>
   bool takeTexts(OnText&& onText);

   /// Forgets every byte (the stream was closed).
   void reset();
   size_t pendingBytes() const { return mLength; }

private:
   std::vector<char> mBytes;
   size_t mCap;
   size_t mLength = 0;
   size_t mScanned = 0;  ///< bytes of the unfinished text already known to hold no NUL
   uint64_t mResets = 0; ///< tells takeTexts that a callback reset the buffer
};

/// Bytes waiting for a non-blocking stream socket, in order, up to a cap.
class TextSendQueue
{
public:
   explicit TextSendQueue(size_t cap = TextFraming::MaxTextBytes) : mCap(cap) {}

   /// Appends the bytes; false (nothing appended) when they would pass the cap.
   bool append(const char* data, size_t length);
   /// Writes what the socket takes now; false when the socket failed.
   bool flush(int socket);
   void clear();
   bool empty() const { return mStart == mBytes.size(); }
   size_t size() const { return mBytes.size() - mStart; }

private:
   std::vector<char> mBytes;
   size_t mCap;
   size_t mStart = 0; ///< bytes at the front already written
};

enum class ReceiveStatus
{
   Open,    ///< everything the socket had was read
   Stopped, ///< a text's handler closed the stream
   Failed,  ///< the peer closed, the socket failed or a text passed the cap
};

/// Reads everything the non-blocking socket holds, handing each complete text to
/// `onText(std::string_view)` as it is cut.
template<class OnText>
ReceiveStatus receiveTexts(int socket, TextReceiveBuffer& buffer, OnText&& onText);

enum class ReadResult
{
   Bytes,   ///< some bytes were read
   Nothing, ///< the socket has nothing now
   Ended,   ///< the peer closed, the socket failed or the buffer is full
};
/// One non-blocking read into the buffer's free end.
ReadResult readSome(int socket, TextReceiveBuffer& buffer);

template<class OnText>
bool TextReceiveBuffer::takeTexts(OnText&& onText)
{
   const uint64_t resets = mResets;
   size_t start = 0;
   while (const void* nul = std::memchr(mBytes.data() + mScanned, 0, mLength - mScanned))
   {
      const size_t end = size_t(static_cast<const char*>(nul) - mBytes.data());
      onText(std::string_view(mBytes.data() + start, end - start));
      if (mResets != resets)
         return false;
      start = end + 1;
      mScanned = start;
   }
   if (start > 0)
   {
      std::memmove(mBytes.data(), mBytes.data() + start, mLength - start);
      mLength -= start;
   }
   mScanned = mLength;
   return true;
}

template<class OnText>
ReceiveStatus receiveTexts(int socket, TextReceiveBuffer& buffer, OnText&& onText)
{
   for (;;)
   {
      const ReadResult read = readSome(socket, buffer);
      if (read == ReadResult::Nothing)
         return ReceiveStatus::Open;
      if (read == ReadResult::Ended)
         return ReceiveStatus::Failed;
      if (!buffer.takeTexts(onText))
         return ReceiveStatus::Stopped;
   }
}
