// The scene graph's life, its objects and process list, constant force and safe
// deletions.
#include "M2d/scene/m2dSceneGraph.h"

#include "M2d/scene/m2dBaseDatablock.h"
#include "M2d/scene/m2dSceneGraphDatablock.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneTicker.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/scriptNamespaces.h"
#include "console/objects/simBase.h"
#include "console/objects/simDeferredDelete.h"
#include "core/stringTable.h"

// Keeps a scene's objects on two intrusive circular lists: one of everything in the scene, and
// one, the process list, of those that take part in updates. Joining links an object into both and
// gives it a draw-order key; leaving undoes mounts first, then the links and the container entry,
// and clears the object's scene pointer last. Script callbacks can run in the middle of this and
// delete objects or the graph itself, so the longer operations hold a SimDeferredDelete scope that
// keeps memory readable until they end. Safe deletions are queued by id and carried out in passes,
// forced or only for objects that are ready.
IMPLEMENT_CONOBJECT(m2dSceneGraph);

m2dSceneGraph::m2dSceneGraph() : mClassName(StringTable->insert("")), mSuperClassName(StringTable->insert("")) {}

m2dSceneGraph::~m2dSceneGraph()
{
   // A graph destroyed without removal (never registered) still lets its objects go.
   while (mMembersHead.isLinked())
      removeFromScene(mMembersHead.next->object);
}

void m2dSceneGraph::initPersistFields()
{
   Parent::initPersistFields();
   m2dBaseDatablock::registerDatablockPtrType();
   addField("config", Typem2dDatablockPtr, Offset(mConfigDatablock, m2dSceneGraph));
   addField("class", TypeString, Offset(mClassName, m2dSceneGraph), "Class of object.");
   addField("superClass", TypeString, Offset(mSuperClassName, m2dSceneGraph), "Superclass of object.");
   addField("doUpdateWhenPaused", TypeBool, Offset(mDoUpdateWhenPaused, m2dSceneGraph));
}

bool m2dSceneGraph::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Linked before the "onAdd" callback below, so that the callback can resolve to a method of the
   // script class; onRemove unlinks with the same two names.
   linkScriptNamespaces(this, getClassRep()->getNameSpace(), mClassName, mSuperClassName);
   if (mConfigDatablock)
   {
      if (const m2dSceneGraphDatablock* config = m2dUsableDatablock<m2dSceneGraphDatablock>(mConfigDatablock))
      {
         initialise(config->mContainerBinSize, config->mContainerBinCount, config->mUseLayerSorting,
                    config->mLastInFrontSorting);
         mPhysicsLimitFPS = config->mPhysicsLimitFPS;
         mPhysicsTargetFPS = config->mPhysicsTargetFPS;
         mPhysicsMaxIterations = config->mPhysicsMaxIterations;
         mPhysicsFPSActive = config->mPhysicsFPSActive;
      }
      else
         Con::warnf("m2dSceneGraph::onAdd() - m2dSceneGraph Datablock is invalid! (%s)", getIdString());
   }
   // Reached without a config, and also after an unusable one, which only warns: the graph then
   // gets the default bins with both sorting flags on.
   if (!mInitialised)
      initialise(m2dSceneContainer::DefaultBinSize, S32(m2dSceneContainer::DefaultBinCount), true, true);
   if (m2dSceneTicker* ticker = m2dSceneTicker::get())
      ticker->addSceneGraph(this);
   clearPickResults();
   Con::executef(this, 1, "onAdd");
   return true;
}

void m2dSceneGraph::onRemove()
{
   // The ticker lets go first, while the script "onRemove" below still finds the objects in the
   // scene.
   if (m2dSceneTicker* ticker = m2dSceneTicker::get())
      ticker->removeSceneGraph(this);
   Con::executef(this, 1, "onRemove");
   {
      // Covers the whole teardown; clearScene and removeFromScene open scopes of their own inside
      // it.
      SimDeferredDelete::Scope scope;
      clearScene(true);
      processDeleteRequests(true);
      // Objects taken out of the process list stay in the scene until here; they only
      // leave it.
      while (mMembersHead.isLinked())
         removeFromScene(mMembersHead.next->object);
      detachSceneWindows();
   }
   Parent::onRemove();
   unlinkScriptNamespaces(this, getClassRep()->getNameSpace(), mClassName, mSuperClassName);
}

void m2dSceneGraph::destroySelf()
{
   // A callback in processDeleteRequests may delete the graph, and the loop there still asks
   // isRemoved() afterwards. Parking keeps that read valid.
   if (SimDeferredDelete::isOpen())
      SimDeferredDelete::park(this);
   else
      delete this;
}

void m2dSceneGraph::initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting)
{
   if (mInitialised)
   {
      // The old objects have to leave while the bins they are filed in still exist, so the scene
      // is cleared before destroyBins().
      SimDeferredDelete::Scope scope;
      clearScene(true);
      mContainer.destroyBins();
      mInitialised = false;
   }
   mContainer.initialise(&mStats, binSize, binCount);
   mUseLayerSorting = useLayerSorting;
   mLastInFrontSorting = lastInFrontSorting;
   mInitialised = true;
}

