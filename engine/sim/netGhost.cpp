// The ghost section of a data packet. The ghosting end keeps a record per object in
// scope and writes, most urgent first, the creations, changes and deletions its records
// hold; the receiving end creates, updates and deletes its local ghosts to match. The
// bits a lost packet carried are pending again unless a newer packet carried them, and
// a lost creation or deletion is sent again. The ghost-always sequence that starts
// ghosting is in netGhostAlways.cpp.
#include "console/console.h"
#include "core/bitStream.h"
#include "sim/netConnection.h"
#include "sim/netGhostRecords.h"
#include "sim/netObject.h"
#include "sim/netRecordPool.h"

namespace
{
// The field holds the width less the minimum: 4 bits give 0 to 15, so widths run from 3 to 18.
// Changing either constant changes the packet layout for both ends.
constexpr S32 IndexWidthFieldBits = 4;
constexpr S32 MinIndexWidth = 3;
/// The priority of a deletion: above any change.
constexpr F32 KillPriority = 10000.0f;

NetRecordPool<GhostRef>& refPool()
{
   // One pool serves the ghost references of all connections; it is made on first use.
   static NetRecordPool<GhostRef> pool;
   return pool;
}

/// The bits needed for an index, at least the minimum width.
S32 indexWidth(U32 highestIndex)
{
   // Index 9 needs four shifts to reach zero, so it gives 4 bits; index 0 needs none and gets the
   // minimum of 3.
   S32 bits = 0;
   while (highestIndex >> bits)
      bits++;
   return bits < MinIndexWidth ? MinIndexWidth : bits;
}

/// Unlinks a reference and those older than it from its record's chain; returns the
/// bits the newer references carried.
U32 cutUpdateChain(GhostRef* ref)
{
   U32 newerBits = 0;
   // The chain runs newest first, because the writer pushes at its head. What is passed on the way
   // to the reference was therefore sent after it. The walk keeps the address of the link, so
   // cutting at the head needs no special case.
   GhostRef** walk = &ref->ghost->updateChain;
   while (*walk && *walk != ref)
   {
      newerBits |= (*walk)->mask;
      walk = &(*walk)->nextUpdateChain;
   }
   *walk = nullptr;
   return newerBits;
}
} // namespace

//------------------------------------------------------------------------------
// Tables

void NetConnection::createGhostRecords()
{
   if (!mGhostRecords)
      mGhostRecords = std::make_unique<GhostRecordTable>(this);
}

void NetConnection::createLocalGhosts()
{
   if (!mLocalGhosts)
      mLocalGhosts = std::make_unique<SimObjectPtr<NetObject>[]>(GhostRecordTable::Size);
}

void NetConnection::setScopeObject(NetObject* object)
{
   mScopeObject = object;
}

void NetConnection::clearGhostRecords()
{
   if (!mGhostRecords)
      return;
   // Packets still in flight count as delivered. This empties their lists and returns the
   // references to the pool, so a later notice for one of them finds nothing to apply to records
   // that have been reset.
   for (PacketNotify* walk = mNotifyQueueHead; walk; walk = walk->nextPacket)
      ghostsDelivered(walk);
   // Detaching moves records about the array: they are visited by index.
   for (U32 index = 0; index < GhostRecordTable::Size; index++)
   {
      GhostInfo* info = mGhostRecords->byIndex(index);
      if (mGhostRecords->isActive(info))
         detachObject(info);
   }
   mGhostRecords->reset();
}

void NetConnection::clearLocalGhosts()
{
   if (!mLocalGhosts)
      return;
   for (U32 index = 0; index < GhostRecordTable::Size; index++)
   {
      if (NetObject* ghost = mLocalGhosts[index])
      {
         // The slot is emptied first, so that code run by the deletion gets null when it resolves
         // this index.
         mLocalGhosts[index] = nullptr;
         ghost->deleteObject();
      }
   }
   mGhostsActive = 0;
}

//------------------------------------------------------------------------------
// Scoping

