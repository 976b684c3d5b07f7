#pragma once
// Loopback datagram sockets of the tests' helper programs (the UDP relay, the fake master
// server).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace morvel::test
{
inline sockaddr_in loopbackAddress(int port)
{
   sockaddr_in address = {};
   address.sin_family = AF_INET;
   address.sin_port = htons(uint16_t(port));
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   return address;
}

/// A datagram socket bound to 127.0.0.1:port; the program ends, saying why, when the port
/// cannot be had.
inline int openLoopbackPort(int port, const char* program)
{
   const int sock = socket(AF_INET, SOCK_DGRAM, 0);
   const sockaddr_in address = loopbackAddress(port);
   if (sock < 0 || bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
   {
      std::fprintf(stderr, "%s: cannot bind port %d\n", program, port);
      std::exit(1);
   }
   return sock;
}
} // namespace morvel::test
