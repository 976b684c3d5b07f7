// The script's manager: its making and ending, how the script's functions find it, and
// the client's notifications as calls of the script's ruxOn... functions.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "game/version.h"
#include "online/ruxNetManager.h"
#include "online/ruxGameLink.h"

#include <cstdio>
#include <string>
#include <vector>

// Owns the script's manager: createManager releases the finished manager into it and
// destroyManager deletes it. It is null before the first createManager and after destroyManager,
// so every user has to check it.
RuxNetManager* gRuxNetManager = nullptr;

namespace
{
const char* flagText(bool on)
{
   return on ? "1" : "0";
}

// The two waiting states share one name, so the script cannot tell them apart. A state with no
// case of its own still reaches the script, as "unknown".
const char* gameStateName(int state)
{
   switch (state)
   {
   case GameStateInitial: return "initial";
   case GameStateWaitForPlayers:
   case GameStateWaitForGameStart: return "waiting";
   case GameStatePlaying: return "playing";
   case GameStateEnded: return "gameend";
   case GameStateWaitForRankings: return "rankings";
   default: return "unknown";
   }
}

/// Null for a reason the script is not told of.
const char* endReasonName(int reason)
{
   // Indexed by the client's reason number, so the order matters: 0 gives "forfeit" and 4 gives
   // "unexpected", while -1 or 5 gives null and ruxOnGameOver is not called.
   static const char* const names[] = {"forfeit", "outoftime", "outofrounds", "userrequest", "unexpected"};
   return reason >= 0 && reason < int(sizeof(names) / sizeof(names[0])) ? names[reason] : nullptr;
}

/// A manager being destroyed is not destroyed again by the script it runs.
bool gDestroying = false;
} // namespace

// Works without a client too: the receiver is installed first, then a null client ends the
// binding. User messages are not bound here, as the constructor has already done that.
void RuxNetManager::bindScriptCallbacks()
{
   if (const RuxNet::GameLink& link = RuxNet::gameLink(); link.makeReceiver)
   {
      mTableReceiver = link.makeReceiver(*this);
      // The manager keeps ownership in mTableReceiver, while mReceiver only points at it. If
      // makeReceiver returned null, setReceiver falls back to the receiver that ignores
      // everything.
      setReceiver(mTableReceiver.get());
   }
   if (!mClient)
      return;
   using RuxNet::callScript;
   AsyncClient& client = *mClient;
   client.SetOnServerQuit(AsyncClient::ServerQuitDelegate([](int) {
      callScript("ruxOnServerQuit");
      return true;
   }));
   client.SetOnLobbyConnect(
      AsyncClient::ConnectDelegate([](bool success) { callScript("ruxOnLobbyConnect", {flagText(success)}); }));
   client.SetOnGameConnect(
      AsyncClient::ConnectDelegate([](bool success) { callScript("ruxOnGameConnect", {flagText(success)}); }));
   client.SetOnInitialize(AsyncClient::InitializeDelegate([] { callScript("ruxOnInitialize"); }));
   // This notification and the turn one go through the manager, because the seat and the mode have
   // to be stored before the script hears of them. The others are passed straight to the script.
   client.SetOnLocalPlayerInfo(
      GameStats::LocalPlayerInfoNotification([this](int seat) { onLocalPlayerInfo(seat); }));
   client.SetOnPlayerJoin(GameStats::PlayerJoinNotification(
      [](int seat, const std::string& name, const std::string&, int avatarFlags, int number) {
         // The texts made by to_string are temporaries that live until the end of this statement,
         // so their pointers stay valid for the whole script call but not beyond it.
         callScript("ruxOnPlayerJoin", {RuxNet::sideName(seat), name.c_str(), std::to_string(avatarFlags).c_str(),
                                        std::to_string(number).c_str()});
      }));
   client.SetOnPlayerLeave(GameStats::PlayerLeaveNotification([](int seat, const std::string& name) {
      callScript("ruxOnPlayerLeave", {RuxNet::sideName(seat), name.c_str()});
   }));
   client.SetOnGameStateChange(GameStats::GameStateNotification(
      [](int state) { callScript("ruxOnGameStateChange", {gameStateName(state)}); }));
   client.SetOnTurn(GameStats::TurnNotification([this](int seat, float seconds) { onTurn(seat, seconds); }));
   client.SetOnGameOver(AsyncClient::GameOverDelegate([](int, int reason) {
      if (const char* name = endReasonName(reason))
         callScript("ruxOnGameOver", {name});
   }));
   client.SetOnDrawState(GameStats::DrawNotification([](bool leftOffers, bool rightOffers) {
      callScript("ruxOnDrawState", {flagText(leftOffers), flagText(rightOffers)});
   }));
   client.SetOnLobbyJoin(ChatMemberList::AddedNotification(
      [](const std::string& name, const std::string&, int avatarFlags, int number) {
         callScript("ruxOnLobbyJoin",
                    {name.c_str(), std::to_string(avatarFlags).c_str(), std::to_string(number).c_str()});
      }));
   client.SetOnLobbyLeave(
      ChatMemberList::RemovedNotification([](const std::string& name) { callScript("ruxOnLobbyLeave", {name.c_str()}); }));
   client.SetOnLobbyChatMessage(
      ChatMemberList::ChatNotification([](const std::string& sender, const std::string& text, bool whisper) {
         callScript("ruxOnLobbyChatMessage", {sender.c_str(), text.c_str(), flagText(whisper)});
      }));
   client.SetOnGameChatMessage(
      ChatMemberList::ChatNotification([](const std::string& sender, const std::string& text, bool whisper) {
         callScript("ruxOnGameChatMessage", {sender.c_str(), text.c_str(), flagText(whisper)});
      }));
}