//------------------------------------------------------------------------------
// Particles

bool m2dSceneGraph::takeParticleRecords(U32 count)
{
   const S32 setting =
      Con::getIntVariable("$pref::M2D::maxSceneParticles", S32(m2dDefaultMaxSceneParticles));
   const U32 bound = setting > 0 ? U32(setting) : 0;
   // The first test catches a preference lowered below what is already held: with 60000 records
   // and a bound of 50000 the unsigned subtraction would wrap to a huge number. The second
   // compares with the room left instead of adding, so a large count cannot overflow: 99990 held
   // of 100000 leaves 10, and a request for 20 is refused. A preference of zero or less gives a
   // bound of 0.
   if (mParticleBudget->records > bound || count > bound - mParticleBudget->records)
   {
      if (!mParticleBoundWarned)
         Con::warnf("m2dSceneGraph - Scene '%s' holds %u particles, the most $pref::M2D::maxSceneParticles allows: "
                    "new ones wait for old ones to die.",
                    getIdString(), mParticleBudget->records);
      mParticleBoundWarned = true;
      return false;
   }
   mParticleBudget->records += count;
   return true;
}

//------------------------------------------------------------------------------
// Objects

void m2dSceneGraph::addToScene(m2dSceneObject* object)
{
   if (object->mSceneGraph)
   {
      Con::warnf("m2dSceneGraph::addToScene - Object '%s' is already in a SceneGraph!.", object->getIdString());
      return;
   }
   if (object->getLayer() >= m2dSceneObject::MaxLayers)
   {
      Con::warnf("m2dSceneGraph::addToScene - Object '%s' has invalid layer!", object->getIdString());
      return;
   }
   object->mSceneGraph = this;
   object->mSceneLink.linkBefore(mMembersHead);
   // The figures are recomputed even when nothing moved since the object was last in a scene.
   object->mPhysics.markSpatialDirty();
   object->updateSpatialConfig(false);
   if (!object->mProcessLink.isLinked())
      linkLast(object);
   object->onSceneGraphChanged();
   // A scene being read gives its objects the keys of the file.
   if (mLoading)
      return;
   // From a counter of 0, successive objects get 0, 1, 2 when the last goes in front, otherwise
   // -1, -2, -3. A newcomer therefore sorts after or before all keys handed out earlier, and one
   // counter serves every layer.
   if (mLastInFrontSorting)
      object->mDrawOrderKey = mNextDrawOrderKey++;
   else
      object->mDrawOrderKey = --mNextDrawOrderKey;
}

void m2dSceneGraph::removeFromScene(m2dSceneObject* object)
{
   if (object->mSceneGraph != this)
   {
      Con::warnf("m2dSceneGraph::removeFromScene - Object '%s' is not in a SceneGraph!.", object->getIdString());
      return;
   }
   // Mounted objects' callbacks may delete anything, this object and graph included:
   // both stay readable until the removal is done.
   SimDeferredDelete::Scope scope;
   // Mounts are undone while the object is still linked and still points to this graph; the
   // pointer is cleared only after both lists and the container have let go, so
   // onSceneGraphChanged() sees an object that has fully left.
   object->releaseMountedChildren();
   if (m2dSceneWindow* window = object->getCameraMountWindow())
      window->dismountMe(object);
   // Dismounted also when out of the process list: a mount must not outlive the scene.
   if (object->isMounted())
      object->dismount();
   if (object->mProcessLink.isLinked())
      unlink(object);
   if (object->mState.entry.isInContainer())
      mContainer.removeSceneObject(object);
   object->mSceneLink.unlink();
   object->mSceneGraph = nullptr;
   object->onSceneGraphChanged();
}

void m2dSceneGraph::clearScene(bool deleteObjects)
{
   SimDeferredDelete::Scope scope;
   // The tail is read afresh each round because callbacks in removeFromScene may change the list.
   // The scope above keeps the object readable for safeDelete() even if such a callback deleted
   // it.
   while (mProcessHead.isLinked())
   {
      m2dSceneObject* object = mProcessHead.prev->object;
      removeFromScene(object);
      if (deleteObjects)
         object->safeDelete();
   }
}

bool m2dSceneGraph::addToProcessList(m2dSceneObject* object)
{
   if (object->mSceneGraph != this || object->mProcessLink.isLinked())
      return false;
   linkLast(object);
   return true;
}

bool m2dSceneGraph::removeFromProcessList(m2dSceneObject* object)
{
   if (object->mSceneGraph != this || !object->mProcessLink.isLinked())
      return false;
   // The object stays in the scene and its container; only its mount and its place in the process
   // list end.
   if (object->isMounted())
      object->dismount();
   unlink(object);
   return true;
}

