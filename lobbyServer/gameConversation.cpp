/*
 * Runs the game connections of the tables: log-on, readiness, turns, draws, resigning and leaving.
 * mPlayers maps a connection to a user name, and the name leads through mTables to the table and
 * participant, whose game field holds the connection in turn; logOn sets both and onClosed clears
 * both. A table goes from waiting for players to waiting for the start, to playing, to ended, and
 * setState announces each step. User messages are relayed unchanged, and followTurn only watches
 * them to learn when a turn or the game is over.
 */
#include "gameConversation.h"

#include "report.h"

#include "online/client/lobbyCommands.h"

#include <array>
#include <cstdio>

namespace
{
/// "chst" names, by game state.
constexpr std::array<std::string_view, 6> StateNames = {"Initial",     "WaitForPlayers", "WaitForGameStart",
                                                        "GamePlaying", "GameEnded",      "WaitForRankings"};
/// "gamo" reasons.
constexpr std::string_view Forfeit = "Forfeit";
// Sent with seat -1 when both seats have a draw on offer.
constexpr std::string_view UserRequest = "UserRequest";
// Sent with the seat of a player whose connection closed during play.
constexpr std::string_view Unexpected = "Unexpected";

/// The game's packets (user messages) that the other seat acknowledges: the end of a turn
/// and the end of the game. The shooter's has the send id, the tick and maybe a body; the
/// acknowledgement only the acknowledger's tick.
constexpr std::string_view PacketTurn = "0";
constexpr std::string_view PacketGame = "9";

std::vector<std::string> playerArgs(const Participant& participant)
{
   return {participant.card.name, participant.card.avatar, std::to_string(participant.card.number),
           std::to_string(participant.seat)};
}

// A seat can be taken before its user's game connection has logged on, so both the participant and
// its connection are checked.
bool bothSeatsConnected(const Table& table)
{
   const Participant* first = table.seated(0);
   const Participant* second = table.seated(1);
   return first && first->game && second && second->game;
}

// Gives tenths of a second, so 12.34 seconds become "12.3". The steady clock keeps the result free
// of changes to the system time.
std::string secondsSince(std::chrono::steady_clock::time_point start)
{
   const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
   char text[32];
   std::snprintf(text, sizeof(text), "%.1f", elapsed.count());
   return text;
}
}

GameConversation::GameConversation(ConversationContext& context, Tables& tables) : mContext(context), mTables(tables)
{
}

Refusal GameConversation::onText(const PeerAddress& from, const AsyncPacket& packet)
{
   const auto player = mPlayers.find(from);
   if (player == mPlayers.end())
      return packet.isSystem && packet.name == LobbyCommand::GameAuth ? logOn(from, packet) : "not logged on";
   // A place with a game connection is given up only when that connection closes.
   const Tables::Place place = mTables.placeOf(player->second);
   if (!place.table)
      return "holds no place";
   Table& table = *place.table;
   Participant& me = *place.participant;

   if (!packet.isSystem)
   {
      // The packet is relayed before its effect on the turn, so the others see it before any turn
      // or state message that it causes. The sender gets no copy, and watchers' messages are
      // relayed too.
      sendToTable(table, packet.text, &from);
      followTurn(table, me, packet);
      return nullptr;
   }
   // True only for a seated player during play; it guards resigning and draw offers, which use the
   // seat number.
   const bool playing = me.seat != WatchingSeat && table.state == GameStatePlaying;
   if (packet.name == LobbyCommand::Chat)
      mContext.sendChatServer(from, ServiceId::GameChat);
   else if (packet.name == LobbyCommand::PlayerReady)
      startWhenReady(table, me);
   else if (packet.name == LobbyCommand::Resign)
   {
      // Late ones (the game just ended) and watchers' are let pass.
      if (playing)
         end(table, Forfeit, me.seat);
   }
   else if (packet.name == LobbyCommand::Draw)
   {
      // Checked before the playing test, so a malformed offer is refused even from a watcher or
      // after the end.
      if (packet.args.size() != 1 || (packet.args[0] != "0" && packet.args[0] != "1"))
         return "malformed";
      if (playing)
         offerDraw(table, me, packet.args[0] == "1");
   }
   else
      return "unexpected in a game";
   return nullptr;
}

