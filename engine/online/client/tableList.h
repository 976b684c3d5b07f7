#pragma once
// The lobby's list of tables, kept up to date by the lobby's "refr" messages: a block that
// names its columns, then rows that update ("upd") or delete ("del") one table each.
#include "online/client/asyncPacket.h"
#include "online/client/readWriteLock.h"

#include <cstdint>
#include <map>
#include <string>

struct TableRecord
{
   int32_t tableId = -1;     ///< "tid"
   int32_t tableNumber = -1; ///< "tn"
   int32_t spectators = 0;   ///< "nw"
   std::string name0 = "?";  ///< "nm0": the player in seat 0
   std::string avatar0 = "?";
   int32_t avatarFlags0 = 0; ///< "av0" holds the avatar and its flags
   int32_t rank0 = 0;        ///< "rk0"
   std::string name1 = "?";  ///< "nm1": the player in seat 1
   std::string avatar1 = "?";
   int32_t avatarFlags1 = 0; ///< "av1"
   int32_t rank1 = 0;        ///< "rk1"
};

class TableList
{
public:
   void Clear();
   /// Applies a "refr" block. A column key the block does not name gives the record's
   /// default; a last row shorter than the column count is skipped.
   void Update(const AsyncPacket& packet);

   int GetCount();
   /// The record at that position in ascending table id order, or the default record.
   TableRecord GetAt(int index);

private:
   std::map<int32_t, TableRecord> mTables;
   ReadWriteLock mLock;
};
