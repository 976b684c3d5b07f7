// The socket layer on POSIX: non-blocking sockets polled once per main-loop pass.
// Stream sockets that asked for notifications (listening, connecting, connected) are
// watched with poll(); what happens to them is posted to the application object as
// connected events. Host lookups run on a worker thread and are finished here, on the
// main thread. Results that would make a journal replay diverge are journaled.
#include "console/console.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformNet.h"
#include "platformPOSIX/posixHostLookup.h"
#include "platformPOSIX/posixNet.h"
#include "platformPOSIX/posixSendQueue.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace
{
constexpr S32 DatagramBufferSize = 32768;
constexpr S32 ListenBacklog = 4;
/// Reads of one socket per pass: a peer that sends without pause cannot hold the main
/// loop; what is left waits in the socket for the next pass.
constexpr S32 MaxReadsPerPass = 256;

NetSocket gDatagramSocket = InvalidSocket;   ///< the IP datagram socket; no IPX socket exists here
U32 gBoundPort = 0;
Net::DatagramSender gDatagramSender = nullptr;

/// A stream socket whose changes become events.
struct WatchedSocket
{
   enum Kind
   {
      Listening,    ///< accepts become accept events
      Connecting,   ///< completion becomes a connected or connect-failed notice
      Reading,      ///< data becomes receive events; the end a disconnected notice
   };
   NetSocket socket;
   Kind kind;
   U32 serial;   ///< tells a socket apart from a later one that reuses its number
};
std::vector<WatchedSocket> gWatched;
U32 gNextSerial = 1;

/// A connect waiting for its host lookup.
struct PendingConnect
{
   U32 lookupId;
   NetSocket socket;
   U16 port;
};
std::vector<PendingConnect> gPendingConnects;

/// Stream sockets made here and not yet closed. Closing only these means a socket closed
/// twice (by this layer and again by its owner) never closes a stranger that got its number.
std::vector<NetSocket> gOpenSockets;

NetSocket registerOpen(NetSocket socket)
{
   if (socket != InvalidSocket)
      gOpenSockets.push_back(socket);
   return socket;
}

bool unregisterOpen(NetSocket socket)
{
   for (auto it = gOpenSockets.begin(); it != gOpenSockets.end(); ++it)
      if (*it == socket)
      {
         gOpenSockets.erase(it);
         return true;
      }
   return false;
}

Net::Error errorFromErrno(int error)
{
   if (error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS)
      return Net::WouldBlock;
   if (error == EBADF || error == ENOTSOCK)
      return Net::NotASocket;
   return Net::UnknownError;
}

bool journalPlaying()
{
   return Game && Game->isJournalReading();
}

/// In playback the recorded answer; otherwise the live one, recorded when recording.
template <class LiveAnswer>
U32 journaled(LiveAnswer liveAnswer)
{
   if (journalPlaying())
   {
      U32 value = 0;
      Game->journalRead(&value);
      return value;
   }
   const U32 value = liveAnswer();
   if (Game && Game->isJournalWriting())
      Game->journalWrite(value);
   return value;
}

void postEvent(Event* event)
{
   if (Game)
      Game->postEvent(event);
}

void postNotify(NetSocket socket, U32 state)
{
   ConnectedNotifyEvent event;
   event.state = state;
   event.tag = U32(socket);
   postEvent(&event);
}

void watch(NetSocket socket, WatchedSocket::Kind kind)
{
   for (WatchedSocket& watched : gWatched)
      if (watched.socket == socket)
      {
         watched.kind = kind;
         watched.serial = gNextSerial++;
         return;
      }
   gWatched.push_back(WatchedSocket{socket, kind, gNextSerial++});
}

void unwatch(NetSocket socket)
{
   for (auto it = gWatched.begin(); it != gWatched.end(); ++it)
      if (it->socket == socket)
      {
         gWatched.erase(it);
         return;
      }
}

WatchedSocket* findWatched(NetSocket socket, U32 serial)
{
   for (WatchedSocket& watched : gWatched)
      if (watched.socket == socket && watched.serial == serial)
         return &watched;
   return nullptr;
}

void cancelPendingConnect(NetSocket socket)
{
   for (auto it = gPendingConnects.begin(); it != gPendingConnects.end(); ++it)
      if (it->socket == socket)
      {
         HostLookup::cancel(it->lookupId);
         gPendingConnects.erase(it);
         return;
      }
}

sockaddr_in ipSocketAddress(const U8 address[4], U16 port)
{
   sockaddr_in ip;
   std::memset(&ip, 0, sizeof(ip));
   ip.sin_family = AF_INET;
   ip.sin_port = htons(port);
   std::memcpy(&ip.sin_addr.s_addr, address, 4);
   return ip;
}

void netAddressFrom(const sockaddr_in& ip, NetAddress* address)
{
   std::memset(address, 0, sizeof(*address));
   address->type = NetAddress::IPAddress;
   std::memcpy(address->netNum, &ip.sin_addr.s_addr, 4);
   address->port = ntohs(ip.sin_port);
}

/// Starts a non-blocking connect; false (with the console line) when it failed outright.
bool startConnect(NetSocket socket, const U8 address[4], U16 port)
{
   const sockaddr_in ip = ipSocketAddress(address, port);
   watch(socket, WatchedSocket::Connecting);
   if (::connect(socket, reinterpret_cast<const sockaddr*>(&ip), sizeof(ip)) == 0 || errno == EINPROGRESS)
      return true;
   Con::printf("Connect error: %d", errno);
   Net::closeSocket(socket);
   return false;
}

/// Reads until the socket has nothing more (or the pass's share is read), one receive event per read; the end of the
/// stream or a failure becomes the disconnected notice. Stops when a handler closed it.
void readStream(NetSocket socket, U32 serial)
{
   // A record per call: a handler that runs Net::process again must not see its bytes overwritten.
   ConnectedReceiveEvent event;
   for (S32 reads = 0; reads < MaxReadsPerPass; reads++)
   {
      const ssize_t received = ::recv(socket, event.data, ConnectedReceiveEvent::MaxDataSize, 0);
      if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
         return;
      if (received <= 0)
      {
         unwatch(socket);
         postNotify(socket, ConnectedNotifyEvent::Disconnected);
         return;
      }
      event.tag = U32(socket);
      event.setDataSize(U32(received));
      postEvent(&event);
      if (!findWatched(socket, serial))
         return;
   }
}

void acceptConnections(NetSocket listenSocket, U32 serial)
{
   for (;;)
   {
      ConnectedAcceptEvent event;
      const NetSocket connection = Net::accept(listenSocket, &event.address);
      if (connection == InvalidSocket)
         return;
      Net::setBlocking(connection, false);
      watch(connection, WatchedSocket::Reading);
      event.portTag = U32(listenSocket);
      event.connectionTag = U32(connection);
      postEvent(&event);
      if (!findWatched(listenSocket, serial))
         return;
   }
}

void finishConnect(NetSocket socket)
{
   int error = 0;
   socklen_t length = sizeof(error);
   if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
      error = errno;
   if (error == 0)
   {
      watch(socket, WatchedSocket::Reading);
      postNotify(socket, ConnectedNotifyEvent::Connected);
   }
   else
   {
      // The owner closes the socket when it hears of the failure.
      unwatch(socket);
      postNotify(socket, ConnectedNotifyEvent::ConnectFailed);
   }
}

void processFinishedLookups()
{
   HostLookup::Result result;
   while (HostLookup::takeFinished(&result))
   {
      auto it = gPendingConnects.begin();
      while (it != gPendingConnects.end() && it->lookupId != result.id)
         ++it;
      if (it == gPendingConnects.end())
         continue;
      const PendingConnect pending = *it;
      gPendingConnects.erase(it);

      if (!result.found)
      {
         Net::closeSocket(pending.socket);
         postNotify(pending.socket, ConnectedNotifyEvent::DNSFailed);
      }
      else if (startConnect(pending.socket, result.address, pending.port))
         postNotify(pending.socket, ConnectedNotifyEvent::DNSResolved);
      else
         postNotify(pending.socket, ConnectedNotifyEvent::ConnectFailed);
   }
}

void processStreamSockets()
{
   if (gWatched.empty())
      return;
   std::vector<pollfd> polls;
   std::vector<WatchedSocket> snapshot = gWatched;
   for (const WatchedSocket& watched : snapshot)
      polls.push_back(pollfd{watched.socket, short(watched.kind == WatchedSocket::Connecting ? POLLOUT : POLLIN), 0});
   if (::poll(polls.data(), polls.size(), 0) <= 0)
      return;

   for (size_t i = 0; i < snapshot.size(); i++)
   {
      if (polls[i].revents == 0)
         continue;
      // An earlier event's handler may have closed this socket or changed what it waits for.
      const WatchedSocket* watched = findWatched(snapshot[i].socket, snapshot[i].serial);
      if (!watched)
         continue;
      switch (watched->kind)
      {
      case WatchedSocket::Listening: acceptConnections(watched->socket, watched->serial); break;
      case WatchedSocket::Connecting: finishConnect(watched->socket); break;
      case WatchedSocket::Reading: readStream(watched->socket, watched->serial); break;
      }
   }
}

void processDatagrams()
{
   PacketReceiveEvent event;   // per call, as in readStream
   for (S32 reads = 0; reads < MaxReadsPerPass && gDatagramSocket != InvalidSocket; reads++)
   {
      sockaddr_in from;
      socklen_t fromLength = sizeof(from);
      // MSG_TRUNC makes the result the datagram's real length, so a cut one is noticed.
      const ssize_t length = ::recvfrom(gDatagramSocket, event.data, PacketReceiveEvent::MaxDataSize, MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (length < 0)
      {
         if (errno == EINTR)
            continue;
         return;   // nothing more (or an error report of an earlier send)
      }
      if (length == 0 || length > S32(PacketReceiveEvent::MaxDataSize) || from.sin_family != AF_INET)
         continue;
      netAddressFrom(from, &event.sourceAddress);
      const U8* source = event.sourceAddress.netNum;
      // Our own broadcasts come back through loopback.
      if (source[0] == 127 && source[1] == 0 && source[2] == 0 && source[3] == 1 &&
          event.sourceAddress.port == gBoundPort)
         continue;
      event.setDataSize(U32(length));
      postEvent(&event);
   }
}

NetSocket openStreamSocket()
{
   return registerOpen(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}
}

namespace Net
{
void addSocketsToWaitFor(std::vector<pollfd>& waited)
{
   if (gDatagramSocket != InvalidSocket)
      waited.push_back(pollfd{gDatagramSocket, POLLIN, 0});
   for (const WatchedSocket& watched : gWatched)
      waited.push_back(pollfd{watched.socket, short(watched.kind == WatchedSocket::Connecting ? POLLOUT : POLLIN), 0});
}

bool init()
{
   return true;
}

void shutdown()
{
   HostLookup::shutdown();
   gPendingConnects.clear();
   gWatched.clear();
   if (gDatagramSocket != InvalidSocket)
      ::close(gDatagramSocket);
   gDatagramSocket = InvalidSocket;
}

bool openPort(U32 port)
{
   if (gDatagramSocket != InvalidSocket)
      ::close(gDatagramSocket);
   gDatagramSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);

   Error error = gDatagramSocket == InvalidSocket ? errorFromErrno(errno) : NoError;
   if (error == NoError)
      error = bind(gDatagramSocket, port);
   if (error == NoError)
      error = setBufferSize(gDatagramSocket, DatagramBufferSize);
   if (error == NoError)
   {
      const int on = 1;
      if (setsockopt(gDatagramSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)
         error = errorFromErrno(errno);
   }
   if (error == NoError)
      error = setBlocking(gDatagramSocket, false);

   gBoundPort = port;
   if (error == NoError)
   {
      // Port 0 takes any free port: remember the one we got.
      sockaddr_in bound;
      socklen_t length = sizeof(bound);
      if (port == 0 && getsockname(gDatagramSocket, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
         gBoundPort = ntohs(bound.sin_port);
      Con::printf("UDP initialized on port %d", S32(gBoundPort));
      return true;
   }
   if (gDatagramSocket != InvalidSocket)
      ::close(gDatagramSocket);
   gDatagramSocket = InvalidSocket;
   Con::printf("Unable to initialize UDP - error %d", S32(error));
   return false;
}

Error bind(NetSocket socket, U32 port)
{
   U8 address[4] = {0, 0, 0, 0};   // any
   const char* bindAddress = Con::getVariable("Pref::Net::BindAddress");
   if (bindAddress && bindAddress[0])
   {
      Con::printf("Binding server port to %s", bindAddress);
      in_addr numeric;
      if (inet_aton(bindAddress, &numeric))
         std::memcpy(address, &numeric.s_addr, 4);
      else
         Con::warnf("inet_addr() failed for %s while binding!", bindAddress);
   }
   else
      Con::printf("Binding server port to default IP");

   const sockaddr_in ip = ipSocketAddress(address, U16(port));
   if (::bind(socket, reinterpret_cast<const sockaddr*>(&ip), sizeof(ip)) != 0)
      return errorFromErrno(errno);
   return NoError;
}

void process()
{
   processDatagrams();
   processFinishedLookups();
   SendQueue::flushAll();
   processStreamSockets();
}

void setDatagramSender(DatagramSender sender)
{
   gDatagramSender = sender;
}

Error sendto(const NetAddress* address, const U8* data, S32 length)
{
   if (journalPlaying())
      return NoError;
   if (gDatagramSender)
      return gDatagramSender(address, data, length);
   if (address->type != NetAddress::IPAddress || gDatagramSocket == InvalidSocket || length < 0)
      return UnknownError;
   const sockaddr_in ip = ipSocketAddress(address->netNum, address->port);
   if (::sendto(gDatagramSocket, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&ip),
                sizeof(ip)) < 0)
      return errno == EAGAIN || errno == EWOULDBLOCK ? WouldBlock : UnknownError;
   return NoError;
}

NetSocket openListenPort(U32 port)
{
   return NetSocket(journaled([port]() {
      const NetSocket socket = openStreamSocket();
      if (socket == InvalidSocket)
         return U32(InvalidSocket);
      setReuseAddress(socket);
      if (Net::bind(socket, port) != NoError || Net::listen(socket, ListenBacklog) != NoError ||
          setBlocking(socket, false) != NoError)
      {
         closeSocket(socket);
         return U32(InvalidSocket);
      }
      watch(socket, WatchedSocket::Listening);
      return U32(socket);
   }));
}

NetSocket openConnectTo(const char* addressString)
{
   if (addressString == nullptr || strncasecmp(addressString, "ipx:", 4) == 0)
      return InvalidSocket;
   if (strncasecmp(addressString, "ip:", 3) == 0)
      addressString += 3;
   if (strnlen(addressString, AddressStringSize) >= AddressStringSize)
      return InvalidSocket;

   char host[AddressStringSize];
   std::strcpy(host, addressString);   // length checked above
   U16 port = DefaultPort;
   if (char* colon = std::strchr(host, ':'))
   {
      *colon = '\0';
      port = U16(std::strtol(colon + 1, nullptr, 10));
   }
   if (strcasecmp(host, "broadcast") == 0)
      return InvalidSocket;

   return NetSocket(journaled([&host, port]() {
      const NetSocket socket = openStreamSocket();
      if (socket == InvalidSocket)
         return U32(InvalidSocket);
      setBlocking(socket, false);

      in_addr numeric;
      if (inet_aton(host, &numeric))
      {
         U8 address[4];
         std::memcpy(address, &numeric.s_addr, 4);
         return startConnect(socket, address, port) ? U32(socket) : U32(InvalidSocket);
      }
      const U32 lookupId = HostLookup::start(host);
      if (lookupId == 0)
      {
         closeSocket(socket);
         return U32(InvalidSocket);
      }
      gPendingConnects.push_back(PendingConnect{lookupId, socket, port});
      return U32(socket);
   }));
}

void closeConnectTo(NetSocket socket)
{
   if (journalPlaying())
      return;
   closeSocket(socket);
}

Error sendtoSocket(NetSocket socket, const U8* data, S32 length)
{
   return Error(journaled([=]() { return U32(Net::send(socket, data, length)); }));
}

NetSocket openSocket()
{
   return openStreamSocket();
}

Error closeSocket(NetSocket socket)
{
   if (socket == InvalidSocket || !unregisterOpen(socket))
      return NotASocket;
   cancelPendingConnect(socket);
   unwatch(socket);
   SendQueue::forget(socket);
   if (::close(socket) != 0)
      return errorFromErrno(errno);
   return NoError;
}

Error listen(NetSocket socket, S32 backlog)
{
   if (::listen(socket, backlog) != 0)
      return errorFromErrno(errno);
   return NoError;
}

NetSocket accept(NetSocket listenSocket, NetAddress* remoteAddress)
{
   sockaddr_in from;
   socklen_t fromLength = sizeof(from);
   const NetSocket socket = ::accept4(listenSocket, reinterpret_cast<sockaddr*>(&from), &fromLength, SOCK_CLOEXEC);
   if (socket == InvalidSocket)
      return InvalidSocket;
   registerOpen(socket);
   if (remoteAddress)
      netAddressFrom(from, remoteAddress);
   return socket;
}

Error send(NetSocket socket, const U8* data, S32 length)
{
   return SendQueue::send(socket, data, length);
}

Error recv(NetSocket socket, U8* buffer, S32 bufferSize, S32* bytesRead)
{
   if (bufferSize < 0)
   {
      *bytesRead = -1;
      return UnknownError;
   }
   const ssize_t received = ::recv(socket, buffer, size_t(bufferSize), 0);
   *bytesRead = S32(received);
   if (received < 0)
      return errorFromErrno(errno);
   return NoError;
}

Error setBlocking(NetSocket socket, bool blocking)
{
   const int flags = fcntl(socket, F_GETFL, 0);
   if (flags < 0)
      return errorFromErrno(errno);
   const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
   if (fcntl(socket, F_SETFL, wanted) != 0)
      return errorFromErrno(errno);
   return NoError;
}

Error setBufferSize(NetSocket socket, S32 bufferSize)
{
   if (setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize)) != 0 ||
       setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof(bufferSize)) != 0)
      return errorFromErrno(errno);
   return NoError;
}

Error setReuseAddress(NetSocket socket)
{
   const int on = 1;
   if (setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
      return errorFromErrno(errno);
   return NoError;
}
}
