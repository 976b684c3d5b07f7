// A TCP client on 127.0.0.1 for tests of the telnet services.
#include "harness/loopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace morvel::test
{
namespace
{
sockaddr_in loopback(int port)
{
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_port = htons(static_cast<uint16_t>(port));
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   return address;
}

// Uses the steady clock, so deadlines do not move when the system time is changed.
long long nowMs()
{
   using namespace std::chrono;
   return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}

// Binds a probe socket to port 0, which lets the system choose a free port, and reads the number
// back. Closing the probe frees the port again, so it is not reserved for the caller. Gives -1
// when binding or the lookup fails.
int freeLoopbackPort()
{
   const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
   sockaddr_in address = loopback(0);
   socklen_t length = sizeof(address);
   int port = -1;
   if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
   ::close(probe);
   return port;
}

int openLoopbackListener(int* port, bool nonBlocking)
{
   const int listener = ::socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
   sockaddr_in address = loopback(0);
   socklen_t length = sizeof(address);
   // Evaluated left to right: each step needs the one before it, and the first failure skips the
   // rest.
   if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
       ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
   {
      if (listener >= 0)
         ::close(listener);
      return -1;
   }
   *port = ntohs(address.sin_port);
   return listener;
}

LoopbackClient::~LoopbackClient()
{
   close();
}

bool LoopbackClient::connect(int port)
{
   close();
   mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
   const sockaddr_in address = loopback(port);
   if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
   {
      close();
      return false;
   }
   // Reset for the new connection, so that it does not start with the last one's unread bytes or
   // closed state.
   mPeerClosed = false;
   mReceived.clear();
   return true;
}

void LoopbackClient::close()
{
   if (mSocket >= 0)
      ::close(mSocket);
   // Makes a second close do nothing, which connect and the destructor rely on. Bytes already
   // received stay readable.
   mSocket = -1;
}

void LoopbackClient::send(const std::string& bytes)
{
   size_t sent = 0;
   while (mSocket >= 0 && sent < bytes.size())
   {
      // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
      // show up as an error return instead of a SIGPIPE that would end the test program.
      const ssize_t n = ::send(mSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
         return;
      sent += size_t(n);
   }
}

bool LoopbackClient::readSome(int waitMs)
{
   if (mSocket < 0 || mPeerClosed)
      return false;
   pollfd entry{mSocket, POLLIN, 0};
   // Nothing arriving in time is not a close, so the caller may go on waiting.
   if (::poll(&entry, 1, waitMs) <= 0)
      return true;
   char buffer[4096];
   const ssize_t n = ::recv(mSocket, buffer, sizeof(buffer), 0);
   // Zero means the peer closed in an orderly way; an error such as a reset counts as closed too.
   if (n <= 0)
   {
      mPeerClosed = true;
      return false;
   }
   mReceived.append(buffer, size_t(n));
   return true;
}

std::string LoopbackClient::readUntil(const std::string& needle, const Pump& pump, int timeoutMs)
{
   const long long end = nowMs() + timeoutMs;
   size_t found;
   // The search runs before the clock is checked, so a needle completed by the last read is still
   // found after the deadline.
   while ((found = mReceived.find(needle)) == std::string::npos && nowMs() < end)
   {
      if (pump)
         pump();
      // With a pump the poll is kept to 1 ms so the server's step runs often. Without one, a
      // closed peer ends the wait early, as nothing more can come.
      if (!readSome(pump ? 1 : 10) && !pump)
         break;
   }
   std::string result;
   if (found != std::string::npos)
   {
      // What follows the needle stays for the next read: with "ab\ncd" received and "\n" sought,
      // this returns "ab\n" and keeps "cd".
      result = mReceived.substr(0, found + needle.size());
      mReceived.erase(0, found + needle.size());
   }
   else
      result.swap(mReceived);
   return result;
}

std::string LoopbackClient::drain(const Pump& pump, int timeoutMs)
{
   // At least one pass, however late this thread gets to run.
   const long long end = nowMs() + timeoutMs;
   do
   {
      if (pump)
         pump();
      readSome(1);
   } while (nowMs() < end);
   std::string result;
   result.swap(mReceived);
   return result;
}

bool LoopbackClient::waitClosed(const Pump& pump, int timeoutMs)
{
   const long long end = nowMs() + timeoutMs;
   while (!mPeerClosed && nowMs() < end)
   {
      if (pump)
         pump();
      // Reading is how a close gets noticed. Bytes that come ahead of it are kept for a later
      // readUntil or drain.
      readSome(1);
   }
   return mPeerClosed;
}
} // namespace morvel::test
