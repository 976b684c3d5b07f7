// The scene object's tagged stream: its number in the save run, then the "2DAZ" block
// (versions 8 and 9; 9 adds the mouse-events flag) with the body's "2DPM" stream and
// the mount inside.
#include "M2d/scene/m2dSceneObject.h"

#include "core/color.h"

/// Reads and writes the object's block; a friend of m2dSceneObject.
struct m2dSceneObjectStreamBody
{
   /// The values before the body's stream, in the order of the block.
   struct Fields
   {
      // Members are declared in the order fieldsOf fills them, because its brace list is
      // positional. A new member needs the same place there and a step in transfer.
      bool hasUpdated;
      bool enabled;
      bool visible;
      F32 mountRotation;
      bool flipX;
      bool flipY;
      U32 layer;
      U32 group;
      F32 lifetime;
      // Carried as a plain number. The range is not checked while reading; setWorldLimit refuses a
      // value that is no valid mode.
      U32 worldLimitMode;
      m2dVector worldLimitMin;
      m2dVector worldLimitMax;
      bool worldLimitCallback;
      F32 autoMountRotation;
      bool collisionActiveSend;
      bool collisionActiveReceive;
      bool collisionPhysicsSend;
      bool collisionPhysicsReceive;
      U32 collisionLayerMask;
      U32 collisionGroupMask;
      bool collisionCallback;
      bool collisionSuppress;
      bool blending;
      U32 srcBlendFactor;
      U32 dstBlendFactor;
      ColorI blendColour;
      // The object's signed key travels as unsigned and is cast back in apply, so -1 is held as
      // 4294967295 and becomes -1 again.
      U32 drawOrderKey;
      // In the block from version 9 on; for version 8 the member keeps what fieldsOf put there.
      bool useMouseEvents;
   };

   /// The values after the mounted flag, for a mounted object.
   struct Mount
   {
      // The parent's number in the save run. Loading compares it with the mStreamIndex of the
      // objects read so far.
      U32 parentIndex;
      m2dVector offset;
      F32 force;
      bool trackRotation;
      bool owned;
      bool inheritAttributes;
   };

   // One list of steps serves both directions: save passes a writer and const Fields, load a
   // reader and Fields it may change, so the two orders cannot drift apart. Moving, removing or
   // retyping a value makes existing blocks unreadable; an added value belongs behind a version
   // test like the last one.
   template <class Transfer, class FieldSet>
   static void transfer(Transfer& io, FieldSet& f, U32 version)
   {
      io(f.hasUpdated)(f.enabled)(f.visible)(f.mountRotation)(f.flipX)(f.flipY)(f.layer)(f.group)(f.lifetime);
      io(f.worldLimitMode)(f.worldLimitMin)(f.worldLimitMax)(f.worldLimitCallback)(f.autoMountRotation);
      io(f.collisionActiveSend)(f.collisionActiveReceive)(f.collisionPhysicsSend)(f.collisionPhysicsReceive);
      io(f.collisionLayerMask)(f.collisionGroupMask)(f.collisionCallback)(f.collisionSuppress);
      io(f.blending)(f.srcBlendFactor)(f.dstBlendFactor)(f.blendColour)(f.drawOrderKey);
      // Reading this from a version 8 block would take the first bytes of the body's stream for
      // the flag and shift everything after it.
      if (version >= 9)
         io(f.useMouseEvents);
   }

   // Chosen over the other overload by its two arguments. Like that one, it fixes the order for
   // writing and reading alike.
   template <class Transfer, class MountSet>
   static void transfer(Transfer& io, MountSet& m)
   {
      io(m.parentIndex)(m.offset)(m.force)(m.trackRotation)(m.owned)(m.inheritAttributes);
   }

   // Snapshot of the object's present values, used by save as the data to write and by load as the
   // starting values.
   static Fields fieldsOf(const m2dSceneObject& o)
   {
      // The values match the members by position alone. Two neighbouring bools in the wrong order
      // would still compile and would silently exchange their meaning in the stream.
      return Fields{o.mHasUpdated,
                    o.isEnabled(),
                    o.isVisible(),
                    o.mMountRotation,
                    o.mFlipX,
                    o.mFlipY,
                    o.mLayer,
                    o.mGroup,
                    o.mLifetime,
                    U32(o.mWorldLimitMode),
                    o.mWorldLimitMin,
                    o.mWorldLimitMax,
                    o.mWorldLimitCallback,
                    o.mAutoMountRotation,
                    o.getCollisionActiveSend(),
                    o.mCollisionActiveReceive,
                    o.mCollisionPhysicsSend,
                    o.mCollisionPhysicsReceive,
                    o.getCollisionLayerMask(),
                    o.getCollisionGroupMask(),
                    o.mCollisionCallback,
                    o.getCollisionSuppress(),
                    o.mBlending,
                    U32(o.mSrcBlendFactor),
                    U32(o.mDstBlendFactor),
                    o.mBlendColour.toColorI(),
                    U32(o.mDrawOrderKey),
                    o.mUseMouseEvents};
   }

