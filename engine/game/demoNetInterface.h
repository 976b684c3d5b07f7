#pragma once
// The application's network interface: the process-wide object that receives
// datagrams, sends the packets of every connection each frame and times connections
// out. Until the connection layer exists there are no connections, so it receives
// nothing and sends nothing; the connection layer fills these operations in.
#include "platform/event.h"

class DemoNetInterface
{
public:
   /// Becomes the process-wide network interface.
   DemoNetInterface();
   virtual ~DemoNetInterface();
   DemoNetInterface(const DemoNetInterface&) = delete;
   DemoNetInterface& operator=(const DemoNetInterface&) = delete;

   virtual void processPacketReceiveEvent(PacketReceiveEvent*) {}
   virtual void processPacketSends() {}
   virtual void checkTimeouts() {}
};

/// The process-wide network interface (null while none exists).
extern DemoNetInterface* gNetInterface;
