#pragma once
// Network addresses and the socket layer: one datagram socket for game packets,
// stream sockets for script TCP objects and the telnet services, and the text forms
// of addresses. Socket notifications reach the application object as platform events.
#include "platform/types.h"

/// A network address as it travels in events and journals (16 bytes).
struct NetAddress
{
   enum Type : U32
   {
      IPXAddress = 0,
      IPAddress = 1,
   };

   U32 type;       ///< IPXAddress or IPAddress.
   U8 netNum[4];   ///< The four IP address bytes in dotted order (IPX: network number).
   U8 nodeNum[6];  ///< IPX node; zero for IP.
   U16 port;       ///< Host byte order.
};
static_assert(sizeof(NetAddress) == 16, "NetAddress is journaled and sent raw");

/// A socket handle as the engine sees it; also the tag of connected events.
typedef S32 NetSocket;
static constexpr NetSocket InvalidSocket = -1;

namespace Net
{
enum Error
{
   NoError = 0,
   WouldBlock = 3,   ///< The operation cannot complete now.
   NotASocket = 4,
   UnknownError = 5,
};

static constexpr U32 DefaultPort = 28000;
static constexpr U32 MaxPacketDataSize = 1500;   ///< Largest datagram or stream chunk delivered in one event.
static constexpr U32 AddressStringSize = 256;    ///< Buffer size of address texts.

bool init();
void shutdown();

// Datagrams.
bool openPort(U32 port);
Error bind(NetSocket socket, U32 port);
/// Once per main-loop pass: delivers finished host lookups, stream-socket notifications
/// and received datagrams as events to the application object.
void process();
Error sendto(const NetAddress* address, const U8* data, S32 length);
/// Where sendto hands datagrams instead of the socket (null: the socket). Tests put a
/// network of their own here.
typedef Error (*DatagramSender)(const NetAddress* address, const U8* data, S32 length);
void setDatagramSender(DatagramSender sender);

// Stream sockets with notifications and journaled results. A stream send never loses
// bytes: what the socket cannot take at once is kept and sent, in order, by later
// sends and by process().
NetSocket openListenPort(U32 port);
NetSocket openConnectTo(const char* addressString);
void closeConnectTo(NetSocket socket);
Error sendtoSocket(NetSocket socket, const U8* data, S32 length);

// Plain wrappers: no journal, no notifications (the telnet services poll themselves).
NetSocket openSocket();
Error closeSocket(NetSocket socket);
Error listen(NetSocket socket, S32 backlog);
NetSocket accept(NetSocket listenSocket, NetAddress* remoteAddress);
Error send(NetSocket socket, const U8* data, S32 length);
Error recv(NetSocket socket, U8* buffer, S32 bufferSize, S32* bytesRead);
Error setBlocking(NetSocket socket, bool blocking);
Error setBufferSize(NetSocket socket, S32 bufferSize);
/// Lets a listening socket take its port again at once after a restart.
Error setReuseAddress(NetSocket socket);

// Addresses.
bool stringToAddress(const char* addressString, NetAddress* address);
/// stringToAddress for numeric forms only: a host name is refused instead of looked up.
bool stringToNumericAddress(const char* addressString, NetAddress* address);
void addressToString(const NetAddress* address, char addressString[AddressStringSize]);
bool compareAddresses(const NetAddress* a, const NetAddress* b);
}
