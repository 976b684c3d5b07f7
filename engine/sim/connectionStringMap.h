#pragma once
// The tagged strings one connection shares with its peer. Its 32 slots give the most
// recently used string ids a 5-bit index; a string that gets a slot takes the least
// recently used one, and a NetStringEvent tells the peer, which keeps what it heard
// in its remote table. Every id held in a slot or in the remote table holds a network
// reference in the global NetStringTable.
#include "platform/types.h"

class NetConnection;

class ConnectionStringMap
{
public:
   static constexpr U32 EntryCount = 32;
   static constexpr S32 IndexBits = 5;

   explicit ConnectionStringMap(NetConnection* owner);
   /// Releases every id it holds.
   ~ConnectionStringMap();
   ConnectionStringMap(const ConnectionStringMap&) = delete;
   ConnectionStringMap& operator=(const ConnectionStringMap&) = delete;

   /// The index of a live id (one the global table knows), now the most recently used. A new id takes the least
   /// recently used slot and posts its NetStringEvent; *confirmed says whether the peer
   /// has acknowledged the slot's assignment.
   U32 checkString(U32 id, bool* confirmed = nullptr);
   /// The index of the id's slot, or 0 when it has none; the use order stays.
   U32 findString(U32 id) const;
   /// Marks the slot's assignment acknowledged, when the slot still holds that id.
   void confirmString(U32 index, U32 id);

   /// The peer assigned the id to that index.
   void mapString(U32 index, U32 id);
   /// The id the peer assigned to the index; 0 for an index outside the table.
   U32 translateRemote(U32 index) const;

private:
   struct Entry
   {
      U32 id = 0;
      U32 index = 0;
      Entry* nextInBucket = nullptr;
      Entry* prevUse = nullptr;
      Entry* nextUse = nullptr;
      bool confirmed = false;
   };

   Entry*& bucketOf(U32 id) { return mBuckets[id & (EntryCount - 1)]; }
   Entry* findEntry(U32 id) const;
   void unlinkUse(Entry* entry);
   /// Puts the entry at the most recently used end.
   void linkUseNewest(Entry* entry);

   Entry mEntries[EntryCount];
   Entry* mBuckets[EntryCount] = {};
   /// The use list runs from the head (least recently used) to the tail.
   Entry mUseHead;
   Entry mUseTail;
   U32 mRemoteIds[EntryCount] = {};
   NetConnection* mOwner;
};
