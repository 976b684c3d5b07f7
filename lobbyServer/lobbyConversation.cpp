/*
 * Answers lobby peers: logs them on against the configured accounts, sends them the table list and
 * turns a request to play into a place at a table. A peer must log on first, which stores its
 * session under its address; until then onText refuses everything else. play picks a place through
 * choose, takes it in the Tables it holds by reference and replies with the game ports. Changes to
 * a table come back in through tableChanged, which writes only to sessions that have asked for the
 * list.
 */
#include "lobbyConversation.h"

#include "report.h"
#include "wholeNumber.h"

#include "online/client/lobbyCommands.h"

#include <array>

namespace
{
/// The seat a "play" passes to take whichever seat is free (and, with table 0, to open one).
constexpr int AnySeat = -3;
/// With AnySeat: the first table with a free seat, else a new one.
constexpr int AnyTable = -1;

/// The table list's columns, in the order our rows give them.
constexpr std::array<const char*, 10> Columns = {"vrb", "tid", "tn", "nw", "nm0", "av0", "rk0", "nm1", "av1", "rk1"};

/// "refr" starts with its column count and column names.
std::vector<std::string> tableListHead()
{
   // With 10 columns the head is 11 strings. Rows follow it cell by cell with no separator, so
   // each row must fill exactly 10 cells.
   std::vector<std::string> args{std::to_string(Columns.size())};
   args.insert(args.end(), Columns.begin(), Columns.end());
   return args;
}

// An empty seat still adds its three cells, two empty strings and "0", so that later cells stay
// under their columns.
void appendSeat(std::vector<std::string>& row, const Table& table, int seat)
{
   const Participant* sitting = table.seated(seat);
   row.push_back(sitting ? sitting->card.name : "");
   row.push_back(sitting ? sitting->card.avatar : "");
   row.push_back(std::to_string(sitting ? sitting->card.number : 0));
}

// Four leading cells and three for each of the two seats make up the 10 of Columns. The id fills
// both "tid" and "tn".
void appendUpdateRow(std::vector<std::string>& row, const Table& table)
{
   const std::string id = std::to_string(table.id);
   row.insert(row.end(), {"upd", id, id, std::to_string(table.watcherCount())});
   appendSeat(row, table, 0);
   appendSeat(row, table, 1);
}

void appendDeleteRow(std::vector<std::string>& row, int tableId)
{
   row.insert(row.end(), {"del", std::to_string(tableId)});
   // Two cells are filled, so 8 empty strings bring the row to the full width of 10.
   row.resize(row.size() + Columns.size() - 2);
}
}

LobbyConversation::LobbyConversation(ConversationContext& context, Tables& tables) : mContext(context), mTables(tables)
{
}

// Returns nullptr when the packet was accepted, otherwise the reason for refusing it. A second
// log-on from a peer with a session is refused like any other unexpected packet.
Refusal LobbyConversation::onText(const PeerAddress& from, const AsyncPacket& packet)
{
   const auto session = mSessions.find(from);
   if (session == mSessions.end())
      return packet.isSystem && packet.name == LobbyCommand::LobbyAuth ? logOn(from, packet) : "not logged on";
   if (!packet.isSystem)
      return "unexpected in the lobby";
   if (packet.name == LobbyCommand::Ready)
   {
      // From here on tableChanged includes this peer, so the single rows it sends keep the full
      // list below up to date.
      session->second.wantsTables = true;
      sendTables(from);
   }
   else if (packet.name == LobbyCommand::Chat)
      mContext.sendChatServer(from, ServiceId::LobbyChat);
   else if (packet.name == LobbyCommand::Play)
      return play(from, session->second, packet);
   else
      return "unexpected in the lobby";
   return nullptr;
}

void LobbyConversation::onClosed(const PeerAddress& from)
{
   mSessions.erase(from);
}

