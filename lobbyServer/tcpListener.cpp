/*
 * Makes a listening IPv4 socket that does not block and is not inherited across exec; the caller
 * owns and closes it.
 */
#include "tcpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int openTcpListener(uint32_t host, uint16_t port, uint16_t* boundPort)
{
   const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
   if (listener < 0)
      return -1;
   // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
   const int reuse = 1;
   ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_port = htons(port);
   address.sin_addr.s_addr = host;
   socklen_t length = sizeof(address);
   // getsockname overwrites the address with the bound one, which reveals the system's choice for
   // port 0.
   if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
       ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
   {
      ::close(listener);
      return -1;
   }
   *boundPort = ntohs(address.sin_port);
   return listener;
}
