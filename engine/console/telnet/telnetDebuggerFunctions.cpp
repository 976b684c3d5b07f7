// The remote debugger's script function.
#include "console/telnet/telnetDebugger.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

// The script passes the port and password as argv[1] and argv[2], since argv[0] is the function
// name. Without the optional last argument argc is 3 and waitForClient is false.
ConsoleFunction(dbgSetParameters, void, 3, 4,
                "(int port, string password, bool waitForClient)Open a debug server port on the specified port, "
                "requiring the specified password, and optionally waiting for the debug client to connect.")
{
   if (TelDebugger)
      TelDebugger->setParameters(Platform::atoi(argv[1]), argv[2], argc == 4 && Platform::strToBool(argv[3]));
}