Refusal LobbyConversation::logOn(const PeerAddress& from, const AsyncPacket& packet)
{
   const Account* account = mContext.settings.accounts.authenticate(packet.args);
   if (!account)
      return "unknown token or network version";
   const PlayerCard& card = account->card;
   // Back in the lobby, a place never taken up in a game is let go.
   const Tables::Place place = mTables.placeOf(card.name);
   if (place.participant && !place.participant->game)
      mTables.leave(card.name);
   // The flag starts false: no table rows go to this peer until it sends Ready.
   mSessions[from] = Session{card, false};
   report("%s: peer %d logged on as %s", serviceName(from.service), from.peer, card.name.c_str());
   mContext.sendSystem(from, LobbyCommand::LobbyAuth,
                       {"lobbyServerVersion", mContext.settings.lobbyServerVersion, "userName", card.name});
   return nullptr;
}

Refusal LobbyConversation::play(const PeerAddress& from, const Session& session, const AsyncPacket& packet)
{
   int tableId = 0, seat = 0;
   if (!readWholeNumber(packet.arg(0), tableId) || !readWholeNumber(packet.arg(1), seat))
      return "malformed";

   // A user holds one place: a new ask lets go of the old one, unless a game holds it.
   const Tables::Place held = mTables.placeOf(session.card.name);
   // Stays empty when a game holds the user's place, so the request then ends in NoPlay.
   Choice choice;
   if (!(held.participant && held.participant->game))
   {
      // Leaving comes before choosing, so the seat given up counts as free and the table pointer
      // is looked up after the change. The old place is gone even if choose then finds nothing.
      if (held.participant)
         mTables.leave(session.card.name);
      choice = choose(tableId, seat);
   }
   if (choice.newTable)
      mTables.open(session.card);
   else if (choice.table)
      mTables.join(*choice.table, session.card, choice.seat);
   else
   {
      mContext.sendSystem(from, LobbyCommand::NoPlay);
      return nullptr;
   }
   // Port 0 in the reply stands for no game over UDP.
   const uint16_t udpPort = mContext.settings.gamesOverUdp ? mContext.port(ServiceId::GameUdp) : 0;
   mContext.sendSystem(from, LobbyCommand::Play,
                       {"0", std::to_string(mContext.port(ServiceId::Game)), std::to_string(udpPort)});
   return nullptr;
}

// Only looks places up; play does the joining or opening. With AnySeat, table 0 gives a new table,
// table -1 gives the first free seat or else a new table, and a table 7 that is full or does not
// exist gives an empty Choice, which play answers with NoPlay.
LobbyConversation::Choice LobbyConversation::choose(int tableId, int seat)
{
   if (seat == WatchingSeat)
   {
      Table* table = mTables.find(tableId);
      return table ? Choice{table, WatchingSeat} : Choice{};
   }
   if (seat == AnySeat)
   {
      Table* table = tableId == AnyTable ? mTables.firstWithFreeSeat() : mTables.find(tableId);
      if (table && table->freeSeat() >= 0)
         return Choice{table, table->freeSeat()};
      // Table 0 is no table: it asks for a new one, as does "any" when every table is full.
      return Choice{nullptr, -1, !table && (tableId == 0 || tableId == AnyTable)};
   }
   if (seat == 0 || seat == 1)
   {
      Table* table = mTables.find(tableId);
      return table && !table->seated(seat) ? Choice{table, seat} : Choice{};
   }
   return Choice{};
}

void LobbyConversation::sendTables(const PeerAddress& to)
{
   std::vector<std::string> args = tableListHead();
   for (const auto& [id, table] : mTables.all())
      appendUpdateRow(args, table);
   mContext.sendSystem(to, LobbyCommand::TableRefresh, args);
}

void LobbyConversation::tableChanged(int tableId)
{
   std::vector<std::string> args = tableListHead();
   if (Table* table = mTables.find(tableId))
      appendUpdateRow(args, *table);
   else
      appendDeleteRow(args, tableId);
   // Built once, since every listener gets the same text.
   const std::string text = AsyncPacket::Build(0, true, LobbyCommand::TableRefresh, args).text;
   for (const auto& [address, session] : mSessions)
      if (session.wantsTables)
         mContext.outbox.send(address, text);
}
