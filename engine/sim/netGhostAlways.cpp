// The start and end of ghosting. The ghosting end puts the objects of "GhostAlwaysSet"
// in scope and sends each as an ordered GhostAlwaysObjectEvent, between the connection
// messages "ghost-always sending starts" (3) and "all sent" (0). The receiving end
// registers them in order (a registration that fails for missing files waits for their
// download), then answers "ready for normal ghosts" (1), which starts the ghost section.
// "End ghosting" (2) deletes every ghost.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "sim/netConnection.h"
#include "sim/netGhostRecords.h"
#include "sim/netEvent.h"
#include "sim/netObject.h"

namespace
{
constexpr S32 GhostIndexBits = 12;

/// Switches the resource manager's recording of missing files.
void recordMissingFiles(bool on)
{
   if (!gResourceManager)
      return;
   gResourceManager->setMissingFileLogging(on);
   if (on)
      gResourceManager->clearMissingFileList();
}
} // namespace

/// One ghost-always object with its whole state. The receiving end holds the new object
/// until the connection takes it; an event dropped before that deletes it.
class GhostAlwaysObjectEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit GhostAlwaysObjectEvent(NetObject* object = nullptr, U32 index = 0)
      : mObjectId(object ? object->getId() : 0), mIndex(index)
   {
   }
   ~GhostAlwaysObjectEvent() override { delete mObject; }

   void pack(NetConnection* connection, BitStream* stream) override
   {
      stream->writeInt(S32(mIndex), GhostIndexBits);
      // The object may have gone since the event was posted; the peer then makes a plain one.
      NetObject* object = dynamic_cast<NetObject*>(Sim::findObject(mObjectId));
      if (stream->writeFlag(object != nullptr))
      {
         const U32 group = connection->getNetClassGroup();
         stream->writeClassId(U32(object->getClassRep()->getClassId(group)), AbstractClassRep::NetClassTypeObject,
                              group);
         object->packUpdate(connection, 0xFFFFFFFF, stream);
      }
   }

   void unpack(NetConnection* connection, BitStream* stream) override
   {
      mIndex = U32(stream->readInt(GhostIndexBits));
      if (!stream->readFlag())
      {
         mObject = new NetObject;
         return;
      }
      const U32 group = connection->getNetClassGroup();
      const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeObject, group);
      ConsoleObject* made =
         classId < 0 ? nullptr : AbstractClassRep::createByIds(group, AbstractClassRep::NetClassTypeObject, U32(classId));
      mObject = dynamic_cast<NetObject*>(made);
      if (!mObject)
      {
         delete made;
         NetConnection::setPacketError("Invalid packet.");
         return;
      }
      mObject->becomeGhost(mIndex);
      mObject->unpackUpdate(connection, stream);
   }

   void process(NetConnection* connection) override
   {
      Con::executef(1, "onGhostAlwaysObjectReceived");
      if (connection->isRemoved())
         return;
      NetObject* object = mObject;
      mObject = nullptr;
      connection->ghostAlwaysObjectReceived(object, mIndex);
   }

   DECLARE_CONOBJECT(GhostAlwaysObjectEvent);

private:
   SimObjectId mObjectId;
   U32 mIndex;
   NetObject* mObject = nullptr;
};

IMPLEMENT_CO_NETEVENT_V1(GhostAlwaysObjectEvent);

//------------------------------------------------------------------------------
// The ghosting end

void NetConnection::activateGhosting()
{
   if (!mGhostRecords)
      return;
   mGhostingSequence++;
   mScoping = true;

   std::vector<GhostInfo*> sent;
   SimSet* ghostAlways = nullptr;
   if (Sim::findObject("GhostAlwaysSet", ghostAlways))
   {
      for (SimObject* member : *ghostAlways)
      {
         NetObject* object = dynamic_cast<NetObject*>(member);
         if (!object || !(object->getNetFlags() & NetObject::Ghostable))
            continue;
         objectInScope(object);
         GhostInfo* info = mGhostRecords->find(object);
         if (!info || !(info->flags & GhostInfo::NotYetGhosted))
            continue;
         // Its whole state goes in the event; later changes follow in the ghost section
         // once the peer is ready.
         info->updateMask = 0;
         mGhostRecords->moveToZeroPart(info);
         info->flags = (info->flags & ~GhostInfo::NotYetGhosted) | GhostInfo::Ghosting | GhostInfo::ScopedEvent;
         sent.push_back(info);
      }
   }
   postControlMessage(GhostAlwaysStarting, mGhostingSequence, U32(sent.size()));
   for (GhostInfo* info : sent)
      queueEvent(new GhostAlwaysObjectEvent(info->obj, info->index));
   postControlMessage(GhostAlwaysDone, mGhostingSequence, 0);
}