void m2dSceneGraph::linkLast(m2dSceneObject* object)
{
   // The head is the sentinel of a circular list, so linking before it appends at the end.
   object->mProcessLink.linkBefore(mProcessHead);
   ++mObjectCount;
}

void m2dSceneGraph::unlink(m2dSceneObject* object)
{
   m2dSceneLink& link = object->mProcessLink;
   // Every running walk, nested ones included, that was about to visit this object is moved on to
   // its successor. With A, B, C, if B leaves while A is visited, the walk continues at C; if the
   // last object leaves, the next node is the head and the walk ends.
   for (Walk* walk = mWalks; walk; walk = walk->outer)
      if (walk->next == &link)
         walk->next = link.next;
   link.unlink();
   --mObjectCount;
}

void m2dSceneGraph::moveAfter(m2dSceneObject* object, m2dSceneObject* predecessor)
{
   // A scene being read keeps the order of its file, where mounted objects already
   // follow their parents.
   if (mLoading)
      return;
   if (object->mSceneGraph != this || !object->mProcessLink.isLinked() || !predecessor->mProcessLink.isLinked())
      return;
   // Going through unlink() also corrects running walks; it lowers the count, which is raised
   // again below because the object never really left.
   unlink(object);
   object->mProcessLink.linkBefore(*predecessor->mProcessLink.next);
   ++mObjectCount;
}

void m2dSceneGraph::getProcessList(Vector<m2dSceneObject*>& objects) const
{
   objects.clear();
   for (const m2dSceneLink* link = mProcessHead.next; link != &mProcessHead; link = link->next)
      objects.push_back(link->object);
}

void m2dSceneGraph::setConstantForce(const m2dVector& force, bool gravitic)
{
   mConstantForce = force;
   mConstantForceGravitic = gravitic;
   // The squared length is compared with the tolerance, not the length. A force too small to be
   // active is still stored and returned by the getter.
   mConstantForceActive = force.lenSquared() >= m2dTolerance;
}

//------------------------------------------------------------------------------
// Safe deletion

void m2dSceneGraph::addDeleteRequest(m2dSceneObject* object)
{
   if (!object || object->isDeleted() || object->isRemoved() || object->mState.deleteRequested)
      return;
   // Only the id is kept, since the object may be gone before the next pass; the pointer is filled
   // in when a pass looks it up.
   mDeleteRequests.push_back(DeleteRequest{object->getId(), nullptr, false});
   object->mState.deleteRequested = true;
   object->mState.filterChanged();
}

void m2dSceneGraph::processDeleteRequests(bool force)
{
   U32 ready = 0;
   for (U32 i = 0; i < mDeleteRequests.size();)
   {
      DeleteRequest& request = mDeleteRequests[i];
      m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(Sim::findObject(request.id));
      if (!object || object->isDeleted() || object->isRemoved())
      {
         // The last entry fills the gap and the index stays put so that it is examined too: with
         // 5, 6, 7 queued and 5 gone, the list becomes 7, 6 and slot 0 is read again. Requests
         // whose objects were deleted in an earlier pass drop out here as well.
         request = mDeleteRequests.last();
         mDeleteRequests.decrement();
         continue;
      }
      request.object = object;
      request.ready = force || object->mDeleteReady;
      ready += request.ready ? 1 : 0;
      ++i;
   }
   if (!ready)
      return;
   // Callbacks may queue more requests (they wait for the next pass) and delete any
   // object or this graph: deletions are held until the pass is over.
   SimDeferredDelete::Scope scope;
   // A copy, because a callback that queues a request may reallocate the member vector while it is
   // being iterated.
   const Vector<DeleteRequest> working = mDeleteRequests;
   // Remembers whether the graph was already marked removed on entry: such a pass must run to its
   // end, while one during which the graph becomes removed stops.
   const bool removing = isRemoved();
   for (const DeleteRequest& request : working)
   {
      // A callback deleted the graph: its removal has deleted the rest.
      if (!removing && isRemoved())
         break;
      if (request.ready)
         deleteRequested(request);
   }
}

void m2dSceneGraph::deleteRequested(const DeleteRequest& request)
{
   // Looked up again because the callback of an earlier request in the same pass may have deleted
   // this object.
   SimObject* found = Sim::findObject(request.id);
   if (!found)
      return;
   if (found->isDeleted() || found->isRemoved())
   {
      Con::errorf("m2dSceneGraph::processDeleteRequests: object is already removed!");
      return;
   }
   if (found != request.object)
   {
      Con::errorf("m2dSceneGraph::processDeleteRequests: pointers aren't the same!");
      return;
   }
   Con::executef(this, 2, "onSafeDelete", Con::getIntArg(S32(request.id)));
   // "onSafeDelete" may itself delete the object, so the id has to lead to the same, unremoved
   // object once more before it is deleted.
   if (SimObject* still = Sim::findObject(request.id); still == request.object && !still->isRemoved())
      still->deleteObject();
}
