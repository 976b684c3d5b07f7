#pragma once
// m2dSceneObject: the base of everything that lives in a 2D scene (sprites, text,
// particle effects, tile maps, pool balls). A script-visible object that embeds one
// m2dPhysics body (position, size, rotation, velocities, material, collision shape)
// and derives from it the figures that drawing, picking and the container use. It sits
// on one of 32 layers and in one of 32 groups, can be mounted to another object of its
// scene and is deleted safely through its scene graph's queue.
//
// The virtual operations after SimObject's are declared in the order the derived
// classes expect them. Objects deleted while their scene walks its objects (callbacks
// of a step, a clear, a removal) leave at once and are freed when the walk is over.
#include "M2d/scene/m2dBaseDatablock.h"
#include "M2d/physics/m2dPhysics.h"
#include "M2d/physics/m2dPhysicsOwner.h"
#include "M2d/scene/m2dSceneContainer.h"
#include "M2d/scene/m2dSceneLink.h"
#include "M2d/files/m2dStreamScheme.h"
#include "M2d/physics/m2dWorldLimit.h"
#include "console/objects/simObject.h"
#include "core/color.h"
#include "math/mRect.h"

#include <initializer_list>
#include <memory>

class GuiControl;
class m2dSceneGraph;
class m2dSceneWindow;
class m2dStepCallbacks;
struct GuiEvent;
struct VgxDrawBox;
struct m2dSceneStats;

/// A point objects and cameras mount to, in the object's own space (−1 and +1 are
/// its edges), shared by reference count.
struct m2dLinkPoint
{
   U32 references = 0;
   m2dVector offset;
   m2dVector world;
};

/// An object mounted to this one, with the number of its mounts.
struct m2dMountedChild
{
   SimObjectPtr<m2dSceneObject> child;
   U32 references = 0;
};

class m2dSceneObject : public SimObject, public m2dPhysicsOwner
{
   typedef SimObject Parent;
   friend class m2dSceneContainer;
   friend class m2dSceneGraph;

public:
   enum : U32
   {
      MaxLayers = 32,
      MaxGroups = 32,
   };

   m2dSceneObject();
   ~m2dSceneObject() override;

   bool onAdd() override;
   void onRemove() override;
   /// Parks the object while a walk over objects is under way.
   void destroySelf() override;
   static void initPersistFields();
   /// Binds $pref::Game::deterministic.
   static void consoleInit();

