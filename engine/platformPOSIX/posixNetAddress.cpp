// Text forms of network addresses: "ip:host:port", "broadcast:port" and the IPX forms.
#include "platform/platformNet.h"
#include "platformPOSIX/posixHostLookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
constexpr size_t MaxAddressLength = Net::AddressStringSize - 1;

// Reading stops at the first character that is not a digit, and text with no digits gives port 0.
U16 parsePort(const char* text)
{
   return U16(std::strtol(text, nullptr, 10));
}

// Takes the text after "ipx:". The record is cleared and given the default port first, so text
// that fails to parse still overwrites it.
bool parseIPXAddress(const char* text, NetAddress* address)
{
   std::memset(address, 0, sizeof(*address));
   address->type = NetAddress::IPXAddress;
   address->port = Net::DefaultPort;

   // Only the first nine characters are compared, so text[9] is the terminator or whatever follows
   // the word. The network number stays zero.
   if (strncasecmp(text, "broadcast", 9) == 0)
   {
      std::memset(address->nodeNum, 0xFF, sizeof(address->nodeNum));
      if (text[9] == ':')
         address->port = parsePort(text + 10);
      return true;
   }

   unsigned bytes[10];
   int port = 0;
   // Each %2x takes up to two hex digits: "00000001:0123456789AB:5" gives network bytes 0, 0, 0,
   // 1, node bytes 01 to AB and port 5. The count is 11 with a port and 10 without one, which
   // keeps the default.
   const int count = std::sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x:%d", &bytes[0], &bytes[1], &bytes[2],
                                 &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7], &bytes[8], &bytes[9], &port);
   if (count != 10 && count != 11)
      return false;
   for (int i = 0; i < 4; i++)
      address->netNum[i] = U8(bytes[i]);
   for (int i = 0; i < 6; i++)
      address->nodeNum[i] = U8(bytes[i + 4]);
   if (count == 11)
      address->port = U16(port);
   return true;
}

bool parseAddress(const char* addressString, NetAddress* address, bool lookUpNames)
{
   // The scan stops one past the limit, so overlong text is refused without being read to its end.
   if (addressString == nullptr || strnlen(addressString, MaxAddressLength + 1) > MaxAddressLength)
      return false;
   if (strncasecmp(addressString, "ipx:", 4) == 0)
      return parseIPXAddress(addressString + 4, address);
   if (strncasecmp(addressString, "ip:", 3) == 0)
      addressString += 3;

   char host[Net::AddressStringSize];
   std::strcpy(host, addressString);   // length checked above
   U16 port = Net::DefaultPort;
   if (char* colon = std::strchr(host, ':'))
   {
      *colon = '\0';
      port = parsePort(colon + 1);
   }

   // Built aside and copied out last, so a host that fails to parse or resolve leaves the caller's
   // address untouched.
   NetAddress result;
   std::memset(&result, 0, sizeof(result));
   result.type = NetAddress::IPAddress;
   result.port = port;
   if (strcasecmp(host, "broadcast") == 0)
      std::memset(result.netNum, 0xFF, sizeof(result.netNum));
   else
   {
      in_addr numeric;
      if (inet_aton(host, &numeric))
         std::memcpy(result.netNum, &numeric.s_addr, 4);
      else if (!lookUpNames || !HostLookup::resolve(host, result.netNum))
         return false;
   }
   *address = result;
   return true;
}
}

namespace Net
{
// Can block on a host lookup when the host is neither numeric nor "broadcast".
bool stringToAddress(const char* addressString, NetAddress* address)
{
   return parseAddress(addressString, address, true);
}

// Never blocks: a host name gives false instead of a lookup.
bool stringToNumericAddress(const char* addressString, NetAddress* address)
{
   return parseAddress(addressString, address, false);
}

// The prefixes are upper case, but parsing ignores case, so the text can be passed back to
// stringToAddress.
void addressToString(const NetAddress* address, char addressString[AddressStringSize])
{
   const U8* net = address->netNum;
   if (address->type == NetAddress::IPAddress)
   {
      if (net[0] == 255 && net[1] == 255 && net[2] == 255 && net[3] == 255)
         std::snprintf(addressString, AddressStringSize, "IP:Broadcast:%d", address->port);
      else
         std::snprintf(addressString, AddressStringSize, "IP:%d.%d.%d.%d:%d", net[0], net[1], net[2], net[3],
                       address->port);
   }
   else
   {
      const U8* node = address->nodeNum;
      std::snprintf(addressString, AddressStringSize, "IPX:%.2X%.2X%.2X%.2X:%.2X%.2X%.2X%.2X%.2X%.2X:%d", net[0],
                    net[1], net[2], net[3], node[0], node[1], node[2], node[3], node[4], node[5], address->port);
   }
}

bool compareAddresses(const NetAddress* a, const NetAddress* b)
{
   if (a->type != b->type || a->port != b->port || std::memcmp(a->netNum, b->netNum, sizeof(a->netNum)) != 0)
      return false;
   // Node numbers count for IPX only; two IP addresses are equal even when theirs differ.
   return a->type != NetAddress::IPXAddress || std::memcmp(a->nodeNum, b->nodeNum, sizeof(a->nodeNum)) == 0;
}
}