void RuxNetManager::onLocalPlayerInfo(S32 seat)
{
   // Stored before the script is called, because onTurn compares each turn's seat with it to
   // choose between sending and replaying.
   mLocalSeat = seat;
   RuxNet::callScript("ruxOnLocalPlayerInfo", {RuxNet::sideName(seat)});
}

void RuxNetManager::onTurn(S32 seat, F32 seconds)
{
   if (seat != 0 && seat != 1)
   {
      Con::errorf("RECEVING TURN UPDATE FOR AN INVALID TABLESIDE(%d)", seat);
      return;
   }
   // The players' acknowledgements pass the turn on, however far a spectator's replay
   // has come: what it has not played yet of the turn plays now rather than never.
   if (mLocalSeat == -2 && mMode == RuxNet::ClientMode)
      mClientStream->playRest(*mReceiver);
   // Has to come after playRest, since it replaces both streams and with them whatever is still
   // queued. It also puts the send id and both ticks back to 0.
   resetStreams();
   // With local seat 1, a turn of seat 1 gives ServerMode and a turn of seat 0 gives ClientMode. A
   // spectator's -2 matches neither seat, so watching is always ClientMode.
   mMode = seat == mLocalSeat ? RuxNet::ServerMode : RuxNet::ClientMode;
   char secondsText[32];
   // %g drops trailing zeros: 30 seconds becomes "30" and 12.5 becomes "12.5".
   std::snprintf(secondsText, sizeof(secondsText), "%g", double(seconds));
   // Called last, so the script already finds the new mode and empty streams and may start sending
   // at once.
   RuxNet::callScript("ruxOnTurn", {RuxNet::sideName(seat), secondsText});
}

