// Script methods of NetConnection.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "sim/netConnection.h"
#include "sim/netObject.h"

ConsoleMethod(NetConnection, getAddress, const char*, 2, 2, "Returns the address we're connected to.")
{
   if (object->isLocalConnection())
      return "local";
   // The text goes into the console's return buffer because a local array would be gone once the
   // script reads the result.
   char* buffer = Con::getReturnBuffer(Net::AddressStringSize);
   Net::addressToString(&object->getRemoteAddress(), buffer);
   return buffer;
}

ConsoleMethod(NetConnection, setSimulatedNetParams, void, 4, 4, "(float packetLoss, int delay)")
{
   // Script arguments start at argv[2], after the method name and the object. While sending, a
   // packet is dropped when a random float falls below the loss, and the delay is added to the
   // simulation time at which a kept one leaves; 0 turns either off.
   object->setSimulatedNetParams(F32(Platform::atof(argv[2])), Platform::atoi(argv[3]));
}

ConsoleMethod(NetConnection, getPing, S32, 2, 2, "conn.getPing()")
{
   // The time is a running average in milliseconds that each delivered packet moves halfway to its
   // own round trip: 100 followed by a trip of 50 gives 75. The cast drops the fraction.
   return S32(object->getAcknowledgementTime());
}

ConsoleMethod(NetConnection, getPacketLoss, S32, 2, 2, "conn.getPacketLoss()")
{
   // Nothing measures the loss; it stays 0.
   return 0;
}

ConsoleMethod(NetConnection, checkMaxRate, void, 2, 2, "conn.checkMaxRate()")
{
   object->checkMaxRate();
}

ConsoleMethod(NetConnection, connectLocal, const char*, 2, 2,
              "Connects a connection to the server running in the same process.")
{
   return object->connectLocal();
}

ConsoleMethod(NetConnection, connect, void, 3, 3, "(string remoteAddress) Connects this NC object to the remote address.")
{
   object->connect(argv[2]);
}

ConsoleMethod(NetConnection, resolveGhostID, S32, 3, 3, "( S32 ghostID ) Convert a ghost id from this connection to a real id.")
{
   NetObject* ghost = object->resolveGhost(Platform::atoi(argv[2]));
   // An id without a ghost gives 0, so a script can test the result directly.
   return ghost ? S32(ghost->getId()) : 0;
}

ConsoleMethod(NetConnection, resolveObjectFromGhostIndex, S32, 3, 3,
              "( S32 ghostIdx) Convert a ghost index from this connection to a real id.")
{
   NetObject* ghosted = object->resolveObjectFromGhostIndex(Platform::atoi(argv[2]));
   return ghosted ? S32(ghosted->getId()) : 0;
}

ConsoleMethod(NetConnection, getGhostID, S32, 3, 3, "( S32 realID ) Convert a real id to the ghost id for this connection.")
{
   // The cast yields null both for an unknown id and for an object that is not a NetObject, so
   // both end in the error and -1, not the 0 of the resolve methods.
   NetObject* ghosted = dynamic_cast<NetObject*>(Sim::findObject(argv[2]));
   if (!ghosted)
   {
      Con::errorf("NetConnection::serverToGhostID - could not find specified object");
      return -1;
   }
   return object->getGhostIndex(ghosted);
}

ConsoleMethod(NetConnection, getGhostsActive, S32, 2, 2, "()Returns number of ghosts active.")
{
   return S32(object->getGhostsActive());
}
