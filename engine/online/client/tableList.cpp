/*
 * Applies table messages from the lobby to a map keyed by table id and answers reads from it.
 * Update first works out where each known column sits, then walks the rows, reading each through a
 * small view that supplies defaults for absent columns. Updates and clears hold the writer side of
 * the lock and reads the reader side, so a reader sees a block applied wholly or not at all.
 */
#include "online/client/tableList.h"

#include "online/client/avatarField.h"
#include "online/client/decimalText.h"

#include <array>
#include <iterator>

namespace
{
enum Column
{
   Verb,
   TableId,
   TableNumber,
   Spectators,
   Name0,
   Avatar0,
   Rank0,
   Name1,
   Avatar1,
   Rank1,
   ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> ColumnKeys = {"vrb", "tid", "tn",  "nw",  "nm0",
                                                                  "av0", "rk0", "nm1", "av1", "rk1"};

/// One row's values by column; a column the block does not name reads as absent.
class Row
{
public:
   // Holds references, so a row must not outlive the packet or the positions array.
   Row(const AsyncPacket& packet, const std::array<int, ColumnCount>& positions, size_t start)
      : mPacket(packet), mPositions(positions), mStart(start)
   {
   }
   bool has(Column column) const { return mPositions[column] >= 0; }
   const std::string& text(Column column) const { return mPacket.args[mStart + size_t(mPositions[column])]; }
   std::string textOr(Column column, const std::string& fallback) const { return has(column) ? text(column) : fallback; }
   int32_t numberOr(Column column, int32_t fallback) const { return has(column) ? ReadDecimal(text(column)) : fallback; }

private:
   const AsyncPacket& mPacket;
   const std::array<int, ColumnCount>& mPositions;
   size_t mStart;
};

// Leaves the record's default avatar and flags in place when the block has no such column.
void readAvatar(const Row& row, Column column, std::string& avatar, int32_t& flags)
{
   if (!row.has(column))
      return;
   AvatarField field = ParseAvatarField(row.text(column));
   avatar = std::move(field.avatar);
   flags = field.flags;
}

TableRecord recordOf(const Row& row)
{
   TableRecord record;
   record.tableId = row.numberOr(TableId, record.tableId);
   record.tableNumber = row.numberOr(TableNumber, record.tableNumber);
   record.spectators = row.numberOr(Spectators, record.spectators);
   record.name0 = row.textOr(Name0, record.name0);
   readAvatar(row, Avatar0, record.avatar0, record.avatarFlags0);
   record.rank0 = row.numberOr(Rank0, record.rank0);
   record.name1 = row.textOr(Name1, record.name1);
   readAvatar(row, Avatar1, record.avatar1, record.avatarFlags1);
   record.rank1 = row.numberOr(Rank1, record.rank1);
   return record;
}
}

void TableList::Clear()
{
   WriteLock writing(mLock);
   mTables.clear();
}

void TableList::Update(const AsyncPacket& packet)
{
   WriteLock writing(mLock);
   const int32_t columns = ReadDecimal(packet.arg(0));
   if (columns <= 0)
      return;

   // Arguments 1 to K name the columns; when a key occurs twice the later one counts.
   std::array<int, ColumnCount> positions;
   positions.fill(-1);
   const size_t named = std::min<size_t>(size_t(columns), packet.args.size() - 1);
   for (size_t column = 0; column < named; ++column)
      for (size_t key = 0; key < ColumnCount; ++key)
         if (packet.args[1 + column] == ColumnKeys[key])
            positions[key] = int(column);

   const size_t width = size_t(columns);
   // The first test keeps the unsigned subtraction from wrapping; the second keeps each column
   // position, which is below the width, inside the arguments. With the arguments 2, vrb, tid,
   // upd, 7, del, 9 the rows start at 3 and 5.
   for (size_t start = width + 1; start < packet.args.size() && packet.args.size() - start >= width; start += width)
   {
      const Row row(packet, positions, start);
      const std::string verb = row.textOr(Verb, "");
      if (verb == "upd")
      {
         TableRecord record = recordOf(row);
         // Replaces the whole record: nothing carries over from the table's earlier row.
         mTables[record.tableId] = std::move(record);
      }
      else if (verb == "del")
         mTables.erase(row.numberOr(TableId, TableRecord().tableId));
   }
}

int TableList::GetCount()
{
   ReadLock reading(mLock);
   return int(mTables.size());
}

TableRecord TableList::GetAt(int index)
{
   ReadLock reading(mLock);
   // The count may have shrunk since the caller asked for it, as the two calls lock separately.
   if (index < 0 || size_t(index) >= mTables.size())
      return TableRecord();
   return std::next(mTables.begin(), index)->second;
}
