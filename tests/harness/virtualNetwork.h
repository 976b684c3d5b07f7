#pragma once
// A network for tests on virtual time, under Net::sendto. Both peers live in this
// process and share its one NetInterface: peer A is 127.0.0.2 and peer B 127.0.0.3, and
// a datagram sent to one of them arrives as a packet event from the other (sent
// anywhere else, it is recorded and may be answered by `elsewhere`). The address lookup of the interface tells the two
// ends apart. Datagrams pass an impairment filter and are delivered when they are due.
#include "harness/impairmentFilter.h"
#include "platform/platformNet.h"

#include <functional>
#include <vector>

class NetInterface;

namespace morvel::test
{
class VirtualNetwork
{
public:
   struct Datagram
   {
      NetAddress from;
      NetAddress to;
      std::vector<U8> bytes;
      U32 sentAt;

      /// The first byte: a handshake or information type, or odd for a connection packet.
      U8 type() const { return bytes.empty() ? 0 : bytes[0]; }
   };

   static constexpr U16 Port = 28000;
   static NetAddress peerA();
   static NetAddress peerB();
   /// The address text of a peer, for NetConnection::connect.
   static const char* peerBText() { return "IP:127.0.0.3:28000"; }

   /// Takes over Net::sendto while it lives (or until a newer network takes it).
   explicit VirtualNetwork(const Impairment& impairment = {}, U32 seed = 1);
   ~VirtualNetwork();
   VirtualNetwork(const VirtualNetwork&) = delete;
   VirtualNetwork& operator=(const VirtualNetwork&) = delete;

   /// Hands a datagram to the interface at once, as from `from`.
   void inject(const NetAddress& from, const std::vector<U8>& bytes);
   /// One frame: advances the virtual time, delivers what is due, then the interface's
   /// sends and time-outs, as the application's frame does.
   void runFrame(U32 ms = 16);
   /// Runs frames until `done` answers true (checked after each frame) or the time is up;
   /// true when it answered.
   bool runUntil(const std::function<bool()>& done, U32 maxMs);

   /// Every datagram sent, in order, whatever became of it.
   std::vector<Datagram> sent;
   /// Decides over each datagram sent: false drops it (before the impairment filter).
   std::function<bool(Datagram&)> pass;
   /// Answers datagrams sent to addresses other than the two peers (a fake master server,
   /// a broadcast, say): its replies arrive in the next delivery, each from its `from`.
   std::function<std::vector<Datagram>(const Datagram&)> elsewhere;

   /// The types of the handshake datagrams sent (connection packets left out).
   std::vector<U8> handshakeTypes() const;

private:
   static Net::Error send(const NetAddress* address, const U8* data, S32 length);
   void deliverDue();

   struct InFlight
   {
      U32 dueAt;
      U32 order;
      Datagram datagram;
   };
   ImpairmentFilter mFilter;
   std::vector<InFlight> mInFlight;
   U32 mOrder = 0;
   static VirtualNetwork* sCurrent;
};
} // namespace morvel::test
