/*
 * Keeps the unsent tail of stream sends for each socket and retries it later. A send first pushes
 * what is already kept; if some remains, the new bytes join behind it, otherwise they go straight
 * to the socket and only the remainder is kept. All functions share one list without a lock,
 * holding at most one entry per socket.
 */
#include "platformPOSIX/posixSendQueue.h"

#include <cerrno>
#include <sys/socket.h>

#include <vector>

namespace
{
struct Pending
{
   NetSocket socket;
   std::vector<U8> bytes;
};
std::vector<Pending> gPending;

// The pointer is good only until gPending next grows or loses an entry.
Pending* find(NetSocket socket)
{
   for (Pending& pending : gPending)
      if (pending.socket == socket)
         return &pending;
   return nullptr;
}

bool wouldBlock(int error)
{
   // An interrupted send counts as a full socket: the bytes wait for the next attempt.
   return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

/// Sends as much as the socket takes; false when the socket failed.
bool push(Pending& pending)
{
   size_t sent = 0;
   while (sent < pending.bytes.size())
   {
      const ssize_t result = ::send(pending.socket, pending.bytes.data() + sent, pending.bytes.size() - sent, MSG_NOSIGNAL);
      if (result < 0)
      {
         if (!wouldBlock(errno))
            return false;
         break;
      }
      sent += size_t(result);
   }
   // Sent bytes are removed once, after the loop. A failed socket returns before this, so its
   // caller must drop the entry.
   pending.bytes.erase(pending.bytes.begin(), pending.bytes.begin() + std::ptrdiff_t(sent));
   return true;
}
}

namespace SendQueue
{
Net::Error send(NetSocket socket, const U8* data, S32 length)
{
   if (length < 0)
      return Net::UnknownError;

   if (Pending* pending = find(socket))
   {
      // Keep the order: new bytes go behind the kept ones.
      if (!push(*pending))
      {
         forget(socket);
         return Net::UnknownError;
      }
      if (!pending->bytes.empty())
      {
         // Refused whole, so the caller can offer the same bytes again. With 1048000 bytes kept,
         // 576 more still fit and 577 do not.
         if (pending->bytes.size() + size_t(length) > MaxQueuedBytes)
            return Net::WouldBlock;
         pending->bytes.insert(pending->bytes.end(), data, data + length);
         return Net::NoError;
      }
      forget(socket);
   }

   const ssize_t sent = ::send(socket, data, size_t(length), MSG_NOSIGNAL);
   if (sent < 0)
      return wouldBlock(errno) ? Net::WouldBlock : Net::UnknownError;
   // Part of the bytes went out, so the rest must be kept whatever its size.
   if (sent < length)
      gPending.push_back(Pending{socket, std::vector<U8>(data + sent, data + length)});
   return Net::NoError;
}

void flushAll()
{
   for (size_t i = 0; i < gPending.size();)
   {
      // Erasing moves the next entry into slot i, so the index advances only past an entry that
      // stays.
      if (!push(gPending[i]) || gPending[i].bytes.empty())
         gPending.erase(gPending.begin() + std::ptrdiff_t(i));
      else
         i++;
   }
}

void forget(NetSocket socket)
{
   for (auto it = gPending.begin(); it != gPending.end(); ++it)
      if (it->socket == socket)
      {
         gPending.erase(it);
         return;
      }
}
}
