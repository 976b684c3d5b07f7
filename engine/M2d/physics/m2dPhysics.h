#pragma once
// m2dPhysics: the motion and collision-shape state of one body in a scene: position,
// size, rotation, velocities with their limits, forces, damping, material, mass and
// inertia, and the collision shape (an ellipse and a convex polygon of at most 64
// vertices). Every scene object embeds one; the collision tests and responses work on
// pairs of them through a m2dCollisionStatus.
//
// A body reaches its scene object through a m2dPhysicsOwner. A body without one is
// allowed; a body that has only an owner id (tile shapes name their layer) finds its
// owner by id when it needs it.
#include "M2d/physics/m2dCollisionModes.h"
#include "M2d/physics/m2dCollisionStatus.h"
#include "M2d/files/m2dStreamScheme.h"
#include "M2d/scene/m2dVector.h"
#include "core/stringTable.h"
#include "core/tVector.h"

class m2dPhysicsOwner;
class Stream;

class m2dPhysics
{
public:
   enum : U32
   {
      MaxPolygonVertices = 64,
   };

   m2dPhysics();
   virtual ~m2dPhysics() = default;

   /// Resets the motion state, material and polygon; size, scales, modes, density,
   /// mass and inertia settings, immovable and max iterations are kept. The body takes
   /// part in collision tests only after this.
   void initialise(U32 ownerId, const char* ownerName);
   void setOwner(m2dPhysicsOwner* owner) { mOwner = owner; }
   /// The owner set, else the live object the owner id names when it is an owner; null
   /// for neither.
   m2dPhysicsOwner* findOwner() const;
   U32 getOwnerId() const { return mOwnerId; }
   StringTableEntry getOwnerName() const { return mOwnerName; }
   bool isInitialised() const { return mInitialised; }

   // ---- Placement ---------------------------------------------------------------
   /// The owner writes the position directly; the body is then spatially dirty.
   void setPosition(const m2dVector& position)
   {
      mPosition = position;
      setMotionFlag(mSpatialDirty, true);
   }
   /// Components below the tolerance, or negative, become 0.00002.
   void setSize(const m2dVector& size);
   /// Degrees; kept in (−360, 360).
   void setRotation(F32 degrees);
   void setAutoRotation(F32 degreesPerSecond);
   /// Set by every change of position, size or rotation; the owner clears it.
   bool isSpatialDirty() const { return mSpatialDirty; }
   /// For changes the owner makes to its own figures (flips, mounts).
   void markSpatialDirty() { setMotionFlag(mSpatialDirty, true); }
   void clearSpatialDirty() { setMotionFlag(mSpatialDirty, false); }

   const m2dVector& getPosition() const { return mPosition; }
   const m2dVector& getSize() const { return mSize; }
   const m2dVector& getHalfSize() const { return mHalfSize; }
   F32 getRotation() const { return mRotation; }
   F32 getAutoRotation() const { return mAutoRotation; }
   bool getAutoRotationActive() const { return mAutoRotationActive; }
   const m2dRotationMatrix& getRotationMatrix() const { return mRotationMatrix; }
   const m2dRotationMatrix& getInverseRotationMatrix() const { return mInverseRotationMatrix; }

   // ---- Velocities ----------------------------------------------------------------
   /// Speeds above the maximum are scaled down to it, below the minimum become 0.
   void setLinearVelocity(const m2dVector& velocity);
   /// Degrees per second, clamped like the linear velocity.
   void setAngularVelocity(F32 degreesPerSecond);
   void setMinLinearVelocity(F32 speed);
   void setMaxLinearVelocity(F32 speed);
   void setMinAngularVelocity(F32 speed);
   void setMaxAngularVelocity(F32 speed);
   void stopMotion();
   /// The linear velocity as it stands, to be put back exactly (no limits applied
   /// again) after a trial move.
   struct LinearMotion
   {
      m2dVector velocity;
      bool moving = false;
   };
   LinearMotion getLinearMotion() const { return {mLinearVelocity, mLinearMoving}; }
   void restoreLinearMotion(const LinearMotion& motion)
   {
      mLinearVelocity = motion.velocity;
      setMotionFlag(mLinearMoving, motion.moving);
   }

