/*
 * Fills a socket address from a host and port, asking the resolver just when the host does not
 * parse as a dotted address.
 */
#include "online/client/ipv4Address.h"

#include <arpa/inet.h>
#include <netdb.h>

bool resolveIPv4(const std::string& host, int32_t port, sockaddr_in& address)
{
   // Checked before the narrowing cast, where 65537 would turn into port 1.
   if (port < 1 || port > 65535)
      return false;
   address = sockaddr_in{};
   address.sin_family = AF_INET;
   address.sin_port = htons(uint16_t(port));
   if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
   {
      addrinfo hints{};
      hints.ai_family = AF_INET;
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* found = nullptr;
      if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
         return false;
      address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
      freeaddrinfo(found);
   }
   return address.sin_addr.s_addr != 0;
}
