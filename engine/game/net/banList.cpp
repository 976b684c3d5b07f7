/*
 * Keeps banned ids with their end times in a vector that is searched from the front. A ban given
 * as a duration is turned into an absolute time and goes through addAbsolute, which keeps one
 * entry per id. No timer sweeps the list: isBanned erases the expired entries it passes. All times
 * are compared with now(), so a replaced clock governs adding and checking alike.
 */
#include "game/net/banList.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/script/lexer.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

IMPLEMENT_CONOBJECT(BanList);

BanList gBanList;

namespace
{
BanList::Clock gClock = nullptr;

constexpr U32 MaxFileNameBytes = 1024;
} // namespace

void BanList::setClock(Clock clock)
{
   gClock = clock;
}

S32 BanList::now()
{
   return gClock ? gClock() : S32(Platform::getTime());
}

void BanList::addAbsolute(S32 id, const char* address, S32 until)
{
   // Zero means for ever, so it must skip the time comparison. A time equal to now() is still
   // accepted, as isBanned too expires a ban only when its time is below the clock.
   if (until != 0 && until < now())
      return;
   for (BanInfo& ban : mList)
      if (ban.uniqueId == id)
      {
         ban.bannedUntil = until;
         return;
      }

   BanInfo ban;
   ban.uniqueId = id;
   // strncpy writes no terminator when the address fills the space, hence the explicit one after
   // it.
   std::strncpy(ban.transportAddress, address, BanInfo::AddressSize - 1);
   ban.transportAddress[BanInfo::AddressSize - 1] = '\0';
   // A player comes back from another port: the ban holds for the whole address.
   if (strncasecmp(ban.transportAddress, "ip:", 3) == 0)
      if (char* port = std::strchr(ban.transportAddress + 3, ':'))
         std::strcpy(port + 1, "*");
   ban.bannedUntil = until;
   mList.push_back(ban);
}

void BanList::add(S32 id, const char* address, S32 seconds)
{
   if (seconds == -1)
      addAbsolute(id, address, 0);
   else
      addAbsolute(id, address, S32(std::clamp<S64>(S64(now()) + seconds, S32_MIN, S32_MAX)));
}

bool BanList::isBanned(S32 id)
{
   const S32 time = now();
   // erase returns the entry after the removed one, so only the last branch advances. The walk
   // ends at a match and leaves later entries unchecked.
   for (auto ban = mList.begin(); ban != mList.end();)
   {
      if (ban->bannedUntil != 0 && ban->bannedUntil < time)
         ban = mList.erase(ban);
      else if (ban->uniqueId == id)
         return true;
      else
         ++ban;
   }
   return false;
}

void BanList::removeBan(S32 id)
{
   auto ban = std::find_if(mList.begin(), mList.end(), [id](const BanInfo& info) { return info.uniqueId == id; });
   if (ban != mList.end())
      mList.erase(ban);
}

void BanList::exportBans(const char* fileName)
{
   char path[MaxFileNameBytes];
   if (!Con::expandScriptFilename(path, sizeof(path), fileName))
      return;
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, path))
      return;
   std::string text;
   // Times are written as absolute, so executing the file later keeps each original end, and
   // addAbsolute skips bans that have run out by then.
   for (const BanInfo& ban : mList)
   {
      // Quotes and backslashes escaped: executing the file must not run script an address holds.
      char address[BanInfo::AddressSize * 4 + 1];
      expandEscapeString(address, ban.transportAddress);
      text += "BanList::addAbsolute(" + std::to_string(ban.uniqueId) + ", \"" + address + "\", " +
              std::to_string(ban.bannedUntil) + ");\r\n";
   }
   stream.write(U32(text.size()), text.data());
}
