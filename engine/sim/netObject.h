#pragma once
// NetObject: the base of objects that a connection can mirror on its peer. An object
// says what changed by setting bits in its dirty mask; the masks of all dirty objects
// are folded into their ghost records once per frame (collapseDirtyList), one record
// per connection that ghosts the object. Objects marked scope-always join
// "GhostAlwaysSet" and are sent to every connection.
#include "console/objects/simObject.h"
#include "math/mMathFn.h"
#include "math/mPoint.h"

class BitStream;
class NetConnection;
class NetObject;
struct GhostInfo;

/// While a connection registers a saved ghost-always object, objects that load files
/// in their registration check them (and fail on a missing one, so that it can be
/// downloaded) instead of trusting the sender's.
extern bool gNetMissingFileCheck;

/// What the ghosting end knows of its viewer, handed to the scope and priority
/// operations.
struct CameraScopeQuery
{
   NetObject* camera = nullptr;
   Point3F pos;
   Point3F orientation{0.0f, 1.0f, 0.0f};
   F32 fov = M_PI_F / 4.0f;
   F32 sinFov = 0.7071f;
   F32 cosFov = 0.7071f;
   F32 visibleDistance = 1.0f;
};

class NetObject : public SimObject
{
   typedef SimObject Parent;

public:
   enum NetFlags : U32
   {
      IsGhost = BIT(1),
      ScopeAlways = BIT(6),
      ScopeLocal = BIT(7), ///< ghosted only over an in-process connection
      Ghostable = BIT(8),
   };

   NetObject();
   ~NetObject() override;

   bool onAdd() override;
   void onRemove() override;

   /// How urgently the object's pending changes should go out; later records first.
   virtual F32 getUpdatePriority(CameraScopeQuery* camera, U32 updateMask, S32 updateSkips);
   /// Writes the changes named by the mask; returns the bits still to be sent.
   virtual U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream);
   virtual void unpackUpdate(NetConnection* connection, BitStream* stream);
   /// Puts into scope on the connection what the camera can see.
   virtual void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* camera);

   /// Marks state as changed; the first bits put the object on the dirty list.
   void setMaskBits(U32 bits);
   /// Empties the dirty list, folding every live object's mask into its ghost records.
   static void collapseDirtyList();
   /// For a ghostable object that is not a ghost: send it to every connection.
   void setScopeAlways();
   /// Keeps the object in scope on the connection whatever its scope query says.
   void scopeToClient(NetConnection* connection);
   void clearScopeToClient(NetConnection* connection);
   /// Makes this new object the copy of the peer's object with that ghost index.
   void becomeGhost(U32 index)
   {
      mNetFlags = IsGhost;
      mNetIndex = S32(index);
   }

   U32 getDirtyMask() const { return mDirtyMaskBits; }
   U32 getNetFlags() const { return mNetFlags; }
   void setNetFlags(U32 flags) { mNetFlags = flags; }
   S32 getNetIndex() const { return mNetIndex; }
   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isScopeAlways() const { return (mNetFlags & ScopeAlways) != 0; }
   /// On a ghost of an in-process connection: the object it mirrors.
   NetObject* getServerObject() const { return mServerObject; }
   /// The first object of the dirty list, or null; each links to the next.
   static NetObject* getDirtyListHead() { return mDirtyList; }
   NetObject* getNextDirty() const { return mNextDirtyList; }

   DECLARE_CONOBJECT(NetObject);

protected:
   friend class NetConnection;

   U32 mDirtyMaskBits = 0;
   NetObject* mPrevDirtyList = nullptr;
   NetObject* mNextDirtyList = nullptr;
   /// The ghosting end's object, on a ghost of an in-process connection.
   SimObjectPtr<NetObject> mServerObject;
   U32 mNetFlags = 0;
   S32 mNetIndex = -1;
   /// This object's ghost records, one per connection that ghosts it.
   GhostInfo* mFirstObjectRef = nullptr;

private:
   void unlinkDirty();

   static NetObject* mDirtyList;
};
