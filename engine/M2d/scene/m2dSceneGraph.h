#pragma once
// m2dSceneGraph: a scene. It owns the binned container of its objects, keeps the
// objects that take part in the update in a process list (the order in which they
// joined, a mounted object right after its parent), hands out the draw-order keys that
// order objects within a layer, holds the scene-wide constant force and carries out
// safe deletions. The pool scene graph derives from it.
#include "M2d/scene/m2dSceneContainer.h"
#include "M2d/scene/m2dSceneLink.h"
#include "M2d/scene/m2dSceneStats.h"
#include "M2d/scene/m2dStepCallbacks.h"
#include "M2d/files/m2dStreamScheme.h"
#include "console/objects/simObject.h"
#include "core/tVector.h"

class m2dBaseDatablock;
#include <memory>

class m2dPhysics;
class m2dSceneObject;
class m2dSceneWindow;

/// Default of $pref::M2D::maxSceneParticles.
constexpr U32 m2dDefaultMaxSceneParticles = 100000;

/// The particle records the emitters of a scene's effects hold. Emitters share it with
/// their scene, so that one outliving the scene (or leaving it) gives its count back
/// harmlessly.
struct m2dParticleBudget
{
   U32 records = 0;
};

class m2dSceneGraph : public SimObject
{
   typedef SimObject Parent;

public:
   enum DrawOrderCommand : U32
   {
      DrawFront = 0,
      DrawBack = 1,
      DrawForward = 2,
      DrawBackward = 3,
      DrawInvalid = 4,
   };

   m2dSceneGraph();
   ~m2dSceneGraph() override;

   bool onAdd() override;
   void onRemove() override;
   /// Parks the graph while a walk over its objects is under way.
   void destroySelf() override;
   static void initPersistFields();

