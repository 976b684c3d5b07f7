#include "sim/netObject.h"

#include "console/objects/simBase.h"

IMPLEMENT_CO_NETOBJECT_V1(NetObject);

bool gNetMissingFileCheck = false;
NetObject* NetObject::mDirtyList = nullptr;

NetObject::NetObject() = default;

NetObject::~NetObject()
{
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
   // Ghost records exist only once connections ghost the object; there are none to
   // detach before that.
   Parent::onRemove();
}

F32 NetObject::getUpdatePriority(CameraScopeQuery*, U32, S32 updateSkips)
{
   return F32(updateSkips) * 0.1f;
}

U32 NetObject::packUpdate(NetConnection*, U32, BitStream*)
{
   return 0;
}

void NetObject::unpackUpdate(NetConnection*, BitStream*) {}

void NetObject::onCameraScopeQuery(NetConnection*, CameraScopeQuery*) {}

void NetObject::setMaskBits(U32 bits)
{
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
   // The masks belong in the objects' ghost records; until connections keep such
   // records they have nowhere to go, so the list is emptied and every mask cleared.
   while (NetObject* object = mDirtyList)
   {
      object->unlinkDirty();
      object->mDirtyMaskBits = 0;
   }
}

void NetObject::setScopeAlways()
{
   if ((mNetFlags & (Ghostable | IsGhost)) != Ghostable)
      return;
   mNetFlags |= ScopeAlways;
   SimSet* ghostAlways = nullptr;
   if (Sim::findObject("GhostAlwaysSet", ghostAlways))
      ghostAlways->addObject(this);
   // No connection of "ClientGroup" ghosts objects yet, so none puts it in scope.
}

ConsoleMethod(NetObject, setScopeAlways, void, 2, 2, "Always scope this object on all connections.")
{
   object->setScopeAlways();
}

ConsoleMethod(NetObject, getGhostID, S32, 2, 2, "")
{
   return object->getNetIndex();
}
