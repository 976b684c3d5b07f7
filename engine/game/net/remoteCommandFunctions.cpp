// Script functions of remote commands.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "game/net/remoteCommandEvent.h"
#include "sim/netConnection.h"

ConsoleFunctionGroupBegin(Net, "Functions for use with the network; tagged strings and remote commands.");

// The limit of 21 counts the function's own name: argc - 1 then leaves at most 20, which is
// MaxArguments.
ConsoleFunction(commandToServer, void, 2, 21, "(string func, ...)Send a command to the server.")
{
   if (NetConnection* server = NetConnection::getServerConnection())
      RemoteCommandEvent::sendRemoteCommand(server, argc - 1, argv + 1);
}

// One more than commandToServer, since the client comes first: 22 - 2 again leaves at most 20
// arguments, the command's name included.
ConsoleFunction(commandToClient, void, 3, 22, "(NetConnection client, string func, ...)")
{
   NetConnection* client = nullptr;
   if (Sim::findObject(argv[1], client))
      RemoteCommandEvent::sendRemoteCommand(client, argc - 2, argv + 2);
}

ConsoleFunctionGroupEnd(Net);
