// The local lobby server: reads its settings, prints its services' addresses, then serves
// until its standard input (the fault script) ends.
#include "lobbyServer.h"
#include "serverOptions.h"
#include "serverSettings.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
   ServerOptions options;
   std::string error;
   if (!parseServerOptions(argc, argv, options, error))
   {
      std::fprintf(stderr, "lobbyServer: %s\n%s\n", error.c_str(), ServerUsage);
      return 2;
   }
   ServerSettings settings;
   if (!options.settingsPath.empty() && !readSettingsFile(options.settingsPath, settings, error))
   {
      std::fprintf(stderr, "lobbyServer: %s\n", error.c_str());
      return 1;
   }
   for (size_t i = 0; i < options.ports.size(); ++i)
      if (options.ports[i])
         settings.ports[i] = *options.ports[i];
   // A reader of the printed lines that goes away must not end the server.
   std::signal(SIGPIPE, SIG_IGN);

   LobbyServer server(settings);
   if (!server.open(error))
   {
      std::fprintf(stderr, "lobbyServer: %s\n", error.c_str());
      return 1;
   }
   server.reportPorts();
   server.run(STDIN_FILENO);
   return 0;
}