   const m2dVector& getLinearVelocity() const { return mLinearVelocity; }
   F32 getAngularVelocity() const { return mAngularVelocity; }
   F32 getMinLinearVelocity() const { return mMinLinearVelocity; }
   F32 getMaxLinearVelocity() const { return mMaxLinearVelocity; }
   F32 getMinAngularVelocity() const { return mMinAngularVelocity; }
   F32 getMaxAngularVelocity() const { return mMaxAngularVelocity; }
   bool isLinearMoving() const { return mLinearMoving; }
   bool isAngularMoving() const { return mAngularMoving; }

   // ---- The owner's idle note ------------------------------------------------------
   /// The owner notes that a step found it with nothing to do, the body at rest. Every
   /// write of the flags that told it so (spatially dirty, moving, turning, auto
   /// rotation, forces) clears the note: while it stands, none of them has changed.
   void noteIdle() { mIdleNoted = true; }
   void clearIdleNote() { mIdleNoted = false; }
   bool isIdleNoted() const { return mIdleNoted; }

   // ---- Forces --------------------------------------------------------------------
   void setConstantForce(const m2dVector& force, bool gravitic);
   void setPendingForce(const m2dVector& force);
   /// Only for a dynamic body: adds force × force scale to the pending force.
   void addForce(const m2dVector& force);
   /// Only for a dynamic body: adds impulse × force scale to the linear velocity.
   void applyImpulse(const m2dVector& impulse);
   void clearPendingForces();
   /// Suppressed physics stops the body and drops its pending forces.
   void setPhysicsSuppress(bool suppress);

