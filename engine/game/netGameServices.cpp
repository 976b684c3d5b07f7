/*
 * Fills the networking entries of the shared hook table with functions of the string table, the
 * TCP objects and the server query.
 */
#include "game/netGameServices.h"

#include "game/gameServices.h"
#include "game/net/serverQuery.h"
#include "game/net/tcpObject.h"
#include "sim/netStringTable.h"

void GameServices::installNetworking()
{
   // The reference makes the assignments change the shared table itself; entries not assigned here
   // keep their values.
   Hooks& services = hooks();
   services.createNetStringTable = NetStringTable::create;
   services.destroyNetStringTable = NetStringTable::destroy;
   services.connectedAccept = TCPObject::processConnectedAcceptEvent;
   services.connectedReceive = TCPObject::processConnectedReceiveEvent;
   services.connectedNotify = TCPObject::processConnectedNotifyEvent;
   services.registerMasterServerAddress = ServerQuery::registerMasterServerAddress;
}