// Outside the lobby it returns before touching anything, so a group made earlier stays as it was.
void RuxNetManager::refreshLobby()
{
   if (!isInLobby())
      return;
   SimGroup* old = nullptr;
   // Deleting the group also deletes the table objects in it, and it frees the name for the new
   // group.
   if (Sim::findObject("ruxLobbyObj", old))
      old->deleteObject();
   SimGroup* lobby = new SimGroup;
   if (!lobby->registerObject("ruxLobbyObj"))
   {
      delete lobby;
      return;
   }
   // The count is read again after every table: the script may change the list.
   for (int index = 0; index < mClient->GetTableCount(); ++index)
   {
      SimObject* table = new SimObject;
      if (!table->registerObject())
      {
         // An object that failed to register is unknown to the simulation, so it is freed with a
         // plain delete instead of deleteObject. Only this table is left out of the list.
         delete table;
         continue;
      }
      table->setDataField("tableId", nullptr, std::to_string(mClient->GetTableId(index)).c_str());
      table->setDataField("tableNum", nullptr, std::to_string(mClient->GetTableNumber(index)).c_str());
      table->setDataField("numSpecs", nullptr, std::to_string(mClient->GetTableSpectators(index)).c_str());
      table->setDataField("rankLeft", nullptr, std::to_string(mClient->GetTableRank0(index)).c_str());
      table->setDataField("rankRight", nullptr, std::to_string(mClient->GetTableRank1(index)).c_str());
      table->setDataField("nameLeft", nullptr, mClient->GetTableName0(index).c_str());
      table->setDataField("nameRight", nullptr, mClient->GetTableName1(index).c_str());
      // Added once its fields are set; from here the group owns the table and takes it along when
      // the next refresh deletes the group.
      lobby->addObject(table);
   }
}

namespace RuxNet
{
// Whatever is not seat 0 or 1 reads as "watch", which covers both -2 (watching) and -1 (no seat).
const char* sideName(S32 seat)
{
   return seat == 0 ? "left" : seat == 1 ? "right" : "watch";
}

void callScript(const char* function, std::initializer_list<const char*> arguments)
{
   // A script may leave out the handlers it does not need; their notifications are dropped
   // silently.
   if (!Con::isFunction(function))
      return;
   // The console expects the function's own name as argument 0, so ruxOnTurn with a side and a
   // time is executed with a count of 3.
   std::vector<const char*> argv = {function};
   argv.insert(argv.end(), arguments.begin(), arguments.end());
   Con::execute(S32(argv.size()), argv.data());
}

RuxNetManager* lobbyManager()
{
   return gRuxNetManager && gRuxNetManager->isInLobby() ? gRuxNetManager : nullptr;
}

RuxNetManager* playingManager()
{
   return gRuxNetManager && gRuxNetManager->isInGame() ? gRuxNetManager : nullptr;
}

// Without a game being played it returns null silently; in a game where this side is not shooting
// it also logs an error. The caller must send nothing on null.
RuxNetManager* shootingManager(const char* function)
{
   RuxNetManager* manager = playingManager();
   if (!manager)
      return nullptr;
   if (manager->getMode() != RuxNet::ServerMode)
   {
      Con::errorf("net: ...failed, not currently the server");
      return nullptr;
   }
   Con::printf("net: ...sending %s() data", function);
   return manager;
}

void createManager()
{
   // A script run by the manager's end makes none: the end would forget it at once.
   if (gDestroying)
      return;
   // The old manager goes first, so its resign is sent before the new client is created. With no
   // manager this does nothing.
   destroyManager();
   auto manager = std::make_unique<RuxNetManager>(
      AsyncClient::create(Con::getVariable("$ruxGameType"), VersionNumber, 0));
   manager->bindScriptCallbacks();
   // Published only after construction and binding have succeeded; until then the unique_ptr would
   // free the manager if either threw.
   gRuxNetManager = manager.release();
}

void destroyManager()
{
   if (!gRuxNetManager || gDestroying)
      return;
   // Deleting the manager runs the script's ruxGameResign, which may call back into createManager
   // or destroyManager. The flag turns both into no-ops until the delete is done.
   gDestroying = true;
   delete gRuxNetManager;
   // Cleared after the delete, not before: the script's resign looks the manager up through this
   // pointer while the destructor runs.
   gRuxNetManager = nullptr;
   gDestroying = false;
}
} // namespace RuxNet