   const m2dVector& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }
   const m2dVector& getPendingForce() const { return mPendingForce; }
   bool getForcePending() const { return mForcePending; }
   bool getPhysicsSuppress() const { return mPhysicsSuppress; }

   // ---- Material, mass and inertia --------------------------------------------------
   void setMass(F32 mass);
   void setInertialMoment(F32 moment);
   /// Stores the density and recomputes mass and inertia (when automatic).
   void setDensity(F32 density);
   void setFriction(F32 friction) { mFriction = friction; }
   void setRestitution(F32 restitution) { mRestitution = restitution; }
   void setRelaxation(F32 relaxation) { mRelaxation = relaxation; }
   void setForceScale(F32 scale) { mForceScale = scale; }
   void setDamping(F32 damping);
   void setAutoMassInertia(bool automatic) { mAutoMassInertia = automatic; }
   void setImmovable(bool immovable) { mImmovable = immovable; }
   /// Mass from the polygon's area and the density, inertia from the polygon.
   void computeMassInertia();

   F32 getMass() const { return mMass; }
   F32 getInverseMass() const { return mInverseMass; }
   F32 getInertialMoment() const { return mInertialMoment; }
   F32 getInverseInertialMoment() const { return mInverseInertialMoment; }
   F32 getDensity() const { return mDensity; }
   F32 getFriction() const { return mFriction; }
   F32 getRestitution() const { return mRestitution; }
   F32 getRelaxation() const { return mRelaxation; }
   F32 getForceScale() const { return mForceScale; }
   F32 getDamping() const { return mDamping; }
   bool getDampingActive() const { return mDampingActive; }
   bool getAutoMassInertia() const { return mAutoMassInertia; }
   bool getImmovable() const { return mImmovable; }

   /// The owner's scene allows physics on it (true without an owner).
   bool isOwnerAllowed() const;
   /// Moved by forces and responses: allowed, not immovable, with a mass.
   bool isDynamic() const;
   bool isStatic() const { return !isDynamic(); }

   // ---- Stepping -------------------------------------------------------------------
   /// Pending force into velocity (unless suppressed), then the pending force is cleared.
   void applyPendingForces(F32 elapsed);
   /// Slows the body by damping × elapsed; never reverses it.
   void applyDamping(F32 elapsed);
   /// Moves and turns the body over the elapsed time.
   void integrate(F32 elapsed);

   // ---- Collision shape ---------------------------------------------------------------
   void setCollisionMaxIterations(U32 iterations) { mCollisionMaxIterations = iterations; }
   /// Refuses Invalid with a warning.
   void setCollisionDetection(m2dCollisionDetection mode);
   void setCollisionResponse(m2dCollisionResponse mode);
   void setCollisionEllipseScale(const m2dVector& scale) { mCollisionEllipseScale = scale; }
   void setCollisionEllipseSuperscribed(bool superscribed) { mCollisionEllipseSuperscribed = superscribed; }
   void setCollisionPolyScale(const m2dVector& scale);
   /// A regular polygon of n vertices (1 a point, 4 the square); at most 64.
   void setCollisionPolyPrimitive(U32 vertexCount);
   /// n vertices from a text of x y pairs in unit space; a polygon that is not convex
   /// falls back to the square. The winding is kept as given.
   void setCollisionPolyCustom(U32 vertexCount, const char* definition);

   U32 getCollisionMaxIterations() const { return mCollisionMaxIterations; }
   m2dCollisionDetection getCollisionDetection() const { return mCollisionDetection; }
   m2dCollisionResponse getCollisionResponse() const { return mCollisionResponse; }
   const m2dVector& getCollisionEllipseScale() const { return mCollisionEllipseScale; }
   bool getCollisionEllipseSuperscribed() const { return mCollisionEllipseSuperscribed; }
   const m2dVector& getCollisionPolyScale() const { return mCollisionPolyScale; }
   /// The polygon in unit space (the square is −1..1).
   const Vector<m2dVector>& getCollisionPolyBasis() const { return mCollisionPolyBasis; }
   /// The basis scaled by half size and polygon scale: the polygon around the position.
   const Vector<m2dVector>& getCollisionPolyLocal() const { return mCollisionPolyLocal; }
   /// +1 when the local polygon winds counter-clockwise (x right, y up), −1 otherwise:
   /// edge normals times this point out of the polygon.
   F32 getCollisionPolyOutwardSign() const { return mCollisionPolyOutwardSign; }
   /// The ellipse's radii: half size times ellipse scale, times √2 when superscribed.
   m2dVector getCollisionEllipseRadii() const;
   /// The circle test's radius: half width times ellipse scale x.
   F32 getCollisionCircleRadius() const { return mHalfSize.x * mCollisionEllipseScale.x; }
   /// Debug drawing of the shape as line loops, by detection mode (the ellipse in 1°
   /// steps, then the polygon); the caller sets colour and state.
   void renderCollisionBounds() const;

   // ---- Collision detection (m2dCollisionDetection.cpp) -----------------------------
   /// The narrow phase: does the status's source, moving for elapsed seconds, meet its
   /// target? The status names both bodies; the caller uses the rest only after true.
   static bool processCollision(F32 elapsed, m2dCollisionStatus& status);
   /// Circles of radius getCollisionCircleRadius; only the source moves.
   static bool testCircles(F32 elapsed, m2dCollisionStatus& status);
   /// The source's ellipse against the target's polygon; only the source moves.
   static bool testEllipsePoly(F32 elapsed, m2dCollisionStatus& status);
   /// Both polygons, both moving.
   static bool testPolys(F32 elapsed, m2dCollisionStatus& status);
   /// The winning axis of the polygon test: the latest entry time, or when every axis
   /// overlaps, the shallowest overlap. False (with a warning) for no axis.
   static bool findMinimumSeperation(m2dVector* axes, F32* values, U32 count, m2dVector& normal, F32& time);

   /// Where a segment first enters the shape, by detection mode: time in [0, 1] along
   /// the segment and the world normal there. A start inside gives time 0.
   bool castLine(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const;
   bool castLineEllipse(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const;
   bool castLinePoly(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const;
   /// Asks the processor for the body's fields that castLine reads, ahead of the cast,
   /// so that a query testing many bodies has their loads overlap.
   void prefetchForLineCast() const
   {
      for (const void* field : {static_cast<const void*>(&mCollisionPolyLocal), static_cast<const void*>(&mPosition),
                                static_cast<const void*>(&mRotationMatrix),
                                static_cast<const void*>(&mInverseRotationMatrix), static_cast<const void*>(&mHalfSize)})
         __builtin_prefetch(field);
   }
   /// The same for the polygon's vertices, once the body's own fields are at hand.
   void prefetchPolygon() const { __builtin_prefetch(mCollisionPolyLocal.address()); }

   // ---- Collision response (m2dCollisionResponse.cpp) -------------------------------
   /// The whole response to a status: overlapping bodies are pushed apart; else the
   /// source is moved up to the impact and velocities change by the response modes.
   static void resolveCollision(m2dCollisionStatus& status, bool fullSeparation);
   static void resolveOverlap(m2dCollisionStatus& status, bool fullSeparation);
   static void separateContact(m2dCollisionStatus& status, U32 contact, bool fullSeparation);
   /// Moves the source to 0.0001 short of the impact.
   static void advanceToCollision(m2dCollisionStatus& status);
   static void applyResponse(m2dCollisionStatus& status);
   /// One impulse at the contact from the source's restitution and friction.
   static void respondRigid(bool applySource, bool applyTarget, m2dCollisionStatus& status, U32 contact);
   /// The velocity reflected about the normal.
   static void respondBounce(bool applySource, bool applyTarget, m2dCollisionStatus& status);
   /// The velocity's part along the normal removed.
   static void respondClamp(bool applySource, bool applyTarget, m2dCollisionStatus& status);

   // ---- Stream "2DPM" (m2dPhysicsStream.cpp) ----------------------------------------
   /// The body's tagged stream, written once per save run (serial).
   virtual bool saveStream(Stream& stream, U32 serial, U32 index);
   /// Reads a tagged stream of any known version; a damaged one fails before any value
   /// is applied.
   virtual bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   /// The version saveStream writes: 4, or an older one for older readers.
   void setStreamVersion(U32 version) { mStreamLevel.version = version; }

private:
   friend struct m2dPhysicsStreamBody;

   /// The local polygon from basis, half size and polygon scale; then mass and inertia.
   void rebuildCollisionPoly();
   /// The one way the flags an idle note stands for are written.
   void setMotionFlag(bool& flag, bool value)
   {
      flag = value;
      mIdleNoted = false;
   }

   m2dStreamLevel mStreamLevel{m2dStreamTag("2DPM"), 4};

   bool mInitialised = false;
   bool mSpatialDirty = true;
   bool mIdleNoted = false;
   U32 mOwnerId = 0;
   StringTableEntry mOwnerName;
   m2dPhysicsOwner* mOwner = nullptr;
   Vector<m2dVector> mCollisionPolyBasis;
   Vector<m2dVector> mCollisionPolyLocal;
   F32 mCollisionPolyOutwardSign = 1.0f;
   U32 mCollisionMaxIterations = 1;
   m2dCollisionDetection mCollisionDetection = m2dCollisionDetection::Polygon;
   m2dCollisionResponse mCollisionResponse = m2dCollisionResponse::Clamp;
   bool mCollisionEllipseSuperscribed = true;
   bool mPhysicsSuppress = false;
   m2dVector mPosition;
   m2dVector mSize{10.0f, 10.0f};
   m2dVector mCollisionEllipseScale{1.0f, 1.0f};
   m2dVector mCollisionPolyScale{1.0f, 1.0f};
   m2dVector mConstantForce;
   bool mConstantForceActive = false;
   bool mConstantForceGravitic = false;
   F32 mRotation = 0.0f;
   F32 mAutoRotation = 0.0f;
   bool mAutoRotationActive = false;
   F32 mDensity = 0.01f;
   F32 mMass = 1.0f;
   F32 mInertialMoment = 16.6f;
   F32 mFriction = 0.3f;
   F32 mRestitution = 0.2f;
   F32 mRelaxation = 0.5f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   bool mDampingActive = false;
   bool mAutoMassInertia = true;
   bool mImmovable = false;
   m2dVector mLinearVelocity;
   F32 mAngularVelocity = 0.0f;
   F32 mMinLinearVelocity = 0.0f;
   F32 mMinAngularVelocity = 0.0f;
   F32 mMaxLinearVelocity = 2500.0f;
   F32 mMaxAngularVelocity = 2500.0f;
   m2dRotationMatrix mRotationMatrix;
   m2dRotationMatrix mInverseRotationMatrix;
   m2dVector mPendingForce;
   bool mForcePending = false;
   bool mLinearMoving = false;
   bool mAngularMoving = false;
   F32 mInverseMass = 1.0f;
   F32 mInverseInertialMoment = 1.0f / 16.6f;
   m2dVector mHalfSize{5.0f, 5.0f};
};