void NetConnection::objectInScope(NetObject* object)
{
   if (!mScoping || !mGhostRecords)
      return;
   if ((object->getNetFlags() & NetObject::ScopeLocal) && !isLocalConnection())
      return;
   // A known object is only marked; its pending bits and its creation state stay as they are. A
   // detached record is no longer in the lookup, so an object that comes back into scope gets a
   // new record while the old one is still being deleted.
   if (GhostInfo* info = mGhostRecords->find(object))
   {
      info->flags |= GhostInfo::InScope;
      return;
   }
   GhostInfo* info = mGhostRecords->allocate();
   if (!info)
      return;   // all records in use: the object waits until one is free
   info->obj = object;
   // With all bits set, the first packUpdate is asked for the whole state.
   info->updateMask = 0xFFFFFFFF;
   info->flags = GhostInfo::InScope | GhostInfo::NotYetGhosted;
   if (object->isScopeAlways())
      info->flags |= GhostInfo::ScopeAlways;
   info->updateSkipCount = 0;
   info->updateChain = nullptr;
   info->prevObjectRef = nullptr;
   // The record goes to the head of the object's own list, through which the object reaches its
   // records on the connections that ghost it.
   info->nextObjectRef = object->mFirstObjectRef;
   if (object->mFirstObjectRef)
      object->mFirstObjectRef->prevObjectRef = info;
   object->mFirstObjectRef = info;
   mGhostRecords->addToLookup(info);
}

void NetConnection::objectLocalScopeAlways(NetObject* object)
{
   if (!mGhostRecords)
      return;
   // The object may have no record yet, so one is asked for first. If none can be had, the flag is
   // not set, and the caller is not told.
   objectInScope(object);
   if (GhostInfo* info = mGhostRecords->find(object))
      info->flags |= GhostInfo::ScopeLocalAlways;
}

void NetConnection::objectLocalClearAlways(NetObject* object)
{
   if (!mGhostRecords)
      return;
   // This does not delete the ghost at once: the record becomes subject to the scope test in
   // writeGhostSection again.
   if (GhostInfo* info = mGhostRecords->find(object))
      info->flags &= ~GhostInfo::ScopeLocalAlways;
}

void NetConnection::detachObject(GhostInfo* info)
{
   info->flags |= GhostInfo::KillGhost;
   // The writer looks only at records with pending bits, so an idle record must be given some or
   // its deletion would not be sent.
   if (!info->updateMask)
      addUpdateBits(info, 0xFFFFFFFF);
   NetObject* object = info->obj;
   if (!object)
      return;
   if (info->prevObjectRef)
      info->prevObjectRef->nextObjectRef = info->nextObjectRef;
   else
      object->mFirstObjectRef = info->nextObjectRef;
   if (info->nextObjectRef)
      info->nextObjectRef->prevObjectRef = info->prevObjectRef;
   info->prevObjectRef = info->nextObjectRef = nullptr;
   // From here on find() no longer returns this record for the object. The record itself, with its
   // index, stays in use until the deletion is delivered or proves needless.
   mGhostRecords->removeFromLookup(info);
   info->obj = nullptr;
}

void NetConnection::addUpdateBits(GhostInfo* info, U32 bits)
{
   if (!bits)
      return;
   // The old mask must be tested before the bits are added: a record changes parts of the array
   // only when its mask goes from zero to nonzero.
   if (!info->updateMask)
      mGhostRecords->moveToUpdatePart(info);
   info->updateMask |= bits;
}

//------------------------------------------------------------------------------
// Ids

S32 NetConnection::getGhostIndex(NetObject* object)
{
   // Without records this end can only hold ghosts, and the object's own index is the answer. With
   // records, the index is given only once the creation is delivered, so a caller that sends it
   // does not name a ghost the peer has yet to make.
   if (!mGhostRecords)
      return object->getNetIndex();
   const GhostInfo* info = mGhostRecords->find(object);
   constexpr U32 notYetThere =
      GhostInfo::NotYetGhosted | GhostInfo::Ghosting | GhostInfo::KillGhost | GhostInfo::KillingGhost;
   return info && !(info->flags & notYetThere) ? S32(info->index) : -1;
}

NetObject* NetConnection::resolveGhost(S32 index)
{
   if (!mLocalGhosts || index < 0 || U32(index) >= GhostRecordTable::Size)
      return nullptr;
   return mLocalGhosts[index];
}

NetObject* NetConnection::resolveObjectFromGhostIndex(S32 index)
{
   if (!mGhostRecords || index < 0 || U32(index) >= GhostRecordTable::Size)
      return nullptr;
   return mGhostRecords->byIndex(U32(index))->obj;
}

//------------------------------------------------------------------------------
// Writing