void NetConnection::resetGhosting()
{
   if (!mGhostRecords)
      return;
   mGhosting = mScoping = false;
   postControlMessage(EndGhosting, mGhostingSequence, 0);
   // A late "ready" of this round must not start the next.
   mGhostingSequence++;
   clearGhostRecords();
}

//------------------------------------------------------------------------------
// Connection messages

void NetConnection::handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount)
{
   if (message != ReadyForNormalGhosts && !mLocalGhosts)
   {
      setPacketError("Invalid packet.");
      return;
   }
   switch (message)
   {
   case GhostAlwaysDone:
      mGhostingSequence = sequence;
      mGhostAlwaysSaveList.push_back({nullptr, 0});
      if (mGhostAlwaysSaveList.size() == 1)
         loadGhostAlwaysObjects(true);
      break;
   case ReadyForNormalGhosts:
      if (!mGhostRecords || sequence != mGhostingSequence)
         break;
      Con::executef(this, 1, "onGhostAlwaysObjectsReceived");
      if (isRemoved())
         break;
      Con::printf("Ghost Always objects received.");
      mGhosting = true;
      for (U32 position = 0; position < mGhostRecords->getActiveCount(); position++)
      {
         GhostInfo* info = mGhostRecords->at(position);
         if (info->flags & GhostInfo::ScopedEvent)
            info->flags &= ~(GhostInfo::Ghosting | GhostInfo::ScopedEvent);
      }
      break;
   case EndGhosting:
      clearLocalGhosts();
      deleteGhostAlwaysSaveList();
      break;
   case GhostAlwaysStarting:
      Con::executef(2, "onGhostAlwaysStarted", Con::getIntArg(S32(ghostCount)));
      break;
   case SendNextDownloadRequest:
   case FileDownloadSizeMessage:
      handleDownloadMessage(message, sequence);
      break;
   default:
      break;
   }
}

//------------------------------------------------------------------------------
// The receiving end

void NetConnection::ghostAlwaysObjectReceived(NetObject* object, U32 index)
{
   if (!mLocalGhosts)
   {
      delete object;
      setPacketError("Invalid packet.");
      return;
   }
   object->becomeGhost(index);
   linkServerObject(object, index);
   mGhostAlwaysSaveList.push_back({object, index});
   if (mGhostAlwaysSaveList.size() == 1)
      loadGhostAlwaysObjects(true);
}

void NetConnection::loadGhostAlwaysObjects(bool newFiles)
{
   while (!mGhostAlwaysSaveList.empty())
   {
      if (newFiles)
         recordMissingFiles(true);
      const GhostAlwaysEntry entry = mGhostAlwaysSaveList.front();
      if (!entry.object)
      {
         mGhostAlwaysSaveList.erase(mGhostAlwaysSaveList.begin());
         postControlMessage(ReadyForNormalGhosts, mGhostingSequence, 0);
         recordMissingFiles(false);
         return;
      }
      if (mLocalGhosts[entry.index])
      {
         // A ghost holds that index already: no honest peer sends it again.
         mGhostAlwaysSaveList.erase(mGhostAlwaysSaveList.begin());
         delete entry.object;
         setPacketError("Invalid packet.");
         recordMissingFiles(false);
         return;
      }

      // Out of the list while it registers: a registration that deletes this connection
      // must not find it there.
      mGhostAlwaysSaveList.erase(mGhostAlwaysSaveList.begin());
      gNetMissingFileCheck = newFiles;
      const bool registered = entry.object->registerObject();
      gNetMissingFileCheck = false;
      if (!registered)
      {
         // It waits at the head of the list for another try.
         mGhostAlwaysSaveList.insert(mGhostAlwaysSaveList.begin(), entry);
         if (!hasPacketError())
            setPacketError("Invalid packet.");
         // Without new files a retry after downloads fails as the first try did.
         if (!newFiles && mFileError[0])
            setPacketError("%s", mFileError);
         else if (newFiles)
            startMissingFileDownloads();
         recordMissingFiles(false);
         return;
      }
      recordMissingFiles(false);
      if (isRemoved())
      {
         entry.object->deleteObject();
         return;
      }
      addObject(entry.object);
      mLocalGhosts[entry.index] = entry.object;
      mGhostsActive++;
      newFiles = true;
   }
}

void NetConnection::linkServerObject(NetObject* ghost, U32 index)
{
   if (NetConnection* peer = getRemoteConnection(); peer && peer->mGhostRecords)
      ghost->mServerObject = peer->mGhostRecords->byIndex(index)->obj;
}

void NetConnection::deleteGhostAlwaysSaveList()
{
   // Objects in the list were never registered.
   for (const GhostAlwaysEntry& entry : mGhostAlwaysSaveList)
      delete entry.object;
   mGhostAlwaysSaveList.clear();
}
