#pragma once
// A non-blocking TCP listener on 127.0.0.1 at a port the system chooses, for benchmarks
// that play the server's end themselves.
#include <arpa/inet.h>
#include <sys/socket.h>

/// The listening socket (-1 when it cannot listen); `port` gets its port.
inline int listenOnLoopback(int& port)
{
   const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t length = sizeof(address);
   if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
       ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return -1;
   port = ntohs(address.sin_port);
   return listener;
}
