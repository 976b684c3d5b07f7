/*
 * Routes each received text and each closed connection to the conversation of the service it
 * belongs to. The text is parsed once here, the conversation gives its verdict, and a refusal is
 * turned into a close request on the outbox. All conversations share one context, and the tables
 * link the lobby, the game and the game chat: a change of a table reaches the lobby through a
 * listener, and a user's place decides the game chat room.
 */
#include "conversations.h"

#include "online/client/lobbyCommands.h"

#include <algorithm>
#include <array>

namespace
{
/// The names a client's message may be printed by: any other name came from outside and
/// could be anything (a token sent by mistake among them).
constexpr std::array<std::string_view, 30> PrintableNames = {
   LobbyCommand::LobbyAuth, LobbyCommand::GameAuth,    LobbyCommand::ChatAuth,     LobbyCommand::Ready,
   LobbyCommand::TableRefresh, LobbyCommand::Play,     LobbyCommand::NoPlay,       LobbyCommand::ServerStats,
   LobbyCommand::Quit,      LobbyCommand::Versions,    LobbyCommand::Chat,         LobbyCommand::AllMembers,
   LobbyCommand::AddMembers, LobbyCommand::SubMembers, LobbyCommand::Mute,         LobbyCommand::NoWatch,
   LobbyCommand::Time,      LobbyCommand::Draw,        LobbyCommand::TurnClock,    LobbyCommand::Lagged,
   LobbyCommand::GameState, LobbyCommand::Lper,        LobbyCommand::GameOver,     LobbyCommand::Score,
   LobbyCommand::UpdatePlayer, LobbyCommand::RemovePlayer, LobbyCommand::Turn,     LobbyCommand::Burst,
   LobbyCommand::PlayerReady, LobbyCommand::Resign};

// The name is printed only when it is in the fixed list, so the text for any other system message
// is the same whatever the peer sent.
std::string describe(const AsyncPacket& packet)
{
   if (!packet.isSystem)
      return "a user message";
   if (std::find(PrintableNames.begin(), PrintableNames.end(), packet.name) == PrintableNames.end())
      return "an unknown system message";
   return "$" + packet.name;
}

// The number AsyncPacket::Parse is given for texts of this service. Both game transports leave the
// switch and share the return below it.
uint32_t connectionNumber(ServiceId service)
{
   switch (service)
   {
   case ServiceId::Lobby: return LobbyConnectionNumber;
   case ServiceId::LobbyChat: return LobbyChatConnectionNumber;
   case ServiceId::GameChat: return GameChatConnectionNumber;
   case ServiceId::Game:
   case ServiceId::GameUdp: break;
   }
   return GameConnectionNumber;
}
}

// The conversations keep references to mContext and mTables, so those two must stay declared
// before them. The lambdas also capture this, so the object has to stay at one address.
Conversations::Conversations(const ServerSettings& settings, const std::array<uint16_t, ServiceNames.size()>& ports,
                             Outbox& outbox)
   : mContext{settings, ports, outbox},
     mLobby(mContext, mTables),
     mLobbyChat(mContext, [](const PlayerCard&) { return std::optional<int>(0); }),
     mGame(mContext, mTables),
     mGameChat(mContext, [this](const PlayerCard& card) {
        // The room is the id of the table where the user holds a place, so a user without one is
        // refused at the game chat's log-on.
        const Tables::Place place = mTables.placeOf(card.name);
        return place.table ? std::optional<int>(place.table->id) : std::nullopt;
     })
{
   mTables.setListener([this](int tableId) { mLobby.tableChanged(tableId); });
}

void Conversations::onText(const PeerAddress& from, std::string_view text)
{
   const AsyncPacket packet = AsyncPacket::Parse(connectionNumber(from.service), text);
   Refusal refusal = nullptr;
   switch (from.service)
   {
   case ServiceId::Lobby: refusal = mLobby.onText(from, packet); break;
   case ServiceId::LobbyChat: refusal = mLobbyChat.onText(from, packet); break;
   case ServiceId::Game:
   case ServiceId::GameUdp: refusal = mGame.onText(from, packet); break;
   case ServiceId::GameChat: refusal = mGameChat.onText(from, packet); break;
   }
   // Only the connection the text came from is closed; the reason joins the described message and
   // the verdict, as in "$chat: malformed".
   if (refusal)
      mContext.outbox.close(from, describe(packet) + ": " + refusal);
}

void Conversations::onClosed(const PeerAddress& from)
{
   switch (from.service)
   {
   case ServiceId::Lobby: mLobby.onClosed(from); break;
   case ServiceId::LobbyChat: mLobbyChat.onClosed(from); break;
   case ServiceId::Game:
   case ServiceId::GameUdp: mGame.onClosed(from); break;
   case ServiceId::GameChat: mGameChat.onClosed(from); break;
   }
}
