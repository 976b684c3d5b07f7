/*
 * Moves bytes between a non-blocking socket and the two buffers of the text framing. Reading asks
 * the receive buffer for room, receives into it and commits the count; sending appends to a queue
 * whose front offset advances with each partial write until everything is gone.
 */
#include "online/client/textFraming.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

std::span<char> TextReceiveBuffer::freeSpace()
{
   if (mLength == mBytes.size())
   {
      if (mBytes.size() >= mCap)
         return {};
      // Doubles from 2048 to 4096 and so on, and stops at the cap.
      mBytes.resize(std::min(mCap, std::max(TextFraming::InitialCapacity, mBytes.size() * 2)));
   }
   return std::span<char>(mBytes.data() + mLength, mBytes.size() - mLength);
}

void TextReceiveBuffer::reset()
{
   mLength = 0;
   mScanned = 0;
   ++mResets;
}

bool TextSendQueue::append(const char* data, size_t length)
{
   // The waiting bytes never exceed the cap, so this subtraction cannot wrap, as a sum with a huge
   // length could.
   if (length > mCap - size())
      return false;
   if (mStart > 0 && mStart >= mBytes.size() / 2)
   {
      mBytes.erase(mBytes.begin(), mBytes.begin() + std::ptrdiff_t(mStart));
      mStart = 0;
   }
   mBytes.insert(mBytes.end(), data, data + length);
   return true;
}

bool TextSendQueue::flush(int socket)
{
   while (!empty())
   {
      const ssize_t sent = ::send(socket, mBytes.data() + mStart, size(), MSG_NOSIGNAL);
      if (sent < 0)
      {
         if (errno == EINTR)
            continue;
         if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
         return false;
      }
      mStart += size_t(sent);
   }
   clear();
   return true;
}

void TextSendQueue::clear()
{
   mBytes.clear();
   mStart = 0;
}

ReadResult readSome(int socket, TextReceiveBuffer& buffer)
{
   const std::span<char> space = buffer.freeSpace();
   if (space.empty())
      return ReadResult::Ended;
   for (;;)
   {
      const ssize_t received = ::recv(socket, space.data(), space.size(), 0);
      if (received > 0)
      {
         buffer.commit(size_t(received));
         return ReadResult::Bytes;
      }
      if (received < 0 && errno == EINTR)
         continue;
      if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
         return ReadResult::Nothing;
      // A count of 0 means the peer closed its side; any other error ends here too.
      return ReadResult::Ended;
   }
}