   // ---- Virtual operations, in the order derived classes expect ------------------
   /// Copies the configuration datablock's settings into the object.
   virtual void applyDatablock();
   virtual void setEnabled(bool enabled)
   {
      mState.enabled = enabled;
      mState.filterChanged();
   }
   virtual void setVisible(bool visible)
   {
      mState.visible = visible;
      mState.filterChanged();
   }
   virtual void setSize(const m2dVector& size) { mPhysics.setSize(size); }
   /// Velocities and pending forces become 0.
   virtual void setAtRest();
   virtual void setBlendColour(const ColorI& colour) { mBlendColour = colour.toColorF(); }
   /// A child does nothing; an object in a live scene is queued there (deleted at the
   /// start of the scene's next update); any other is deleted at once.
   void safeDelete() override;
   virtual bool getIsPointInObject(const m2dVector& point);
   virtual void onDatablockModified() { applyDatablock(); }
   /// Dismounts from that parent; an object owned by its mount is then safely deleted.
   virtual void onMountParentRemoved(m2dSceneObject* parent);
   /// Calls the script back with the modifier bits, the world point and the clicks.
   virtual void sendMouseEvent(const char* callback, const GuiEvent& event, const m2dVector& worldPoint);
   /// The bodies the object offers to an object whose swept rectangle is given; the
   /// base offers its own body. Derived classes (tile layers) answer with the shapes
   /// inside the rectangle.
   virtual Vector<m2dPhysics*>& getCollisionPhysicsList(const RectF& sweptRect);
   /// Tests the objects this one may meet while moving for elapsed seconds and
   /// resolves the earliest hit; false without one.
   virtual bool checkCollisions(F32 elapsed, m2dCollisionStatus& status, m2dSceneStats& stats);
   /// Counts the collision, makes both objects' callbacks and the physical response.
   virtual void resolveCollision(m2dCollisionStatus& status, m2dSceneStats& stats);
   bool customCollisionDetection(F32 elapsed, m2dCollisionStatus& status) override;
   /// Marks the status handled.
   void customCollisionResponse(m2dCollisionStatus& status) override;
   /// The script callback "onCollision", when the scene allows it; it runs when the
   /// step is over.
   virtual void onCollision(const m2dCollisionStatus& status);
   /// Runs the script method when the scene's step is over (at once outside a step or a
   /// scene).
   void postStepCallback(const char* method, std::initializer_list<const char*> args);
   /// The queue of the scene's step; outside a scene, one that runs every call at once.
   m2dStepCallbacks& getStepCallbacks();
   /// The earliest hit of a move of elapsed seconds, without moving or responding.
   virtual bool castCollision(F32 elapsed, m2dCollisionStatus& status);
   /// Every hit of such a move, by ascending time, left in the collision list.
   virtual bool castCollisionList(F32 elapsed);
   /// Fixed-step objects move only in whole steps of the scene (pool balls); the rest
   /// once per update with its whole time.
   bool usesFixedTimeStep() const { return mFixedTimeStep; }
   /// Whether the scene's collision check after the object's update may act; a class
   /// that meets everything within its own move clears it, and the scene skips the call.
   bool checksCollisionsAfterUpdate() const { return mChecksAfterUpdate; }
   /// Whether the class's applyForces is the scene object's own, which acts only on a body
   /// with a force on it (its own constant or pending force, or the scene's constant one):
   /// the scene then calls it for such bodies only.
   bool appliesBodyForcesOnly() const { return mBodyForcesOnly; }
   /// What a fixed-step object gets when only part of a step remains.
   virtual void interpolateRemainder(F32 sceneTime, F32 leftover, m2dSceneStats& stats);
   /// The constant forces, then the pending forces into the velocities.
   virtual void applyForces(F32 sceneTime, F32 elapsed, m2dSceneStats& stats);
   /// Moves the object (after its first update), follows its mount, keeps it in its
   /// world limits and counts down its lifetime.
   virtual void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats);
   /// Moves the object through its collisions.
   virtual void integrateWithCollisions(F32 elapsed, m2dSceneStats& stats);
   /// Whether a step of the scene would leave the object as it is, so the scene passes
   /// it by: a plain scene object (no class of its own steps it) at rest, with nothing
   /// that moves, pushes, times or follows it and no collision search of its own.
   bool isIdleInStep() const { return mPlainStep && isPlainObjectIdle(); }
   /// isIdleInStep, noted on the body when true, so that the step asks again only after
   /// a field it reads was set (the setters of the object's own fields call `wake`).
   bool noteIdleInStep()
   {
      if (!isIdleInStep())
         return false;
      mPhysics.noteIdle();
      return true;
   }
   /// The step found the object idle and none of what it read has changed since; the
   /// scene's constant force, which it read too, is the scene's to test.
   bool isNotedIdleInStep() const { return mPhysics.isIdleNoted(); }
   /// Drawing: the base draws nothing of its own, only the debug overlays.
   virtual void renderObject(const RectF& view, const RectF& clip);
   virtual void renderUnderlay() {}
   virtual bool hasUnderlay() { return false; }
   /// Objects that draw faster side by side (sharing their textures) answer one non-null
   /// key: objects of a key that follow one another in the draw order (from layer to
   /// layer, or in the underlay pass), or that only objects they do not meet come between
   /// (getRenderFootprint), are drawn as one run by the first one's run drawing. Null
   /// draws alone.
   virtual const void* getRenderRunKey() { return nullptr; }
   /// Where in the world the object's drawing may lay pixels down, for the render pass
   /// to tell which objects' draws may change order; false when it may draw anywhere.
   /// Asked just before the object is held for drawing in a pass.
   virtual bool getRenderFootprint(VgxDrawBox& /*box*/) { return false; }
   /// Draws `count` objects of this one's run key in their order, each with its clip.
   virtual void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view);
   virtual void renderUnderlayRun(m2dSceneObject* const* objects, U32 count);
   /// Reads the object's stream: its number in the run, then each class level's block
   /// from this class down (m2dSceneObjectStream.cpp). Read for a copy, the object
   /// keeps its draw-order key.
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   /// Writes the object's stream as number index of the save run serial; an object
   /// asked again in the same run writes nothing.
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);
   /// Told after the object joined a scene or left one (getSceneGraph() says which).
   virtual void onSceneGraphChanged() {}

   // ---- Streams, copies and clones ----------------------------------------------------
   /// The object's number in the stream last read or written.
   U32 getStreamIndex() const { return mStreamIndex; }
   /// The version of the "2DAZ" block saveStream writes: 9, or 8 for older readers.
   void setStreamVersion(U32 version) { mStreamLevel.version = version; }
   /// A new object of the same class in the same scene with everything the stream
   /// carries (m2dSceneObjectCopy.cpp); null, with a warning, on failure.
   m2dSceneObject* clone();
   /// Takes over everything a source of the same class streams; joins its scene.
   bool copy(m2dSceneObject* source);
   /// The object's stream alone in a file.
   bool saveCopy(const char* fileName);
   bool loadCopy(const char* fileName);

   // ---- State ---------------------------------------------------------------------
   bool isEnabled() const { return mState.enabled; }
   /// A number that orders objects as their names do, case folded: the first eight
   /// folded bytes of the name, the first the highest (objects whose numbers are equal
   /// are told apart by their names). Worked out again only when the name changed.
   U64 getNameOrder() const;
   bool isVisible() const { return mState.visible; }
   bool isChild() const { return mChild; }
   bool isPickable() const { return mState.pickable; }
   bool isAlwaysScope() const { return mState.alwaysScope; }
   bool isDeleteRequested() const { return mState.deleteRequested; }
   bool isDeleteReady() const { return mDeleteReady; }
   bool hasUpdated() const { return mHasUpdated; }
   /// Where the container keeps the object (its bins, the last query that saw it).
   const m2dContainerEntry& getContainerEntry() const { return mState.entry; }
   m2dSceneGraph* getSceneGraph() const { return mSceneGraph; }
   m2dBaseDatablock* getConfigDatablock() const { return mConfigDatablock; }
   /// Warns and changes nothing for a layer of 32 or more.
   void setLayer(U32 layer);
   void setGroup(U32 group);
   U32 getLayer() const { return mLayer; }
   U32 getGroup() const { return mGroup; }
   U32 getLayerBit() const { return mState.layerBit; }
   U32 getGroupBit() const { return mState.groupBit; }
   S32 getDrawOrderKey() const { return mDrawOrderKey; }
   void setDrawOrderKey(S32 key) { mDrawOrderKey = key; }
   /// Active while its magnitude is at least the tolerance; a step that takes it to 0
   /// safely deletes the object.
   void setLifetime(F32 seconds);
   F32 getLifetime() const { return mLifetime; }
   bool isLifetimeActive() const { return mLifetimeActive; }
   /// The object named or numbered so, when it is a scene object.
   static m2dSceneObject* findSceneObject(const char* nameOrId);

   // ---- Spatial configuration -------------------------------------------------------
   m2dPhysics& getPhysics() { return mPhysics; }
   const m2dPhysics& getPhysics() const { return mPhysics; }
   const m2dVector& getPosition() const { return mPhysics.getPosition(); }
   /// Stores the position; the figures follow at the next spatial update.
   void setPosition(const m2dVector& position) { mPhysics.setPosition(position); }
   /// Recomputes the corners, bounds and the object's bins when the body is spatially
   /// dirty, the object enabled and in a scene (links first, when asked); true when the
   /// container took the new place.
   bool updateSpatialConfig(bool updateLinks)
   {
      if (updateLinks)
         updateLinkPoints();
      // Asked several times in every step of a moving object, and mostly nothing changed.
      return mPhysics.isSpatialDirty() && mState.enabled && mSceneGraph && placeInScene();
   }
   /// Where the object is drawn between fixed steps: extrapolated over the leftover time.
   m2dVector getRenderPosition() const { return mPhysics.getPosition() + mPhysics.getLinearVelocity() * mLeftoverTime; }
   /// A world point in the object's own space, its edges at −1 and +1.
   m2dVector getLocalPoint(const m2dVector& world) const;
   const m2dVector* getLocalCorners() const { return mLocalCorners; }
   const m2dVector* getWorldCorners() const { return mWorldCorners; }
   const RectF& getLocalRect() const { return mLocalRect; }
   const RectF& getWorldClipRect() const { return mState.worldClipRect; }
   F32 getWorldMinX() const { return mWorldMinX; }
   F32 getWorldMaxX() const { return mWorldMaxX; }
   F32 getWorldMinY() const { return mWorldMinY; }
   F32 getWorldMaxY() const { return mWorldMaxY; }
   bool getFlipX() const { return mFlipX; }
   bool getFlipY() const { return mFlipY; }
   void setFlip(bool flipX, bool flipY);
   F32 getRenderScale() const { return mRenderScale; }
   void setRenderScale(F32 scale) { mRenderScale = scale; }
   F32 getLeftoverTime() const { return mLeftoverTime; }
   /// Kept in (−360, 360).
   void setMountRotation(F32 degrees);
   F32 getMountRotation() const { return mMountRotation; }

   static m2dVector localToWorldPoint(const m2dRotationMatrix& matrix, const m2dVector& point,
                                      const m2dVector& position)
   {
      return point.rotate(matrix) + position;
   }
   static m2dVector worldToLocalPoint(const m2dRotationMatrix& matrix, const m2dVector& point,
                                      const m2dVector& position)
   {
      return (point - position).rotate(matrix);
   }
   static void transformRectPoints(const m2dRotationMatrix& matrix, const m2dVector local[4],
                                   const m2dVector& position, m2dVector world[4]);
   /// Inside or on the box the two corners span, in any order.
   static bool isPointInBox(const m2dVector& point, const m2dVector& a, const m2dVector& b);
   /// Slab clipping: whether the segment meets the box, and the fraction where it enters.
   static bool clipLineToBox(const m2dVector& start, const m2dVector& end, const m2dVector& boxMin,
                             const m2dVector& boxMax, F32* fraction);

   // ---- Mounting and link points -----------------------------------------------------
   /// The node index on the parent, or −1 when refused (every check is made before an
   /// existing mount is let go).
   S32 mount(m2dSceneObject* parent, const m2dVector& offset, F32 force, bool trackRotation, bool sendToMount,
             bool ownedByMount, bool inheritAttributes);
   bool dismount();
   bool isMounted() const { return !mMountParent.isNull(); }
   m2dSceneObject* getMountParent() const { return mMountParent; }
   const m2dVector& getMountOffset() const { return mMountOffset; }
   F32 getMountForce() const { return mMountForce; }
   void setMountForce(F32 force) { mMountForce = m2dIsNotZero(force) ? force : 0.0f; }
   /// Mounted with a force below the tolerance: moved only by the parent.
   bool isRigidlyMounted() const { return isMounted() && !m2dIsNotZero(mMountForce); }
   /// Follows the mount node: at once when rigid, else drawn at the mount force.
   void updateMount(F32 elapsed);
   U32 addLinkPoint(const m2dVector& offset);
   /// Null, with a warning, for an index past the list.
   m2dLinkPoint* getMountNode(S32 index);
   void removeMountNode(S32 index);
   U32 getLinkCount() const { return mLinkPoints.size(); }
   /// The world positions of the link points from the render position and rotation.
   void updateLinkPoints()
   {
      // Asked at every step of every object, and most have none.
      if (!mLinkPoints.empty())
         placeLinkPoints();
   }
   /// Tells every mounted object that this one is leaving its scene.
   void releaseMountedChildren();

   // ---- World limits, timer and casts -------------------------------------------------
   /// Refuses an unknown mode, and an area above 10000 units across unless the mode is
   /// OFF, with a warning.
   void setWorldLimit(m2dWorldLimitMode mode, const m2dVector& min, const m2dVector& max, bool callback);
   m2dWorldLimitMode getWorldLimitMode() const { return mWorldLimitMode; }
   const m2dVector& getWorldLimitMin() const { return mWorldLimitMin; }
   const m2dVector& getWorldLimitMax() const { return mWorldLimitMax; }
   bool getWorldLimitCallback() const { return mWorldLimitCallback; }
   /// Calls "onTimer" every period (milliseconds of simulation time, at least 1).
   void setTimerOn(F64 periodMs);
   void setTimerOff();
   /// The hits castCollisionList left; the caller empties it.
   Vector<m2dCollisionStatus>& getCollisionList() { return mCollisionList; }
   /// Degrees per second the mount rotation turns; active from the tolerance on.
   void setAutoMountRotation(F32 degreesPerSecond)
   {
      mAutoMountRotation = degreesPerSecond;
      mAutoMountRotationActive = m2dIsNotZero(degreesPerSecond);
      wake();
   }
   F32 getAutoMountRotation() const { return mAutoMountRotation; }

   // ---- Collision settings (the checking setters warn and change nothing on a bad value)
   void setCollisionActive(bool send, bool receive);
   bool getCollisionActiveSend() const { return mState.collisionActiveSend; }
   bool getCollisionActiveReceive() const { return mCollisionActiveReceive; }
   void setCollisionPhysics(bool send, bool receive)
   {
      mCollisionPhysicsSend = send;
      mCollisionPhysicsReceive = receive;
   }
   bool getCollisionPhysicsSend() const { return mCollisionPhysicsSend; }
   bool getCollisionPhysicsReceive() const { return mCollisionPhysicsReceive; }
   void setCollisionMasks(U32 groupMask, U32 layerMask)
   {
      mState.collisionGroupMask = groupMask;
      mState.collisionLayerMask = layerMask;
   }
   U32 getCollisionGroupMask() const { return mState.collisionGroupMask; }
   U32 getCollisionLayerMask() const { return mState.collisionLayerMask; }
   void setCollisionCallback(bool on) { mCollisionCallback = on; }
   bool getCollisionCallback() const { return mCollisionCallback; }
   void setCollisionSuppress(bool on)
   {
      mState.collisionSuppress = on;
      wake();
   }
   bool getCollisionSuppress() const { return mState.collisionSuppress; }
   void setCollisionPolyScale(const m2dVector& scale);
   void setCollisionEllipseScale(const m2dVector& scale);
   void setCollisionPolyPrimitive(S32 vertexCount);
   void setCollisionPolyCustom(S32 vertexCount, const char* definition);
   /// Copies a collision material's values; "" does nothing.
   void setCollisionMaterial(const char* name);
   void setFriction(F32 friction);
   void setRestitution(F32 restitution);
   void setRelaxation(F32 relaxation);
   void setDensity(F32 density);
   void setDamping(F32 damping);

   // ---- Drawing settings ------------------------------------------------------------
   bool getBlending() const { return mBlending; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   void setBlending(bool blending, S32 srcFactor, S32 dstFactor)
   {
      mBlending = blending;
      mSrcBlendFactor = srcFactor;
      mDstBlendFactor = dstFactor;
   }
   const ColorF& getBlendColour() const { return mBlendColour; }
   U32 getDebugMask() const { return mDebugMask; }
   void setDebugOn(U32 mask) { mDebugMask |= mask; }
   void setDebugOff(U32 mask) { mDebugMask &= ~mask; }
   bool getUseMouseEvents() const { return mUseMouseEvents; }
   void setUseMouseEvents(bool on) { mUseMouseEvents = on; }
   /// Blending as set (factors and blend colour), or blending off and white.
   void setBlendOptions();
   /// The colour setBlendOptions makes current.
   ColorF getDrawColour() const { return mBlending ? mBlendColour : ColorF(1.0f, 1.0f, 1.0f, 1.0f); }
   /// True when renderObject draws debug overlays over the object.
   bool hasDebugOverlays() const;
   /// Blending off and white: what the render pass leaves behind.
   static void resetBlendOptions();

   // ---- Attached GUI control and the camera mounted on the object -----------------------
   /// Keeps the control on the object inside the window (moving it there when it is
   /// elsewhere): centred on the object, or covering its on-screen box with sizeControl.
   /// Refuses, with a warning, a control that holds the window.
   void attachGuiControl(GuiControl* control, m2dSceneWindow* window, bool sizeControl);
   /// Forgets control and window; the control stays where it is.
   void detachGuiControl();
   /// Places the attached control (resized only when its place changed, unless forced).
   void updateAttachedGui(bool force);
   GuiControl* getAttachedGuiControl() const;
   m2dSceneWindow* getAttachedWindow() const;
   /// The scene window whose camera is mounted on the object, if any.
   m2dSceneWindow* getCameraMountWindow() const;
   void setCameraMountWindow(m2dSceneWindow* window);

   DECLARE_CONOBJECT(m2dSceneObject);

protected:
   // m2dPhysicsOwner
   bool isPhysicsAllowed() override;

   /// Derived classes that own this object (a tile map its layers) set it: safe
   /// deletion then leaves it to them, and scene files skip it.
   void setChild(bool child) { mChild = child; }
   void setPickable(bool pickable)
   {
      mState.pickable = pickable;
      mState.filterChanged();
   }
   void setAlwaysScope(bool alwaysScope) { mState.alwaysScope = alwaysScope; }
   /// Which collision directions the class allows at all.
   void setCollisionAllowed(bool send, bool receive)
   {
      mSendCollisionAllowed = send;
      mReceiveCollisionAllowed = receive;
   }
   /// Set by a class whose objects step in whole fixed steps.
   void setFixedTimeStep(bool fixed) { mFixedTimeStep = fixed; }
   /// Cleared by a class whose checkCollisions does nothing after its own update.
   void setChecksCollisionsAfterUpdate(bool checks) { mChecksAfterUpdate = checks; }
   /// Set by a class that keeps the scene object's applyForces (plain scene objects have
   /// it set when they are added).
   void setAppliesBodyForcesOnly(bool only) { mBodyForcesOnly = only; }
   /// For classes that take a configuration by other means than the field.
   void setConfigDatablock(m2dBaseDatablock* datablock) { mConfigDatablock = datablock; }
   /// While clear, a queued safe deletion waits (a particle effect still playing).
   void setDeleteReady(bool ready) { mDeleteReady = ready; }
   void setLeftoverTime(F32 leftover) { mLeftoverTime = leftover; }
   /// Damping and integration over dt, then the figures.
   void moveFor(F32 dt);
   /// checkCollisions for a move of dt, for a class that meets its contacts within its
   /// own move. A sweep that the container offers no candidate (most, in a step) moves
   /// the object for all of dt at once (moveFor): true. Otherwise false, with the
   /// earliest hit resolved into the status as checkCollisions does; nothing moved but
   /// what the response moved.
   bool moveUnlessMet(F32 dt, m2dCollisionStatus& status, m2dSceneStats& stats);

private:
   /// The figures of updateSpatialConfig from the body.
   void computeSpatialFigures();
   /// The figures and bins of the body's new place; true when the container took it.
   bool placeInScene();
   /// The local corners and rectangle, for the size and flips they were last worked out for.
   void computeLocalFigures();
   /// The tests of `isIdleInStep` for a plain scene object.
   bool isPlainObjectIdle() const;
   /// Drops the step's idle note: every setter of a field of the object's own that
   /// isPlainObjectIdle reads calls it (the body's flags drop it themselves).
   void wake() { mPhysics.clearIdleNote(); }
   /// The link points' world positions (there are some).
   void placeLinkPoints();
   /// Which candidates a collision test takes: a check only those that receive
   /// collisions and are not queued for deletion, a cast every one not suppressed.
   enum class CandidateTest
   {
      Check,
      Cast,
   };
   /// Fills the collision list with the hits of a move of elapsed seconds against the
   /// objects the container offers (kept by ascending time when asked); the status is
   /// the source's, its targets are filled in per body. The candidate list is left
   /// empty; the number of candidates comes back.
   U32 collectHits(F32 elapsed, m2dCollisionStatus& status, CandidateTest test, bool byTime);
   /// collectHits' search: the candidate and collision lists emptied, the container's
   /// candidates for the sweep in the candidate list, their number back.
   U32 findCandidates(F32 elapsed, RectF& swept);
   /// collectHits' test of the candidates found; the candidate list is left empty.
   void testCandidates(F32 elapsed, const RectF& swept, m2dCollisionStatus& status, CandidateTest test, bool byTime);
   /// checkCollisions' response: the earliest hit of the collision list into the
   /// status, the list emptied, the hit resolved; false without one.
   bool resolveEarliestHit(m2dCollisionStatus& status, m2dSceneStats& stats);
   /// The earliest hit of the collision list (the last among equal times).
   const m2dCollisionStatus& earliestHit() const;
   void checkWorldLimits(F32 elapsed);
   /// The reaction at one side.
   void reactToWorldLimit(m2dCollisionStatus& status, const char* side);
   void stepLifetime(F32 elapsed);

   /// What the container's queries read, in the container's pool.
   m2dSpatialState& mState;
   /// Asks the processor for the link to the spatial state, ahead of a read through it.
   /// A reference has no address of its own: it is stored just before the next field.
   void prefetchStateLink() const
   {
      __builtin_prefetch(reinterpret_cast<const char*>(&mClassName) - sizeof(m2dSpatialState*));
   }

   // Script-visible fields.
   const char* mClassName;
   const char* mSuperClassName;
   SimObjectPtr<m2dBaseDatablock> mConfigDatablock;
   SimObjectPtr<SimObject> mCreationSceneGraph;

   bool mChild = false;
   bool mSendCollisionAllowed = true;
   bool mReceiveCollisionAllowed = true;
   bool mDeleteReady = true;
   bool mHasUpdated = false;
   /// The object is of the scene object class itself, whose step `isIdleInStep` knows
   /// (set when it is added, once its class is whole).
   bool mPlainStep = false;
   bool mFixedTimeStep = false;
   bool mChecksAfterUpdate = true;
   bool mBodyForcesOnly = false;
   U32 mDebugMask = 0;

   /// The object's node in its scene's process list, and in the ring of all the
   /// scene's objects (those out of the process list included).
   m2dSceneLink mProcessLink;
   m2dSceneLink mSceneLink;
   m2dSceneGraph* mSceneGraph = nullptr;
   S32 mDrawOrderKey = 0;

   // Mounting.
   SimObjectPtr<m2dSceneObject> mMountParent;
   m2dVector mMountOffset;
   U32 mMountNode = 0;
   F32 mMountForce = 0.0f;
   bool mMountTrackRotation = false;
   bool mMountOwned = false;
   bool mMountInheritAttributes = false;
   F32 mMountRotation = 0.0f;
   Vector<m2dLinkPoint> mLinkPoints;
   m2dRotationMatrix mLinkRotation;
   Vector<m2dMountedChild> mMountedChildren;

   bool mFlipX = false;
   bool mFlipY = false;
   F32 mRenderScale = 1.0f;
   F32 mLeftoverTime = 0.0f;
   U32 mLayer = 0;
   U32 mGroup = 0;
   F32 mLifetime = 0.0f;
   bool mLifetimeActive = false;
   F32 mAutoMountRotation = 0.0f;
   bool mAutoMountRotationActive = false;
   U32 mTimerEventId = 0;

   // World limits; the four boundary bodies exist once a mode other than OFF was set.
   m2dWorldLimitMode mWorldLimitMode = m2dWorldLimitMode::Off;
   m2dVector mWorldLimitMin;
   m2dVector mWorldLimitMax;
   bool mWorldLimitCallback = false;
   std::unique_ptr<m2dWorldLimitBoundaries> mWorldLimitBoundaries;

   // Collision settings.
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsSend = false;
   bool mCollisionPhysicsReceive = false;
   bool mCollisionCallback = false;

   // Drawing settings.
   bool mBlending = true;
   S32 mSrcBlendFactor = 770;
   S32 mDstBlendFactor = 771;
   ColorF mBlendColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   bool mUseMouseEvents = false;

   // Attached GUI control and camera; weak, as scripts may delete either window or control.
   SimObjectPtr<GuiControl> mAttachedGui;
   SimObjectPtr<m2dSceneWindow> mAttachedWindow;
   bool mAttachedGuiSizeControl = false;
   SimObjectPtr<m2dSceneWindow> mCameraMountWindow;

   // Spatial figures.
   m2dVector mLocalCorners[4];
   m2dVector mWorldCorners[4];
   RectF mLocalRect;
   /// What the local corners were worked out from (they change only with the size and the
   /// flips), and whether all their coordinates are finite and not zero.
   struct LocalFigures
   {
      m2dVector size{-1.0f, -1.0f};
      bool flipX = false;
      bool flipY = false;
      bool ordinary = false;
   };
   LocalFigures mLocalFigures;
   F32 mWorldMinX = 0.0f;
   F32 mWorldMaxX = 0.0f;
   F32 mWorldMinY = 0.0f;
   F32 mWorldMaxY = 0.0f;

protected:
   /// The bodies getCollisionPhysicsList offers: the embedded body after registration.
   Vector<m2dPhysics*> mCollisionPhysicsList;
   /// Scratch of the collision checks and casts: candidates, then their hits.
   Vector<m2dSceneObject*> mCandidates;
   Vector<m2dCollisionStatus> mCollisionList;

private:
   m2dPhysics mPhysics;
   /// The name getNameOrder last worked on (names are interned), and its number.
   mutable const char* mOrderedName = nullptr;
   mutable U64 mNameOrder = 0;

   friend struct m2dSceneObjectStreamBody;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DAZ"), 9};
   U32 mStreamIndex = 0;
};
