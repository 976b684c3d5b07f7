#pragma once
// The application's network interface: the process-wide object that receives
// datagrams, sends the packets of every connection each frame and times connections
// out. Of its own it answers the information packets of server searches (game/net's
// server queries); the rest is the connection layer's NetInterface.
#include "sim/netInterface.h"

class DemoNetInterface : public NetInterface
{
public:
   /// Reads the flags and key and hands the packet to the search or the server's side;
   /// a server answers queries only while it allows connections.
   void handleInfoPacket(const NetAddress* address, U8 packetType, BitStream* stream) override;
};
