#pragma once
// The ghosting end's records of one connection: one record per object it mirrors on
// the peer, at most 4096, each with a fixed ghost index. The record array keeps them
// in three parts, so that a packet visits only records with pending changes:
//   [0, update count)               records whose update mask is not zero
//   [update count, active count)    the other active records
//   [active count, 4096)            free records
// Moving a record between parts swaps it with the record at the boundary; nothing
// shifts. A lookup table finds an object's record on this connection by object id.
#include "platform/types.h"

#include <memory>

class NetConnection;
class NetObject;
struct GhostInfo;

/// What one packet carried for one record; kept until the packet is acknowledged or lost.
struct GhostRef
{
   U32 mask = 0;            ///< the update bits the packet carried
   U32 ghostInfoFlags = 0;  ///< GhostInfo::Ghosting, GhostInfo::KillingGhost or 0
   GhostInfo* ghost = nullptr;
   GhostRef* nextRef = nullptr;          ///< the next reference of the same packet
   GhostRef* nextUpdateChain = nullptr;  ///< the next older reference of the same record
};

struct GhostInfo
{
   enum Flags : U32
   {
      InScope = 0x2,
      ScopeAlways = 0x4,
      NotYetGhosted = 0x8,
      Ghosting = 0x10,      ///< the creation is in flight
      KillGhost = 0x20,     ///< the ghost is to be deleted
      KillingGhost = 0x40,  ///< the deletion is in flight
      ScopedEvent = 0x80,   ///< sent as a ghost-always event
      ScopeLocalAlways = 0x100,
   };

   NetObject* obj = nullptr;
   U32 updateMask = 0;
   U32 updateSkipCount = 0;
   U32 flags = 0;
   F32 priority = 0;
   GhostRef* updateChain = nullptr;  ///< this record's references in flight, newest first
   GhostInfo* nextObjectRef = nullptr;
   GhostInfo* prevObjectRef = nullptr;
   NetConnection* connection = nullptr;
   GhostInfo* nextLookupInfo = nullptr;
   U32 index = 0;       ///< the ghost index, fixed
   U32 arrayIndex = 0;  ///< the position in the record array
};

class GhostRecordTable
{
public:
   static constexpr U32 Size = 4096;

   explicit GhostRecordTable(NetConnection* connection);

   U32 getUpdateCount() const { return mZeroUpdateIndex; }
   U32 getActiveCount() const { return mFreeIndex; }
   /// The record at a position of the array.
   GhostInfo* at(U32 position) const { return mArray[position]; }
   /// The record of a ghost index.
   GhostInfo* byIndex(U32 index) { return &mRecords[index]; }
   bool isActive(const GhostInfo* info) const { return info->arrayIndex < mFreeIndex; }

   /// The next free record, made active in the update part; null when all are in use.
   GhostInfo* allocate();
   /// Into the update part, from the other active records.
   void moveToUpdatePart(GhostInfo* info);
   /// Out of the update part.
   void moveToZeroPart(GhostInfo* info);
   /// Out of the update part (if there) and the active records; its state is reset.
   void release(GhostInfo* info);
   /// Frees every record.
   void reset();
   /// Orders the update part by ascending priority.
   void sortUpdatePart();

   /// The record that holds the object on this connection, or null.
   GhostInfo* find(const NetObject* object) const;
   void addToLookup(GhostInfo* info);
   void removeFromLookup(GhostInfo* info);

private:
   void swap(U32 a, U32 b);
   static U32 bucketOf(const NetObject* object);

   NetConnection* mConnection;
   std::unique_ptr<GhostInfo[]> mRecords;
   std::unique_ptr<GhostInfo*[]> mArray;
   std::unique_ptr<GhostInfo*[]> mLookup;
   U32 mZeroUpdateIndex = 0;
   U32 mFreeIndex = 0;
};