void NetConnection::writeGhostSection(BitStream* stream, PacketNotify* notify)
{
   // Without records not even the flag is written, just as the reader takes no bit without local
   // ghosts. The tables of the two ends must match, or everything after this point in the packet
   // is misread.
   if (!mGhostRecords || !stream->writeFlag(mGhosting))
      return;
   GhostRecordTable& records = *mGhostRecords;
   CameraScopeQuery camera;

   // Only records with pending changes take part; of those, what left the scope goes.
   for (U32 i = 0; i < records.getUpdateCount(); i++)
   {
      GhostInfo* info = records.at(i);
      // The count grows with each section written and returns to zero when the record is sent, so
      // getUpdatePriority can favour what has waited long.
      info->updateSkipCount++;
      if (!(info->flags & (GhostInfo::ScopeAlways | GhostInfo::ScopeLocalAlways)))
         info->flags &= ~GhostInfo::InScope;
   }
   if (NetObject* scope = mScopeObject)
      scope->onCameraScopeQuery(this, &camera);
   for (S32 i = S32(records.getUpdateCount()) - 1; i >= 0; i--)
      if (!(records.at(U32(i))->flags & GhostInfo::InScope))
         detachObject(records.at(U32(i)));

   U32 highestIndex = 0;
   // Walking down allows a release during the loop: when one record leaves, the next position is
   // still below the update count.
   for (S32 i = S32(records.getUpdateCount()) - 1; i >= 0; i--)
   {
      GhostInfo* info = records.at(U32(i));
      if ((info->flags & (GhostInfo::KillGhost | GhostInfo::NotYetGhosted)) ==
          (GhostInfo::KillGhost | GhostInfo::NotYetGhosted))
      {
         records.release(info);   // it never reached the peer
         continue;
      }
      // Records that will be skipped below count too, so the width suits whichever entries get
      // written.
      if (info->index > highestIndex)
         highestIndex = info->index;
      // Nothing more is sent about a record while its creation or deletion is in flight. The
      // deletion case must come before the last one, because a detached record has no object to
      // ask for a priority.
      if (info->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost))
         info->priority = 0;
      else if (info->flags & GhostInfo::KillGhost)
         info->priority = KillPriority;
      else
         info->priority = info->obj->getUpdatePriority(&camera, info->updateMask, S32(info->updateSkipCount));
   }
   records.sortUpdatePart();
   const S32 width = indexWidth(highestIndex);
   stream->writeInt(width - MinIndexWidth, IndexWidthFieldBits);

   for (S32 i = S32(records.getUpdateCount()) - 1; i >= 0 && !stream->isFull(); i--)
   {
      GhostInfo* info = records.at(U32(i));
      if (info->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost))
         continue;
      // An entry that passes the write limit leaves no trace and waits for the next packet.
      const BitStream::Mark before = stream->mark();
      stream->writeFlag(true);
      stream->writeInt(S32(info->index), width);
      const bool kill = (info->flags & GhostInfo::KillGhost) != 0;
      const bool create = !kill && (info->flags & GhostInfo::NotYetGhosted);
      U32 stillToSend = 0;
      if (!stream->writeFlag(kill))
      {
         // Only a creation carries a class id, and no flag announces it: the reader knows a
         // creation by its empty slot.
         if (create)
            stream->writeClassId(U32(info->obj->getClassRep()->getClassId(mNetClassGroup)),
                                 AbstractClassRep::NetClassTypeObject, mNetClassGroup);
         stillToSend = info->obj->packUpdate(this, info->updateMask, stream);
      }
      // The test comes before any record is changed, so rewinding the stream is all the undoing
      // needed. Less urgent entries are not tried in the space left.
      if (!eventFits(stream))
      {
         stream->rewind(before);
         break;
      }

      // The reference joins two lists: the record's chain, which tells what newer packets carried,
      // and the packet's list, which is worked through once its fate is known.
      GhostRef* ref = refPool().alloc();
      ref->ghost = info;
      ref->nextUpdateChain = info->updateChain;
      info->updateChain = ref;
      ref->nextRef = notify->ghostList;
      notify->ghostList = ref;
      if (kill)
      {
         info->flags = (info->flags & ~GhostInfo::KillGhost) | GhostInfo::KillingGhost;
         ref->ghostInfoFlags = GhostInfo::KillingGhost;
         // The mask is kept so that a loss gives the record pending bits again, which brings the
         // deletion back before the writer.
         ref->mask = info->updateMask;
         stillToSend = 0;
      }
      else
      {
         if (create)
         {
            info->flags = (info->flags & ~GhostInfo::NotYetGhosted) | GhostInfo::Ghosting;
            ref->ghostInfoFlags = GhostInfo::Ghosting;
         }
         // packUpdate returns the bits it could not send. With a mask of 0x7 and a return of 0x4,
         // the packet answers for 0x3 and 0x4 stays pending.
         ref->mask = info->updateMask & ~stillToSend;
      }
      info->updateMask = stillToSend;
      if (!stillToSend)
         records.moveToZeroPart(info);
      info->updateSkipCount = 0;
   }
   stream->writeFlag(false);
}

