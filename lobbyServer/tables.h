#pragma once
// The lobby's tables: who sits in each of the two seats, who watches, and the game played
// there. A user holds at most one place (a seat or a watch) at one table; a table that
// nobody holds any more is closed. Every change is told to one listener (the lobby, which
// passes it on as table list rows).
#include "accounts.h"
#include "peerAddress.h"

#include "online/client/asyncPacket.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

inline constexpr int WatchingSeat = -2;

struct Participant
{
   PlayerCard card;
   int seat = WatchingSeat;         ///< 0, 1 or WatchingSeat
   std::optional<PeerAddress> game; ///< its game connection, once logged on there
};

struct Table
{
   int id = 0;
   std::vector<Participant> participants; ///< in the order they came
   int state = GameStateWaitForPlayers;
   std::array<bool, 2> started{};      ///< "pat" heard from the seat while waiting for the start
   std::array<bool, 2> drawOffered{};
   int turnSeat = -1;
   std::string awaitedAcknowledgement; ///< the shooter's packet type the other seat must answer
   std::chrono::steady_clock::time_point turnStarted;

   Participant* seated(int seat);
   const Participant* seated(int seat) const;
   /// Seat 0 when it is free, else seat 1 when it is free, else -1.
   int freeSeat() const;
   int watcherCount() const;
};

class Tables
{
public:
   using Listener = std::function<void(int tableId)>;

   struct Place
   {
      Table* table = nullptr;
      Participant* participant = nullptr;
   };

   void setListener(Listener listener) { mListener = std::move(listener); }

   Table* find(int id);
   /// The table with the lowest id that has a free seat; null when none has.
   Table* firstWithFreeSeat();
   /// Opens a table with the user in seat 0.
   Table& open(const PlayerCard& card);
   /// Gives the user a seat (0 or 1, free) or a watch at the table.
   void join(Table& table, const PlayerCard& card, int seat);
   /// Where the user is; an empty place when nowhere.
   Place placeOf(const std::string& name);
   /// The user leaves their place; the table closes when nobody is left.
   void leave(const std::string& name);

   const std::map<int, Table>& all() const { return mTables; }

private:
   void tell(int tableId) const;

   std::map<int, Table> mTables;
   int mNextId = 1;
   Listener mListener;
};
