#pragma once
// A TCP client on 127.0.0.1 for tests of the network services, and a listening socket
// for tests of clients. Reads wait a bounded time;
// while waiting, a pump (the server's per-frame step, when the server runs on the same
// thread) is called between polls.
#include <functional>
#include <string>

namespace morvel::test
{
/// A port on 127.0.0.1 that nothing listens on right now.
int freeLoopbackPort();
/// A socket listening on 127.0.0.1 at a port the system picks, which `port` receives;
/// -1 when none could be made.
int openLoopbackListener(int* port, bool nonBlocking);

class LoopbackClient
{
public:
   using Pump = std::function<void()>;

   LoopbackClient() = default;
   ~LoopbackClient();
   LoopbackClient(const LoopbackClient&) = delete;
   LoopbackClient& operator=(const LoopbackClient&) = delete;

   /// Connects to 127.0.0.1:port; false when the connection is refused.
   bool connect(int port);
   void close();
   void send(const std::string& bytes);

   /// Reads until the received bytes contain `needle` (or the time runs out); returns
   /// what came up to the end of the needle (all of it when the needle never came).
   std::string readUntil(const std::string& needle, const Pump& pump = {}, int timeoutMs = 3000);
   /// Reads for a short while and returns everything received (and forgets it).
   std::string drain(const Pump& pump = {}, int timeoutMs = 100);
   /// True when the server closed the connection within the time.
   bool waitClosed(const Pump& pump = {}, int timeoutMs = 3000);

private:
   /// One poll of up to `waitMs`; false when the peer has closed.
   bool readSome(int waitMs);

   int mSocket = -1;
   bool mPeerClosed = false;
   std::string mReceived;
};
} // namespace morvel::test
