// The remote console's script function.
#include "console/telnet/telnetConsole.h"

#include "console/consoleObject.h"
#include "platform/platform.h"

// Lets scripts set up the remote console: converts the string arguments and hands them to
// TelConsole->setParameters, doing nothing before create or after destroy.
ConsoleFunction(telnetSetParameters, void, 4, 5,
                "(int port, string consolePass, string listenPass)Initialize and open the telnet console.\n\n"
                "@param port        Port to listen on for console connections (0 will shut down listening).\n"
                "@param consolePass Password for read/write access to console.\n"
                "@param listenPass  Password for read access to console."
                "@param remoteEcho  [optional] Enable echoing back to the client, off by default.")
{
   // argc includes argv[0], so 5 means the echo argument was given.
   if (TelConsole)
      TelConsole->setParameters(Platform::atoi(argv[1]), argv[2], argv[3],
                                argc == 5 && Platform::strToBool(argv[4]));
}
