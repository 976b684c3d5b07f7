#pragma once
// An online client in the session state the test sets, with the table list the test
// gives; it records what it is asked to do. Its notifications go through the client's
// own dispatch.
#include "online/client/asyncClient.h"
#include "online/ruxBase64.h"
#include "online/ruxNetManager.h"

#include <memory>
#include <string>
#include <vector>

class StandInClient : public AsyncClient
{
public:
   struct Table
   {
      S32 id;
      std::string name0;
      std::string name1;
      S32 number = 0;
      S32 spectators = 0;
      S32 rank0 = 0;
      S32 rank1 = 0;
   };

   StandInClient() : AsyncClient("pool", 1400, 0, GameStats::monotonicNanoseconds) {}

   int GetLobbyState() override { return lobbyState; }
   int GetGameState() override { return gameState; }
   void BeginLobbyConnect(const std::string& host, int32_t port, const std::string&) override
   {
      requests.push_back("BeginLobbyConnect(" + host + "," + std::to_string(port) + ")");
   }
   void JoinTable(int32_t tableId, int32_t seat) override
   {
      requests.push_back("JoinTable(" + std::to_string(tableId) + "," + std::to_string(seat) + ")");
   }
   void Resign() override
   {
      requests.push_back("Resign");
      ++resigns;
   }
   void SendLobbyChat(const std::string& text) override { requests.push_back("SendLobbyChat(" + text + ")"); }
   void SendDraw(bool offer) override { requests.push_back(std::string("SendDraw(") + (offer ? "1" : "0") + ")"); }
   void SendUserMessage(const UserMessage& message, bool) override { sent.push_back(message); }
   void SetOnGameOver(const GameOverDelegate& delegate) override { gameOver = delegate; }

   int GetTableCount() override { return int(tables.size()); }
   int GetTableId(int index) override { return tables.at(index).id; }
   int GetTableNumber(int index) override { return tables.at(index).number; }
   int GetTableSpectators(int index) override { return tables.at(index).spectators; }
   int GetTableRank0(int index) override { return tables.at(index).rank0; }
   int GetTableRank1(int index) override { return tables.at(index).rank1; }
   std::string GetTableName0(int index) override { return tables.at(index).name0; }
   std::string GetTableName1(int index) override { return tables.at(index).name1; }

   /// The game server's welcome, after which the game's notifications are heard.
   void enterGame() { receiveGame("$gath:gameServerVersion,1"); }
   /// A system message arriving on the game connection.
   void receiveGame(const std::string& text) { ProcessSystemPacketGame(AsyncPacket::Parse(GameConnectionNumber, text)); }

   int lobbyState = LobbyStateInLobby;
   int gameState = GameStateInitial;
   std::vector<Table> tables;
   std::vector<std::string> requests;
   std::vector<UserMessage> sent;
   GameOverDelegate gameOver;
   /// Resignations of every stand-in, which the manager may have destroyed since.
   static inline int resigns = 0;
};

/// Makes the program's one online manager over a stand-in client, in the lobby;
/// RuxNet::destroyManager ends it.
template<class Client = StandInClient>
Client& makeStandInManager()
{
   auto owned = std::make_unique<Client>();
   Client& client = *owned;
   gRuxNetManager = new RuxNetManager(std::move(owned));
   return client;
}

/// The body of a sent packet, read back.
template<class Body>
Body sentBody(const UserMessage& message, Body (*read)(BitStream&))
{
   U8 buffer[RuxNet::MaxBodyBytes];
   const U32 length = base64Decode(message.params.at(2), buffer, sizeof(buffer));
   BitStream in(buffer, S32(length));
   return read(in);
}
