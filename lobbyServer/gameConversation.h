#pragma once
// The game connection (over TCP or ENet): log-on ("gath") of a user who holds a seat or a
// watch, the players present ("uplr", "dplr"), the game's states ("chst") from waiting for
// players to the end, turns ("turn", "itim"), resignation, draws, and the user messages
// (the game's packets), relayed verbatim to every other participant at the table. The turn
// time is reported, not enforced.
#include "conversationContext.h"
#include "tables.h"

#include "online/client/asyncPacket.h"

#include <map>
#include <string>

class GameConversation
{
public:
   GameConversation(ConversationContext& context, Tables& tables);

   Refusal onText(const PeerAddress& from, const AsyncPacket& packet);
   void onClosed(const PeerAddress& from);

private:
   Refusal logOn(const PeerAddress& from, const AsyncPacket& packet);
   void greet(Table& table, Participant& newcomer);
   void startWhenReady(Table& table, const Participant& player);
   void offerDraw(Table& table, const Participant& player, bool offered);
   /// Passes the turn on, or ends the game, when a shooter's packet is acknowledged.
   void followTurn(Table& table, const Participant& sender, const AsyncPacket& packet);
   void giveTurn(Table& table, int seat);
   void end(Table& table, std::string_view reason, int seat);
   void setState(Table& table, int state);

   void sendToTable(const Table& table, std::string_view text, const PeerAddress* except = nullptr) const;
   void sendSystemToTable(const Table& table, std::string_view name, const std::vector<std::string>& args) const;

   ConversationContext& mContext;
   Tables& mTables;
   std::map<PeerAddress, std::string> mPlayers; ///< who is logged on at each game connection
};