   // ---- Virtual operations for derived graphs, in the order they expect ------------
   /// Asked before forces, integration and responses touch an object.
   virtual bool allowObjectPhysics(m2dSceneObject*) { return true; }
   /// Asked by the step before an object's collision check.
   virtual bool allowCollisionCheck(m2dSceneObject*) { return true; }
   /// Asked by an object before its "onCollision" callback.
   virtual bool allowCollisionCallback(m2dSceneObject*) { return true; }
   /// Called first by every render pass.
   virtual void onPreRenderScene(const RectF& /*view*/, U32 /*layerMask*/, U32 /*groupMask*/, m2dSceneStats& /*stats*/)
   {
   }
   /// Called after each layer of a render pass has been drawn.
   virtual void onLayerRendered(const RectF& /*view*/, U32 /*layer*/, m2dSceneStats& /*stats*/) {}
   /// Whether onLayerRendered may draw after that layer in the pass under way. Objects
   /// that draw together (a run) may reach over layers behind which nothing is drawn;
   /// a layer after which something is drawn ends the run, so that it lies beneath.
   virtual bool drawsAfterLayer(U32 /*layer*/) const { return false; }
   /// The graph's own "2DSG" stream: reading it initialises the graph anew (its objects
   /// are deleted) and takes over the stored settings (m2dSceneGraphStream.cpp).
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   /// Writes the settings once per save run (serial).
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);

   // ---- Set-up ------------------------------------------------------------------------
   /// Removes and deletes the objects of an initialised graph, then sets the container
   /// up anew.
   void initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting);
   bool isInitialised() const { return mInitialised; }
   m2dSceneContainer& getContainer() { return mContainer; }
   bool getUseLayerSorting() const { return mUseLayerSorting; }
   bool getLastInFrontSorting() const { return mLastInFrontSorting; }
   m2dSceneStats& getStats() { return mStats; }

   // ---- Objects -----------------------------------------------------------------------
   void addToScene(m2dSceneObject* object);
   /// Releases mounted objects, dismounts the object, takes it out of the process list
   /// and the container. An object of another graph is refused.
   void removeFromScene(m2dSceneObject* object);
   /// Removes every object of the process list (last first), deleting them when asked.
   void clearScene(bool deleteObjects);
   /// Objects of this scene only; false when nothing changed.
   bool addToProcessList(m2dSceneObject* object);
   bool removeFromProcessList(m2dSceneObject* object);
   U32 getSceneObjectCount() const { return mObjectCount; }
   /// The process list in order (a copy: callers may run script over it).
   void getProcessList(Vector<m2dSceneObject*>& objects) const;
   /// Moves a process-list object to the place right after another (a mount's parent).
   void moveAfter(m2dSceneObject* object, m2dSceneObject* predecessor);

   // ---- Draw order ------------------------------------------------------------------
   /// Reorders the keys of the object's layer; false when nothing changed.
   bool setLayerDrawOrder(m2dSceneObject* object, DrawOrderCommand command);
   /// The same across layers: FRONT and BACK move to layer 0 or 31, FORWARD and
   /// BACKWARD pass one object, of a nearer layer when none is left on the object's.
   bool setSceneDrawOrder(m2dSceneObject* object, DrawOrderCommand command);
   /// "FRONT", "BACK", "FORWARD", "BACKWARD" in any letter case; DrawInvalid otherwise.
   static DrawOrderCommand drawOrderCommandFromName(const char* name);

   // ---- Forces ----------------------------------------------------------------------
   void setConstantForce(const m2dVector& force, bool gravitic);
   const m2dVector& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }

   // ---- Safe deletion ---------------------------------------------------------------
   /// Queues the object (once) and marks it delete-requested.
   void addDeleteRequest(m2dSceneObject* object);
   /// Deletes the queued objects that are ready (all of them when forced), each after
   /// the script callback "onSafeDelete" on the graph.
   void processDeleteRequests(bool force);

   // ---- Physics-FPS settings (stored and shown; the step does not read them) -------
   F32 getPhysicsLimitFPS() const { return mPhysicsLimitFPS; }
   void setPhysicsLimitFPS(F32 fps) { mPhysicsLimitFPS = fps; }
   F32 getPhysicsTargetFPS() const { return mPhysicsTargetFPS; }
   void setPhysicsTargetFPS(F32 fps) { mPhysicsTargetFPS = fps; }
   S32 getPhysicsMaxIterations() const { return mPhysicsMaxIterations; }
   void setPhysicsMaxIterations(S32 iterations) { mPhysicsMaxIterations = iterations; }
   bool getPhysicsFPSActive() const { return mPhysicsFPSActive; }
   void setPhysicsFPSActive(bool active) { mPhysicsFPSActive = active; }

   // ---- The update -------------------------------------------------------------------
   /// The length of one fixed step.
   static constexpr F32 FixedStep = 0.016f;
   /// One update: safe deletions, the step loop, the statistics and the script
   /// callback "onUpdateScene". Nothing while the scene is paused.
   void onUpdateScene(F32 elapsed);
   /// The step loop: fixed steps of 0.016 s from an accumulator; objects that do not
   /// use the fixed step move once with the whole elapsed time.
   void updatePhysics(F32 elapsed, m2dSceneStats& stats);
   F32 getSceneTime() const { return mSceneTime; }
   /// Time of the last update; 0 when it found the scene paused.
   F32 getFrameTime() const { return mFrameTime; }
   /// Full steps taken, counted from 1 (tile layers stamp their shapes with it).
   U32 getStepCounter() const { return mStepCounter; }
   /// Where the objects' callbacks of the running step wait for its end.
   m2dStepCallbacks& getStepCallbacks() { return mStepCallbacks; }
   void setScenePause(bool paused) { mScenePaused = paused; }
   /// The scene's own pause flag.
   bool getScenePause() const { return mScenePaused; }
   bool getDoUpdateWhenPaused() const { return mDoUpdateWhenPaused; }
   F32 getMinFPS() const { return mMinFPS; }
   F32 getMaxFPS() const { return mMaxFPS; }
   U32 getMaxBinRelocations() const { return mMaxBinRelocations; }
   U32 getMaxBinCollisionTests() const { return mMaxBinCollisionTests; }

   // ---- Picking: each fills the pick results and answers how many ----------------------
   U32 pickPoint(F32 x, F32 y, U32 groupMask, U32 layerMask, bool showInvisible);
   /// Ordered by where the line meets them, nearest to the start first.
   U32 pickLine(F32 startX, F32 startY, F32 endX, F32 endY, U32 groupMask, U32 layerMask, bool showInvisible);
   U32 pickRect(F32 x1, F32 y1, F32 x2, F32 y2, U32 groupMask, U32 layerMask, bool showInvisible);
   /// Warns and picks nothing unless both radii are above 0.
   U32 pickRadius(F32 x, F32 y, F32 radiusX, F32 radiusY, U32 groupMask, U32 layerMask, bool showInvisible);
   /// Layer 0 first; within a layer, with layer sorting, by ascending draw-order key.
   const Vector<m2dSceneObject*>& getPickResults() const { return mPickResults; }
   void clearPickResults();

   U32 getDebugMask() const { return mDebugMask; }
   void setDebugOn(U32 mask) { mDebugMask |= mask; }
   void setDebugOff(U32 mask) { mDebugMask &= ~mask; }

   // ---- Drawing and scene windows ----------------------------------------------------
   /// Draws the objects whose bounds meet the view (in world units), layer 31 (back) to
   /// 0 (front), by draw-order key within a layer when layer sorting is on; underlays go
   /// just before layer 18. Fills the render counters of the statistics.
   void renderScene(const RectF& view, U32 layerMask, U32 groupMask, m2dSceneStats& stats);
   void attachSceneWindow(m2dSceneWindow* window);
   void detachSceneWindow(m2dSceneWindow* window);
   bool isSceneWindowAttached(m2dSceneWindow* window) const;
   /// Every attached window forgets this graph (and lets go of a mounted camera).
   void detachSceneWindows();
   /// The window whose render pass runs (objects read it while drawing), else null.
   m2dSceneWindow* getCurrentRenderWindow() const;
   void setCurrentRenderWindow(m2dSceneWindow* window);

   // ---- Scene files (m2dSceneFile.cpp) -------------------------------------------------
   /// The settings and every object that is not a child; the file is replaced only by a
   /// whole save.
   bool saveScene(const char* path);
   /// Replaces the scene by a file's; a load that fails leaves the scene empty.
   bool loadScene(const char* path);
   /// loadScene from an open stream; the path names the file in messages.
   bool loadScene(Stream& stream, const char* path);
   /// While a scene is read, objects joining keep the draw-order keys of the file.
   bool isLoading() const { return mLoading; }
   /// A serial no save run of this graph has used: each scene save, copy and clone takes
   /// its own, so an object written in one run is written again in the next.
   U32 takeSaveSerial() { return mSaveSerial++; }

   // ---- Particles ------------------------------------------------------------------------
   const std::shared_ptr<m2dParticleBudget>& getParticleBudget() const { return mParticleBudget; }
   /// Takes room for `count` more particle records, before they are made; false past
   /// $pref::M2D::maxSceneParticles, with a warning the first time.
   bool takeParticleRecords(U32 count);

   DECLARE_CONOBJECT(m2dSceneGraph);

