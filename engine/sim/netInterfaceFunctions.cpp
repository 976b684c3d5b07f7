// The net interface's script functions.
#include "sim/netInterface.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

ConsoleFunctionGroupBegin(NetInterface, "Global control functions for the netInterfaces.");

// Turning this off stops new challenges and requests from being answered; established connections
// stay. argv[0] is the function name, hence two arguments.
ConsoleFunction(allowConnections, void, 2, 2, "allowConnections(bool);")
{
   if (gNetInterface)
      gNetInterface->setAllowConnections(Platform::strToBool(argv[1]));
}

ConsoleFunctionGroupEnd(NetInterface);
