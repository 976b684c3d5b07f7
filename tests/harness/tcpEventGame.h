#pragma once
// An application object for tests of the script TCP objects: the stream-socket events go
// to the objects that own their sockets, as in the program.
#include "game/net/tcpObject.h"
#include "platform/gameInterface.h"

namespace morvel::test
{
class TCPEventGame : public GameInterface
{
public:
   void processConnectedAcceptEvent(ConnectedAcceptEvent* event) override
   {
      TCPObject::processConnectedAcceptEvent(event);
   }
   void processConnectedReceiveEvent(ConnectedReceiveEvent* event) override
   {
      TCPObject::processConnectedReceiveEvent(event);
   }
   void processConnectedNotifyEvent(ConnectedNotifyEvent* event) override
   {
      TCPObject::processConnectedNotifyEvent(event);
   }
};
} // namespace morvel::test