Refusal GameConversation::logOn(const PeerAddress& from, const AsyncPacket& packet)
{
   const Account* account = mContext.settings.accounts.authenticate(packet.args);
   if (!account)
      return "unknown token or network version";
   const Tables::Place place = mTables.placeOf(account->card.name);
   if (!place.participant)
      return "holds no seat or watch";
   // One game connection per participant: a second log-on is refused and the first connection
   // stays in place.
   if (place.participant->game)
      return "already in this game";
   // Set before greet, which dereferences it and lists only participants with a connection.
   place.participant->game = from;
   mPlayers[from] = account->card.name;
   report("%s: peer %d is %s at table %d", serviceName(from.service), from.peer, account->card.name.c_str(),
          place.table->id);
   mContext.sendSystem(from, LobbyCommand::GameAuth, {"gameServerVersion", mContext.settings.gameServerVersion});
   greet(*place.table, *place.participant);
   return nullptr;
}

// Brings a newcomer up to date and announces it to the rest. The newcomer's connection is already
// set, so the loop sends it its own entry as well, and the later broadcast leaves it out.
void GameConversation::greet(Table& table, Participant& newcomer)
{
   const PeerAddress& to = *newcomer.game;
   for (const Participant& present : table.participants)
      if (present.game)
         mContext.sendSystem(to, LobbyCommand::UpdatePlayer, playerArgs(present));
   const std::string joined = AsyncPacket::Build(0, true, LobbyCommand::UpdatePlayer, playerArgs(newcomer)).text;
   sendToTable(table, joined, &to);

   // The state as it stands now. If this arrival completes the two seats, setState below sends a
   // second one, for example WaitForPlayers followed by WaitForGameStart.
   mContext.sendSystem(to, LobbyCommand::GameState, {std::string(StateNames[table.state])});
   if (table.state == GameStatePlaying)
   {
      mContext.sendSystem(to, LobbyCommand::Turn,
                          {std::to_string(table.turnSeat), std::to_string(mContext.settings.turnSeconds)});
      // Tells someone who joins in mid-turn how long the turn has been running.
      mContext.sendSystem(to, LobbyCommand::TurnClock, {secondsSince(table.turnStarted)});
   }
   // A game starts whenever both seats are connected anew, a rematch after an end too.
   if (newcomer.seat != WatchingSeat && bothSeatsConnected(table) &&
       (table.state == GameStateWaitForPlayers || table.state == GameStateEnded))
   {
      // Readiness from an earlier game must not count, or one player alone could start the
      // rematch.
      table.started = {};
      setState(table, GameStateWaitForGameStart);
   }
}

void GameConversation::startWhenReady(Table& table, const Participant& player)
{
   // Watchers' clients say "pat" too; only the players' count.
   if (player.seat == WatchingSeat || table.state != GameStateWaitForGameStart)
      return;
   // Watchers have returned above, so the seat is a valid index here. Saying ready twice has no
   // further effect.
   table.started[size_t(player.seat)] = true;
   if (!(table.started[0] && table.started[1]))
      return;
   // Offers and a pending acknowledgement may be left from the game before; an old offer would let
   // a single new one end this game as a draw.
   table.drawOffered = {};
   table.awaitedAcknowledgement.clear();
   setState(table, GameStatePlaying);
   // Seat 0 has the first turn. The state is set first, so clients hear of play before the turn.
   giveTurn(table, 0);
}

// Each seat's offer stands until it is changed, and false withdraws it. The whole table is told of
// every change, the last one included, before the game is ended.
void GameConversation::offerDraw(Table& table, const Participant& player, bool offered)
{
   table.drawOffered[size_t(player.seat)] = offered;
   sendSystemToTable(table, LobbyCommand::Draw, {std::to_string(player.seat), offered ? "1" : "0"});
   if (table.drawOffered[0] && table.drawOffered[1])
      end(table, UserRequest, -1);
}