//------------------------------------------------------------------------------
// Reading

void NetConnection::readGhostSection(BitStream* stream)
{
   if (!mLocalGhosts || !stream->readFlag())
      return;
   const S32 width = stream->readInt(IndexWidthFieldBits) + MinIndexWidth;
   while (stream->readFlag())
   {
      gNetGhostUpdates++;
      const U32 index = U32(stream->readInt(width));
      // A width of up to 18 bits can name an index past the table, so this test must come before
      // the slot is read.
      if (index >= GhostRecordTable::Size)
      {
         setPacketError("Invalid packet.");
         return;
      }
      NetObject* ghost = mLocalGhosts[index];
      if (stream->readFlag())
      {
         if (!ghost)
         {
            setPacketError("Invalid packet.");
            return;
         }
         mLocalGhosts[index] = nullptr;
         mGhostsActive--;
         ghost->deleteObject();
      }
      else if (ghost)
         ghost->unpackUpdate(this, stream);
      else
      {
         const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeObject, mNetClassGroup);
         ConsoleObject* made = classId < 0 ? nullptr
                                           : AbstractClassRep::createByIds(mNetClassGroup,
                                                                           AbstractClassRep::NetClassTypeObject,
                                                                           U32(classId));
         ghost = dynamic_cast<NetObject*>(made);
         if (!ghost)
         {
            delete made;
            setPacketError("Invalid packet.");
            return;
         }
         // The index and the whole state are set before registration, so registerObject works on a
         // filled-in ghost.
         ghost->becomeGhost(index);
         ghost->unpackUpdate(this, stream);
         // Cut short or refused by its registration, the ghost is no ghost.
         if (hasPacketError() || stream->hasError() || !addLocalGhost(ghost, index))
         {
            delete ghost;
            if (!hasPacketError())
               setPacketError("Invalid packet.");
            return;
         }
      }
      // A ghost's update read past its own data or past the packet is no update.
      if (!hasPacketError() && stream->hasError())
         setPacketError("Invalid packet.");
      if (hasPacketError() || isRemoved())
         return;
   }
}

bool NetConnection::addLocalGhost(NetObject* ghost, U32 index)
{
   if (!ghost->registerObject())
      return false;
   if (isRemoved())
   {
      // Its registration deleted this connection.
      ghost->deleteObject();
      // True, although no ghost was added: the object is already deleted here, and false would
      // make the caller delete it again.
      return true;
   }
   linkServerObject(ghost, index);
   addObject(ghost);
   mLocalGhosts[index] = ghost;
   mGhostsActive++;
   return true;
}

//------------------------------------------------------------------------------
// Delivery and loss

void NetConnection::ghostsDelivered(PacketNotify* notify)
{
   GhostRef* ref = notify->ghostList;
   notify->ghostList = nullptr;
   while (ref)
   {
      GhostRef* next = ref->nextRef;
      GhostInfo* info = ref->ghost;
      // The link must go before the reference is freed or its record released; otherwise the chain
      // would lead to a recycled entry.
      cutUpdateChain(ref);
      if (ref->ghostInfoFlags & GhostInfo::Ghosting)
         info->flags &= ~GhostInfo::Ghosting;
      // Only now can the index serve another object, since the peer has emptied its slot.
      if (ref->ghostInfoFlags & GhostInfo::KillingGhost)
         mGhostRecords->release(info);
      refPool().free(ref);
      ref = next;
   }
}

void NetConnection::ghostsLost(PacketNotify* notify)
{
   GhostRef* ref = notify->ghostList;
   notify->ghostList = nullptr;
   while (ref)
   {
      GhostRef* next = ref->nextRef;
      GhostInfo* info = ref->ghost;
      // If this packet carried 0x3 and a newer one 0x1, only 0x2 becomes pending again. Should the
      // newer packet be lost as well, its own reference restores 0x1.
      addUpdateBits(info, ref->mask & ~cutUpdateChain(ref));
      // The next attempt writes the class id again. If the object has been detached meanwhile, the
      // writer releases the record instead, as the peer never had the ghost.
      if (ref->ghostInfoFlags & GhostInfo::Ghosting)
         info->flags = (info->flags & ~GhostInfo::Ghosting) | GhostInfo::NotYetGhosted;
      if (ref->ghostInfoFlags & GhostInfo::KillingGhost)
         info->flags = (info->flags & ~GhostInfo::KillingGhost) | GhostInfo::KillGhost;
      refPool().free(ref);
      ref = next;
   }
}