protected:
   /// Visits the process list in order. An object that leaves the list meanwhile is not
   /// visited (any more); the walk ends when the graph is removed.
   template <class Visit>
   void walkProcessList(Visit&& visit);

private:
   struct DeleteRequest
   {
      SimObjectId id = 0;
      m2dSceneObject* object = nullptr;
      bool ready = false;
   };
   /// The next node of one running walk, kept right when objects leave the list.
   struct Walk
   {
      m2dSceneLink* next;
      Walk* outer;
   };

   void linkLast(m2dSceneObject* object);
   void unlink(m2dSceneObject* object);
   /// Deletes one ready request's object after "onSafeDelete".
   void deleteRequested(const DeleteRequest& request);
   /// The container's candidates in the area, sorted into the pick layer lists; false
   /// when there are none.
   bool collectPickCandidates(const RectF& area, U32 groupMask, U32 layerMask, bool showInvisible);
   /// Appends the candidates that pass, layer by layer, to the pick results.
   template <class Passes>
   U32 pickCandidates(Passes&& passes);
   /// The candidates that the pick body meets.
   U32 pickWithBody(m2dPhysics& body);
   /// The process-list objects of one layer, by ascending key (stable).
   void collectLayer(U32 layer, Vector<m2dSceneObject*>& objects) const;
   bool reorderWithinLayer(m2dSceneObject* object, DrawOrderCommand command);

   // Script-visible fields.
   SimObjectPtr<m2dBaseDatablock> mConfigDatablock;
   const char* mClassName;
   const char* mSuperClassName;

   bool mInitialised = false;
   m2dSceneContainer mContainer;
   m2dSceneStats mStats;
   std::shared_ptr<m2dParticleBudget> mParticleBudget = std::make_shared<m2dParticleBudget>();
   bool mParticleBoundWarned = false;
   m2dSceneLink mProcessHead;
   U32 mObjectCount = 0;
   /// Every object in the scene, in or out of the process list.
   m2dSceneLink mMembersHead;
   Walk* mWalks = nullptr;
   S32 mNextDrawOrderKey = 0;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;

   m2dVector mConstantForce;
   bool mConstantForceActive = false;
   bool mConstantForceGravitic = false;
   U32 mDebugMask = 0;

   Vector<DeleteRequest> mDeleteRequests;

   // The update.
   F32 mSceneTime = 0.0f;
   F32 mStepAccumulator = 0.0f;
   F32 mFrameTime = 0.0f;
   U32 mStepCounter = 1;
   m2dStepCallbacks mStepCallbacks;
   bool mScenePaused = false;
   bool mDoUpdateWhenPaused = false;
   F32 mMinFPS = 10000.0f;
   F32 mMaxFPS = 0.0f;
   U32 mMaxBinRelocations = 0;
   U32 mMaxBinCollisionTests = 0;

   // Picking.
   Vector<m2dSceneObject*> mPickResults;
   Vector<m2dSceneObject*> mPickLayers[32];

   F32 mPhysicsLimitFPS = 20.0f;
   F32 mPhysicsTargetFPS = 80.0f;
   S32 mPhysicsMaxIterations = 3;
   bool mPhysicsFPSActive = false;

   // Drawing: the layer lists of the render pass (kept between frames) and the windows
   // (weak: a deleted window leaves by itself).
   Vector<m2dSceneObject*> mRenderLayers[32];
   Vector<SimObjectPtr<m2dSceneWindow>> mSceneWindows;
   SimObjectPtr<m2dSceneWindow> mCurrentRenderWindow;

   // Streams and scene files.
   friend struct m2dSceneGraphStreamBody;
   /// loadScene's reading; false after the failure's warning.
   bool readScene(Stream& stream, const char* path);
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DSG"), 2};
   U32 mSaveSerial = 2;
   bool mLoading = false;
};

template <class Visit>
void m2dSceneGraph::walkProcessList(Visit&& visit)
{
   Walk walk{mProcessHead.next, mWalks};
   mWalks = &walk;
   while (walk.next != &mProcessHead && !isRemoved())
   {
      m2dSceneObject* object = walk.next->object;
      walk.next = walk.next->next;
      visit(object);
   }
   mWalks = walk.outer;
}
