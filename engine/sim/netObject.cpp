/*
 * Collects state changes of networked objects and hands them to the connections that ghost them.
 * setMaskBits gathers bits in the object and links it into one static dirty list;
 * collapseDirtyList, run before each round of packet sends, empties that list into the object's
 * ghost records. Scope requests are passed on to the connection, and removal detaches every record
 * first.
 */
#include "sim/netObject.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "sim/netConnection.h"
#include "sim/netGhostRecords.h"

IMPLEMENT_CO_NETOBJECT_V1(NetObject);

bool gNetMissingFileCheck = false;
NetObject* NetObject::mDirtyList = nullptr;

NetObject::NetObject() = default;

NetObject::~NetObject()
{
   // A nonzero mask means the object is on the dirty list, which would otherwise keep a pointer to
   // freed memory.
   if (mDirtyMaskBits)
      unlinkDirty();
   mServerObject = nullptr;
}

bool NetObject::onAdd()
{
   if (mNetFlags & ScopeAlways)
      setScopeAlways();
   return Parent::onAdd();
}

void NetObject::onRemove()
{
   // Each connection deletes its ghost; detaching unlinks the record from this object.
   while (mFirstObjectRef)
      mFirstObjectRef->connection->detachObject(mFirstObjectRef);
   Parent::onRemove();
}

// Each skipped update adds 0.1, so a record passed over ten times reaches 1.0 and waiting objects
// gradually move ahead.
F32 NetObject::getUpdatePriority(CameraScopeQuery*, U32, S32 updateSkips)
{
   return F32(updateSkips) * 0.1f;
}

// Writes nothing, just as unpackUpdate reads nothing; overrides of the two must agree on the bits.
U32 NetObject::packUpdate(NetConnection*, U32, BitStream*)
{
   return 0;
}

void NetObject::unpackUpdate(NetConnection*, BitStream*) {}

void NetObject::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery*)
{
   // Everything ghostable is in view; scope-always objects are in scope already.
   for (SimSetIterator walk(Sim::getRootGroup()); *walk; ++walk)
   {
      NetObject* object = dynamic_cast<NetObject*>(*walk);
      if (object && (object->mNetFlags & (Ghostable | ScopeAlways)) == Ghostable)
         connection->objectInScope(object);
   }
}

void NetObject::setMaskBits(U32 bits)
{
   // Only the first change links the object: bits 1 and then 4 give one list entry with mask 5.
   if (!mDirtyMaskBits)
   {
      mPrevDirtyList = nullptr;
      mNextDirtyList = mDirtyList;
      if (mDirtyList)
         mDirtyList->mPrevDirtyList = this;
      mDirtyList = this;
   }
   mDirtyMaskBits |= bits;
}

// A null previous link means this object is the head. The mask is left for the caller to clear.
void NetObject::unlinkDirty()
{
   if (mPrevDirtyList)
      mPrevDirtyList->mNextDirtyList = mNextDirtyList;
   else
      mDirtyList = mNextDirtyList;
   if (mNextDirtyList)
      mNextDirtyList->mPrevDirtyList = mPrevDirtyList;
   mPrevDirtyList = mNextDirtyList = nullptr;
}

void NetObject::collapseDirtyList()
{
   // Taking the head each time, with the mask cleared before the bits are passed on, lets an
   // object dirtied again during the loop be linked anew and handled too.
   while (NetObject* object = mDirtyList)
   {
      object->unlinkDirty();
      const U32 mask = object->mDirtyMaskBits;
      object->mDirtyMaskBits = 0;
      if (object->isDeleted())
         continue;
      for (GhostInfo* walk = object->mFirstObjectRef; walk; walk = walk->nextObjectRef)
         walk->connection->addUpdateBits(walk, mask);
   }
}

void NetObject::setScopeAlways()
{
   // Passes only if Ghostable is set and IsGhost is clear, so a ghost never puts itself in scope
   // for others.
   if ((mNetFlags & (Ghostable | IsGhost)) != Ghostable)
      return;
   mNetFlags |= ScopeAlways;
   SimSet* ghostAlways = nullptr;
   if (Sim::findObject("GhostAlwaysSet", ghostAlways))
      ghostAlways->addObject(this);
   // Connections that scope objects but are still sending the ghost-always objects take
   // it too: it was not among those, and nothing else would put it in scope there.
   SimGroup* clients = nullptr;
   if (Sim::findObject("ClientGroup", clients))
      for (SimObject* member : *clients)
         if (NetConnection* connection = dynamic_cast<NetConnection*>(member))
            connection->objectInScope(this);
}

// Affects this one connection and leaves mNetFlags alone, unlike setScopeAlways.
void NetObject::scopeToClient(NetConnection* connection)
{
   connection->objectLocalScopeAlways(this);
}

void NetObject::clearScopeToClient(NetConnection* connection)
{
   connection->objectLocalClearAlways(this);
}