   // Writes the fields, the body's stream, the mounted flag and, when mounted, the mount values.
   // load takes them in this same order, so a change here needs its counterpart there.
   template <U32 Version>
   static bool save(m2dSceneObject& object, Stream& stream, U32 serial, U32 index)
   {
      m2dFieldWriter out(stream);
      const Fields f = fieldsOf(object);
      transfer(out, f, Version);
      // The body writes to the same stream directly, so the fields must have gone out without
      // error before it starts.
      if (!out.ok() || !object.mPhysics.saveStream(stream, serial, index))
         return false;
      m2dSceneObject* parent = object.mMountParent;
      out(parent != nullptr);
      if (parent)
      {
         // The parent is named by its mStreamIndex, which saveStream sets. The number is therefore
         // meaningful only when the parent has been saved earlier in the same run.
         const Mount m{parent->mStreamIndex,  object.mMountOffset,   object.mMountForce,
                       object.mMountTrackRotation, object.mMountOwned, object.mMountInheritAttributes};
         transfer(out, m);
      }
      return out.ok();
   }

   // Fields are read into a local set first, so a failure there leaves the object as it was. A
   // failure after apply returns false with the new settings already in place; nothing is rolled
   // back.
   template <U32 Version>
   static bool load(m2dSceneObject& object, Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects,
                    bool copy)
   {
      // Starting from the object's own values leaves no member undefined, including
      // useMouseEvents, which version 8 does not supply.
      Fields f = fieldsOf(object);
      m2dFieldReader in(stream);
      transfer(in, f, Version);
      if (!in.ok() || !object.mPhysics.loadStream(stream, graph, objects, copy))
         return false;
      // Settings are applied only once both the fields and the body have been read, and before the
      // mount, which then acts on an object that already has its loaded state.
      apply(object, f, Version, copy);

      bool mounted = false;
      if (!in(mounted).ok())
         return false;
      if (!mounted)
         return true;
      Mount m{};
      transfer(in, m);
      if (!in.ok())
         return false;
      // The parent is found among the objects read before; a copy has none and stays
      // unmounted.
      for (m2dSceneObject* parent : objects)
      {
         // The first object with the number is taken. A mount that answers -1 fails the whole
         // load, while a number that matches nothing ends below in success.
         if (parent->mStreamIndex == m.parentIndex)
            return object.mount(parent, m.offset, m.force, m.trackRotation, false, m.owned, m.inheritAttributes) != -1;
      }
      return true;
   }

   /// Through the setters, whose checks and warnings apply.
   static void apply(m2dSceneObject& object, const Fields& f, U32 version, bool copy)
   {
      // Set directly, unlike most values here, which pass through a setter.
      object.mHasUpdated = f.hasUpdated;
      object.wake();
      object.setEnabled(f.enabled);
      object.setVisible(f.visible);
      object.setMountRotation(f.mountRotation);
      object.setFlip(f.flipX, f.flipY);
      object.setLayer(f.layer);
      object.setGroup(f.group);
      object.setLifetime(f.lifetime);
      // A refused mode or an oversized area only warns: the object keeps its earlier limits, and
      // the load still succeeds because apply reports nothing back.
      object.setWorldLimit(m2dWorldLimitMode(f.worldLimitMode), f.worldLimitMin, f.worldLimitMax,
                           f.worldLimitCallback);
      object.setAutoMountRotation(f.autoMountRotation);
      object.setCollisionActive(f.collisionActiveSend, f.collisionActiveReceive);
      object.setCollisionPhysics(f.collisionPhysicsSend, f.collisionPhysicsReceive);
      // The setter takes the group mask first, while the block holds the layer mask first. Both
      // are U32, so the compiler would not notice an exchange.
      object.setCollisionMasks(f.collisionGroupMask, f.collisionLayerMask);
      object.setCollisionCallback(f.collisionCallback);
      object.setCollisionSuppress(f.collisionSuppress);
      object.setBlending(f.blending, S32(f.srcBlendFactor), S32(f.dstBlendFactor));
      object.setBlendColour(f.blendColour);
      // The key orders objects within a layer, so a copy keeps its own instead of tying with its
      // source.
      if (!copy)
         object.mDrawOrderKey = S32(f.drawOrderKey);
      if (version >= 9)
         object.setUseMouseEvents(f.useMouseEvents);
   }
};

namespace
{
// The number of a row and its template arguments must agree, since the argument alone decides
// whether the mouse-events flag is part of the block.
const m2dStreamHandler<m2dSceneObject> SceneObjectHandlers[] = {
   {8, true, &m2dSceneObjectStreamBody::load<8>, &m2dSceneObjectStreamBody::save<8>},
   {9, false, &m2dSceneObjectStreamBody::load<9>, &m2dSceneObjectStreamBody::save<9>},
};
const m2dStreamTable<m2dSceneObject> SceneObjectStreamTable{"m2dSceneObject", SceneObjectHandlers};
} // namespace

// When startSave declines the serial, nothing is written and the call still counts as a success.
bool m2dSceneObject::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   // Only this first level writes the number; derived levels follow with their blocks.
   mStreamIndex = index;
   if (!stream.writeU32(index))
      return false;
   return m2dSaveStreamLevel(SceneObjectStreamTable, mStreamLevel, *this, stream, serial, index);
}

// Reads the number first, mirroring saveStream. It lands in mStreamIndex before the block is read,
// and objects loaded later find this one as their parent by it.
bool m2dSceneObject::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   if (!m2dFieldReader(stream)(mStreamIndex).ok())
      return false;
   return m2dLoadStreamLevel(SceneObjectStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
