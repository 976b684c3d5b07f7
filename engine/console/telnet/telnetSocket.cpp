// Socket helpers shared by the telnet console and the telnet debugger.
#include "console/telnet/telnetSocket.h"

#include "console/console.h"
#include "platform/platform.h"

namespace TelnetSocket
{
NetSocket openListener(S32 port)
{
   if (port == 0 || port == -1)
      return InvalidSocket;
   NetSocket socket = Net::openSocket();
   if (socket == InvalidSocket)
      return InvalidSocket;
   Net::setReuseAddress(socket);
   // The tests run left to right and stop at the first failure, so listen is only tried on a bound
   // socket.
   if (Net::bind(socket, U32(port)) != Net::NoError || Net::listen(socket, 4) != Net::NoError ||
       Net::setBlocking(socket, false) != Net::NoError)
   {
      Con::errorf("Unable to listen on port %d.", port);
      // close takes the handle by reference and resets it, so the return below yields
      // InvalidSocket after a failure.
      close(socket);
   }
   return socket;
}

void close(NetSocket& socket)
{
   // The reset makes a second call on the same variable do nothing.
   if (socket != InvalidSocket)
      Net::closeSocket(socket);
   socket = InvalidSocket;
}

void sendText(NetSocket socket, const char* text)
{
   const dsize_t length = Platform::strlen(text);
   if (socket != InvalidSocket && length)
      Net::send(socket, reinterpret_cast<const U8*>(text), S32(length));
}

NetSocket acceptClient(NetSocket listener, NetAddress* from)
{
   if (listener == InvalidSocket)
      return InvalidSocket;
   NetSocket client = Net::accept(listener, from);
   // Without this, a receive on a quiet client could block the caller.
   if (client != InvalidSocket)
      Net::setBlocking(client, false);
   return client;
}

// Reads the address that acceptClient filled in, so call it only after a connection was accepted.
void printConnection(const char* label, const NetAddress& from)
{
   Con::printf("%s connection from %i.%i.%i.%i", label, from.netNum[0], from.netNum[1], from.netNum[2],
               from.netNum[3]);
}
}
