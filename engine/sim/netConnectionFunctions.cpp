// Script methods of NetConnection.
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

ConsoleMethod(NetConnection, getAddress, const char*, 2, 2, "Returns the address we're connected to.")
{
   if (object->isLocalConnection())
      return "local";
   char* buffer = Con::getReturnBuffer(Net::AddressStringSize);
   Net::addressToString(&object->getRemoteAddress(), buffer);
   return buffer;
}

ConsoleMethod(NetConnection, setSimulatedNetParams, void, 4, 4, "(float packetLoss, int delay)")
{
   object->setSimulatedNetParams(F32(Platform::atof(argv[2])), Platform::atoi(argv[3]));
}

ConsoleMethod(NetConnection, getPing, S32, 2, 2, "conn.getPing()")
{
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
