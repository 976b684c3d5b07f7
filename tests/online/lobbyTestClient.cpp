// A small command-line client built from the online client library alone: it logs on to
// a lobby and prints what the client reports (its log lines, user messages, connect
// results) until its standard input ends.
//
//   lobbyTestClient HOST PORT TOKEN
#include "online/client/asyncClient.h"

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

int main(int argc, char** argv)
{
   if (argc != 4)
   {
      std::fprintf(stderr, "usage: lobbyTestClient HOST PORT TOKEN\n");
      return 2;
   }
   std::setvbuf(stdout, nullptr, _IOLBF, 0);
   const std::unique_ptr<AsyncClient> client = AsyncClient::create("pool", 1, 0);
   client->SetOnLog(AsyncClient::TextDelegate([](const std::string& text) { std::printf("log: %s\n", text.c_str()); }));
   client->SetOnUserMessage(AsyncClient::UserMessageDelegate([](const UserMessage& message) {
      std::string line = message.command;
      for (size_t i = 0; i < message.params.size(); ++i)
         line += (i == 0 ? ":" : ",") + message.params[i];
      std::printf("user: %s\n", line.c_str());
   }));
   client->SetOnLobbyConnect(AsyncClient::ConnectDelegate(
      [](bool success) { std::printf("lobby connect: %s\n", success ? "true" : "false"); }));

   client->BeginLobbyConnect(argv[1], std::atoi(argv[2]), argv[3]);
   for (;;)
   {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      if (::poll(&input, 1, 5) > 0)
      {
         char bytes[256];
         if (::read(STDIN_FILENO, bytes, sizeof(bytes)) <= 0)
            return 0;
      }
      client->Poll();
   }
}