// Follows a two-step exchange during play: the seat on turn sends an end packet with at least two
// arguments, then the other seat answers with the same name and one argument. With seat 0 on turn,
// its "0" is remembered, and seat 1's "0" with one argument gives seat 1 the turn. With "9" the
// answer ends the game instead. Anything else leaves the state alone.
void GameConversation::followTurn(Table& table, const Participant& sender, const AsyncPacket& packet)
{
   if (table.state != GameStatePlaying || sender.seat == WatchingSeat ||
       (packet.name != PacketTurn && packet.name != PacketGame))
      return;
   if (sender.seat == table.turnSeat && packet.args.size() >= 2)
      table.awaitedAcknowledgement = packet.name;
   else if (sender.seat != table.turnSeat && packet.args.size() == 1 && packet.name == table.awaitedAcknowledgement)
   {
      // Cleared so that a repeated acknowledgement cannot match again.
      table.awaitedAcknowledgement.clear();
      if (packet.name == PacketTurn)
         giveTurn(table, sender.seat);
      else
         setState(table, GameStateEnded);
   }
}

// Also restarts the turn clock: turnStarted is what greet later measures from for those who join
// in mid-turn.
void GameConversation::giveTurn(Table& table, int seat)
{
   table.turnSeat = seat;
   table.turnStarted = std::chrono::steady_clock::now();
   sendSystemToTable(table, LobbyCommand::Turn, {std::to_string(seat), std::to_string(mContext.settings.turnSeconds)});
   sendSystemToTable(table, LobbyCommand::TurnClock, {"0"});
}

// Ends a game by resignation, agreed draw or lost connection. The reason goes out before the new
// state. An end acknowledged between the players goes straight to setState in followTurn and sends
// no such reason.
void GameConversation::end(Table& table, std::string_view reason, int seat)
{
   sendSystemToTable(table, LobbyCommand::GameOver, {std::string(reason), std::to_string(seat)});
   setState(table, GameStateEnded);
}

// The state is an index into StateNames, so it must be from 0 to 5.
void GameConversation::setState(Table& table, int state)
{
   table.state = state;
   // The names are views of whole string literals, so data() ends in a NUL as %s needs.
   report("table %d: %s", table.id, StateNames[state].data());
   sendSystemToTable(table, LobbyCommand::GameState, {std::string(StateNames[state])});
}

// A connection that never logged on is not in mPlayers and leaves nothing to undo.
void GameConversation::onClosed(const PeerAddress& from)
{
   const auto player = mPlayers.find(from);
   if (player == mPlayers.end())
      return;
   // Copied, since erasing the entry destroys the string that is still needed below.
   const std::string name = player->second;
   mPlayers.erase(player);
   const Tables::Place place = mTables.placeOf(name);
   if (!place.participant)
      return;
   Table& table = *place.table;
   const int seat = place.participant->seat;
   // Reset before the messages that follow, so they skip the closed connection.
   place.participant->game.reset();

   sendSystemToTable(table, LobbyCommand::RemovePlayer, {name});
   if (seat != WatchingSeat && table.state == GameStatePlaying)
      end(table, Unexpected, seat);
   else if (seat != WatchingSeat && table.state == GameStateWaitForGameStart)
      setState(table, GameStateWaitForPlayers);
   // Comes last, because the steps above still use the table and the participant's place in it.
   mTables.leave(name);
}

// Participants without a game connection are passed over; a null except sends to all who have one.
void GameConversation::sendToTable(const Table& table, std::string_view text, const PeerAddress* except) const
{
   for (const Participant& participant : table.participants)
      if (participant.game && !(except && *participant.game == *except))
         mContext.outbox.send(*participant.game, text);
}

void GameConversation::sendSystemToTable(const Table& table, std::string_view name,
                                         const std::vector<std::string>& args) const
{
   sendToTable(table, AsyncPacket::Build(0, true, name, args).text);
}
