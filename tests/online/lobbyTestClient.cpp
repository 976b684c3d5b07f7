// A small command-line client built from the online client library alone: it logs on to
// a lobby with the token in the environment variable LOBBY_TOKEN (never on the command
// line, where other users could read it), prints every notification of the client, one
// line each, and takes commands on its standard input until it ends:
//
//   lobbyTestClient HOST PORT
//
//   tables               the table list, a line "table: ID NAME0 NAME1" per table
//   join TABLE SEAT      ask for a seat (-3 any free one, table 0 a new table; -2 watch)
//   chat TEXT            a line in the lobby chat
//   gamechat TEXT        a line in the game chat
//   draw 1|0             offer or decline a draw
//   resign
#include "client/clientEvents.h"

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace
{
void printLine(const std::string& line)
{
   std::printf("%s\n", line.c_str());
}

void printTables(AsyncClient& client)
{
   for (int i = 0; i < client.GetTableCount(); ++i)
      printLine("table: " + std::to_string(client.GetTableId(i)) + " " + client.GetTableName0(i) + " " +
                client.GetTableName1(i));
}

/// Runs one command line; false when it cannot be read.
bool runCommand(AsyncClient& client, const std::string& line)
{
   std::istringstream words(line);
   std::string verb;
   words >> verb;
   std::string rest;
   std::getline(words >> std::ws, rest);
   if (verb == "tables")
      printTables(client);
   else if (verb == "join")
   {
      int table = 0, seat = 0;
      if (!(std::istringstream(rest) >> table >> seat))
         return false;
      client.JoinTable(table, seat);
   }
   else if (verb == "chat")
      client.SendLobbyChat(rest);
   else if (verb == "gamechat")
      client.SendGameChat(rest);
   else if (verb == "draw" && (rest == "1" || rest == "0"))
      client.SendDraw(rest == "1");
   else if (verb == "resign")
      client.Resign();
   else
      return verb.empty();
   return true;
}
}

int main(int argc, char** argv)
{
   const char* token = std::getenv("LOBBY_TOKEN");
   if (argc != 3 || !token)
   {
      std::fprintf(stderr, "usage: LOBBY_TOKEN=... lobbyTestClient HOST PORT\n");
      return 2;
   }
   std::setvbuf(stdout, nullptr, _IOLBF, 0);
   const std::unique_ptr<AsyncClient> client = AsyncClient::create("pool", 1, 0);
   morvel::test::describeClientEvents(*client, printLine);
   client->SetOnServerQuit(AsyncClient::ServerQuitDelegate([](int connection) {
      printLine("server quit: " + std::to_string(connection));
      return true;
   }));

   client->BeginLobbyConnect(argv[1], std::atoi(argv[2]), token);
   std::string input;
   for (;;)
   {
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      if (::poll(&ready, 1, 5) > 0)
      {
         char bytes[256];
         const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof(bytes));
         if (count <= 0)
            return 0;
         input.append(bytes, size_t(count));
         for (size_t newline; (newline = input.find('\n')) != std::string::npos; input.erase(0, newline + 1))
            if (!runCommand(*client, input.substr(0, newline)))
               std::fprintf(stderr, "lobbyTestClient: cannot read the command %s\n", input.substr(0, newline).c_str());
      }
      client->Poll();
   }
}
