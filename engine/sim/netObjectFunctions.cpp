// NetObject's script methods.
#include "sim/netObject.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "sim/netConnection.h"

// The counts 2, 2 cover the method name and the object, so script passes no argument of its own;
// where there is one, it is argv[2].
ConsoleMethod(NetObject, setScopeAlways, void, 2, 2, "Always scope this object on all connections.")
{
   object->setScopeAlways();
}

namespace
{
/// The connection a script method's argument names, or null after the method's error.
NetConnection* connectionArgument(const char* method, const char* name)
{
   // The cast gives null both for a name that finds nothing and for an object that is not a
   // connection, so one error covers both cases.
   NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObject(name));
   if (!connection)
      Con::errorf("NetObject::%s: Couldn't find connection %s", method, name);
   return connection;
}
} // namespace

ConsoleMethod(NetObject, scopeToClient, void, 3, 3,
              "(NetConnection %client)Cause the NetObject to be forced as scoped on the specified NetConnection.")
{
   // A null connection has already been reported by the helper, so the call then changes nothing.
   if (NetConnection* connection = connectionArgument("scopeToClient", argv[2]))
      object->scopeToClient(connection);
}

ConsoleMethod(NetObject, clearScopeToClient, void, 3, 3, "clearScopeToClient(%client)Undo the effects of a scopeToClient() call.")
{
   if (NetConnection* connection = connectionArgument("clearScopeToClient", argv[2]))
      object->clearScopeToClient(connection);
}

// Returns -1 as long as the object has no ghost index, since that is the field's starting value.
ConsoleMethod(NetObject, getGhostID, S32, 2, 2, "")
{
   return object->getNetIndex();
}
