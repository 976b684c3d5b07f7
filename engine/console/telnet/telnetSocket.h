#pragma once
// Socket helpers shared by the telnet console and the telnet debugger.
#include "platform/platformNet.h"

namespace TelnetSocket
{
/// A non-blocking stream socket listening on the port (backlog 4), or InvalidSocket
/// when the port is 0 or -1 or the socket cannot be opened, bound or set listening.
NetSocket openListener(S32 port);
/// Closes the socket when open and sets it to InvalidSocket.
void close(NetSocket& socket);
/// Sends the text without its terminator; failures are ignored, as the peer's loss
/// shows up on the next receive.
void sendText(NetSocket socket, const char* text);
/// Accepts one waiting connection, made non-blocking; InvalidSocket when none waits.
NetSocket acceptClient(NetSocket listener, NetAddress* from);
/// Prints "<label> connection from a.b.c.d".
void printConnection(const char* label, const NetAddress& from);
}
