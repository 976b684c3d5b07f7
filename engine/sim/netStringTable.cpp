/*
 * Interns texts in an array of entries whose index is the id. Each entry sits in one of two chains
 * linked by the same field: the hash chain of its bucket while referenced, the free chain
 * otherwise. addString moves an entry from the free chain to a bucket, and removeString moves it
 * back once both counts are zero. create must run before addGlobalString is used, as that function
 * does not check for a table.
 */
#include "sim/netStringTable.h"

#include "console/console.h"
#include "console/core/consoleServices.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

NetStringTable* gNetStringTable = nullptr;

namespace
{
/// What tagged literals used before the global table took over.
U32 (*gPreviousAddTaggedString)(const char*) = nullptr;
} // namespace

NetStringTable::NetStringTable()
   : mEntries(InitialEntryCount), mBuckets(BucketCount, 0)
{
   // Entry 0 is never used: ids start at 1 and 0 means no id.
   chainFree(1);
}

void NetStringTable::create()
{
   if (gNetStringTable)
      return;
   gNetStringTable = new NetStringTable;
   ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
   // The earlier hook is kept so that destroy can put it back; the early return above stops a
   // second create from saving our own function as the earlier one.
   gPreviousAddTaggedString = hooks.addTaggedString;
   hooks.addTaggedString = addGlobalString;
}

void NetStringTable::destroy()
{
   if (!gNetStringTable)
      return;
   // The hook goes back first, because addGlobalString uses the table unchecked. The pointer is
   // cleared last, which lets string events that outlive the table skip their release.
   ConsoleServices::hooks().addTaggedString = gPreviousAddTaggedString;
   delete gNetStringTable;
   gNetStringTable = nullptr;
}

U32 NetStringTable::addGlobalString(const char* text)
{
   return gNetStringTable->addString(text);
}

void NetStringTable::chainFree(U32 from)
{
   const U32 end = U32(mEntries.size());
   // The last entry gets 0 as its link. With 16 entries and from 1, the chain is 1, 2, up to 15,
   // then 0.
   for (U32 id = from; id < end; id++)
      mEntries[id].next = id + 1 < end ? id + 1 : 0;
   mFirstFree = from;
}

// Returns a reference so that callers can replace the head of the chain. It stays valid while the
// entries grow, because the bucket array is never resized.
U32& NetStringTable::bucketOf(const char* text)
{
   return mBuckets[StringTableClass::hashString(text) % BucketCount];
}

// The bounds test matters because ids come from script as arbitrary numbers. A free entry has both
// counts at zero, so a stale id fails until the entry is reused.
bool NetStringTable::isLive(U32 id) const
{
   return id != 0 && id < mEntries.size() && (mEntries[id].netRefs != 0 || mEntries[id].scriptRefs != 0);
}

U32 NetStringTable::addString(const char* text)
{
   U32& bucket = bucketOf(text);
   for (U32 id = bucket; id != 0; id = mEntries[id].next)
   {
      if (std::strcmp(mEntries[id].text.get(), text) == 0)
      {
         mEntries[id].netRefs++;
         return id;
      }
   }

   // Never 0 here: the array grows as soon as the last free entry is taken, so one is always ready
   // for the next call.
   const U32 id = mFirstFree;
   mFirstFree = mEntries[id].next;
   if (mFirstFree == 0)
   {
      // The last free entry was taken: double the array.
      const U32 oldSize = U32(mEntries.size());
      // Taking id 15 of 16 empties the chain; the array becomes 32 long and 16 to 31 are chained
      // as free.
      mEntries.resize(oldSize * 2);
      chainFree(oldSize);
   }
   // Taken only after the resize, which may move the entries and would leave an earlier reference
   // dangling.
   Entry& entry = mEntries[id];
   const size_t length = std::strlen(text);
   entry.text = std::make_unique<char[]>(length + 1);
   std::memcpy(entry.text.get(), text, length + 1);
   entry.netRefs = 1;
   entry.scriptRefs = 0;
   // Overwrites the free link, whose value has already gone into mFirstFree.
   entry.next = bucket;
   bucket = id;
   return id;
}

void NetStringTable::incStringRef(U32 id)
{
   if (isLive(id))
      mEntries[id].netRefs++;
}

void NetStringTable::incStringRefScript(U32 id)
{
   if (isLive(id))
      mEntries[id].scriptRefs++;
}

void NetStringTable::removeString(U32 id, bool script)
{
   if (!isLive(id))
      return;
   Entry& entry = mEntries[id];
   U32& count = script ? entry.scriptRefs : entry.netRefs;
   // Stops the unsigned count from wrapping when one kind of reference is gone but the other still
   // keeps the entry alive.
   if (count == 0)
   {
      if (script)
         Con::errorf("removeTaggedString failed!  Ref count is already 0 for string: %s", entry.text.get());
      return;
   }
   if (--count == 0 && entry.netRefs == 0 && entry.scriptRefs == 0)
      release(id);
}

void NetStringTable::release(U32 id)
{
   // Out of its hash chain and onto the head of the free chain.
   for (U32* link = &bucketOf(mEntries[id].text.get()); *link != 0; link = &mEntries[*link].next)
   {
      if (*link == id)
      {
         *link = mEntries[id].next;
         break;
      }
   }
   // The text may go only now, since finding the bucket above hashes it. Putting the id at the
   // head makes it the next one reused.
   mEntries[id].text.reset();
   mEntries[id].next = mFirstFree;
   mFirstFree = id;
}

const char* NetStringTable::lookupString(U32 id) const
{
   return isLive(id) ? mEntries[id].text.get() : nullptr;
}

U32 NetStringTable::idAfterFirstCharacter(const char* text)
{
   if (text[0] == 0)
      return 0;
   const S32 id = Platform::atoi(text + 1);
   return id > 0 ? U32(id) : 0;
}

void NetStringTable::expandString(U32 id, char* buffer, U32 size, U32 argc, const char* const* argv) const
{
   if (size == 0)
      return;
   // The result is itself a tagged string: id 5 with text "Hi %1" and argument "Bob" gives the
   // marker, then "5 Hi Bob".
   U32 length = U32(Platform::sprintf(buffer, size, "%c%u ", TagMarker, id));
   const auto append = [&](const char* text) {
      while (*text && length + 1 < size)
         buffer[length++] = *text++;
   };

   const char* text = lookupString(id);
   if (!text)
      append(MissingText);
   while (text && *text && length + 1 < size)
   {
      if (*text != '%')
      {
         buffer[length++] = *text++;
         continue;
      }
      const char next = text[1];
      if (next >= '1' && next <= '9')
      {
         const U32 n = U32(next - '1');
         // A placeholder without an argument adds nothing and the text goes on, whereas
         // buildTaggedString ends there.
         if (n < argc)
         {
            const char* argument = argv[n];
            if (argument[0] == TagMarker)
            {
               // A tagged argument is the marker, "7 Bob": only "Bob" is inserted. Without a space
               // there is no expanded text, so nothing is.
               const char* blank = std::strchr(argument, ' ');
               argument = blank ? blank + 1 : "";
            }
            append(argument);
         }
         text += 2;
      }
      else if (next == 0)
         text++;
      else
      {
         // The percent sign goes; the character after it stays as it is.
         buffer[length++] = next;
         text += 2;
      }
   }
   buffer[length] = 0;
}
