/*
 * Keeps the tables in a map by id and finds a user by searching the participants for the name.
 * Joining and leaving both change the table first and tell the listener last, so the listener sees
 * the finished state. A Table pointer stays good while other tables come and go, but a Participant
 * pointer can dangle after a join or leave at its table.
 */
#include "tables.h"

#include "report.h"

#include <algorithm>
#include <utility>

const Participant* Table::seated(int seat) const
{
   for (const Participant& participant : participants)
      if (participant.seat == seat)
         return &participant;
   return nullptr;
}

Participant* Table::seated(int seat)
{
   return const_cast<Participant*>(std::as_const(*this).seated(seat));
}

int Table::freeSeat() const
{
   for (int seat : {0, 1})
      if (!seated(seat))
         return seat;
   return -1;
}

int Table::watcherCount() const
{
   return int(std::count_if(participants.begin(), participants.end(),
                            [](const Participant& participant) { return participant.seat == WatchingSeat; }));
}

Table* Tables::find(int id)
{
   const auto table = mTables.find(id);
   return table == mTables.end() ? nullptr : &table->second;
}

Table* Tables::firstWithFreeSeat()
{
   for (auto& [id, table] : mTables)
      if (table.freeSeat() >= 0)
         return &table;
   return nullptr;
}

Table& Tables::open(const PlayerCard& card)
{
   // Indexing creates the table; ids count up and are not reused after a table closes.
   Table& table = mTables[mNextId];
   table.id = mNextId++;
   report("table %d opened", table.id);
   join(table, card, 0);
   return table;
}

// Does not check that the seat is free or that the user has no other place; callers must have done
// so.
void Tables::join(Table& table, const PlayerCard& card, int seat)
{
   table.participants.push_back(Participant{card, seat, std::nullopt});
   if (seat == WatchingSeat)
      report("table %d: %s watches", table.id, card.name.c_str());
   else
      report("table %d: %s sits in seat %d", table.id, card.name.c_str(), seat);
   tell(table.id);
}

Tables::Place Tables::placeOf(const std::string& name)
{
   for (auto& [id, table] : mTables)
      for (Participant& participant : table.participants)
         if (participant.card.name == name)
            return Place{&table, &participant};
   return Place{};
}

void Tables::leave(const std::string& name)
{
   const Place place = placeOf(name);
   if (!place.table)
      return;
   Table& table = *place.table;
   // Copied because erasing the table below would leave the reference dangling.
   const int id = table.id;
   std::erase_if(table.participants, [&](const Participant& participant) { return participant.card.name == name; });
   report("table %d: %s left", id, name.c_str());
   if (table.participants.empty())
   {
      mTables.erase(id);
      report("table %d closed", id);
   }
   // For a table that was just closed, the listener's find(id) returns null.
   tell(id);
}

void Tables::tell(int tableId) const
{
   if (mListener)
      mListener(tableId);
}
