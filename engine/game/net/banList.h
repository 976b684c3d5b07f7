#pragma once
// The players a server refuses, by unique id (with the address they came from, kept
// for the record), each until a time or for ever. Script reaches the one global list,
// gBanList, through the "BanList" functions; the list can be written out as a script
// that rebuilds it when executed.
#include "console/objects/simObject.h"

#include <vector>

struct BanInfo
{
   static constexpr U32 AddressSize = 128;

   S32 uniqueId;
   char transportAddress[AddressSize]; ///< cut to 127 characters
   S32 bannedUntil;                    ///< seconds since 1970; 0 never expires
};

class BanList : public SimObject
{
   typedef SimObject Parent;

public:
   /// Seconds since 1970.
   typedef S32 (*Clock)();
   /// Tests: another clock (null: the platform's).
   static void setClock(Clock clock);
   static S32 now();

   /// Bans the id until the time (0: for ever); a time already past adds nothing. An id
   /// already listed only gets the new time. "ip:" addresses are kept without their port.
   void addAbsolute(S32 id, const char* address, S32 until);
   /// Bans the id for that many seconds from now; -1 for ever.
   void add(S32 id, const char* address, S32 seconds);
   /// Whether the id is banned; bans that have run out on the way are removed.
   bool isBanned(S32 id);
   void removeBan(S32 id);
   /// Writes the list as a script of addAbsolute calls.
   void exportBans(const char* fileName);

   const std::vector<BanInfo>& getList() const { return mList; }

   DECLARE_CONOBJECT(BanList);

private:
   std::vector<BanInfo> mList;
};

/// The list the "BanList" functions work on; not an object of the object model.
extern BanList gBanList;
