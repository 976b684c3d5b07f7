#pragma once
// The lobby connection: log-on ("lath"), the table list ("redy", then "refr" rows whenever
// a table changes), the lobby chat's address ("chat") and places at tables ("play").
#include "conversationContext.h"
#include "tables.h"

#include "online/client/asyncPacket.h"

#include <map>

class LobbyConversation
{
public:
   LobbyConversation(ConversationContext& context, Tables& tables);

   Refusal onText(const PeerAddress& from, const AsyncPacket& packet);
   void onClosed(const PeerAddress& from);
   /// Sends the table's row ("upd", or "del" when it closed) to every user who asked for
   /// the table list.
   void tableChanged(int tableId);

private:
   struct Session
   {
      PlayerCard card;
      bool wantsTables = false; ///< said "redy"
   };

   Refusal logOn(const PeerAddress& from, const AsyncPacket& packet);
   Refusal play(const PeerAddress& from, const Session& session, const AsyncPacket& packet);
   /// Where a "play" may sit: a seat (or a watch) at a table, a new table, or nothing.
   struct Choice
   {
      Table* table = nullptr;
      int seat = -1;
      bool newTable = false;
   };
   Choice choose(int tableId, int seat);
   void sendTables(const PeerAddress& to);

   ConversationContext& mContext;
   Tables& mTables;
   std::map<PeerAddress, Session> mSessions;
};
