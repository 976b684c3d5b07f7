// The scene object datablock's fields and how a scene object takes them.
#include "M2d/scene/m2dSceneObjectDatablock.h"

#include "M2d/scene/m2dBlendFactors.h"
#include "M2d/physics/m2dCollisionModes.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/physics/m2dWorldLimit.h"
#include "console/console.h"
#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dSceneObjectDatablock);

// Ties each script field name to a member by its offset, so a script's value lands in the
// datablock without passing through a setter. Limits are met only later, when applyDatablock hands
// the values to the object. The names are what scripts write, so renaming one breaks the
// datablocks that use it.
void m2dSceneObjectDatablock::initPersistFields()
{
   // The base class registers its own fields first, so datablocks of this class accept those as
   // well.
   Parent::initPersistFields();
   typedef m2dSceneObjectDatablock Self;
   addField("enabled", TypeBool, Offset(mEnabled, Self));
   addField("visible", TypeBool, Offset(mVisible, Self));
   addField("position", TypePoint2F, Offset(mPosition, Self));
   addField("rotation", TypeF32, Offset(mRotation, Self));
   addField("mountRotation", TypeF32, Offset(mMountRotation, Self));
   addField("flipX", TypeBool, Offset(mFlipX, Self));
   addField("flipY", TypeBool, Offset(mFlipY, Self));
   addField("size", TypePoint2F, Offset(mSize, Self));
   addField("layer", TypeS32, Offset(mLayer, Self));
   addField("group", TypeS32, Offset(mGroup, Self));
   // Enum fields are stored as S32. The table maps between the names scripts use and those
   // numbers, and applyDatablock casts the number back to the enum type.
   addField("worldLimitMode", TypeEnum, Offset(mWorldLimitMode, Self), 1, &m2dWorldLimitModeTable);
   addField("worldLimitMin", TypePoint2F, Offset(mWorldLimitMin, Self));
   addField("worldLimitMax", TypePoint2F, Offset(mWorldLimitMax, Self));
   addField("worldLimitCallback", TypeBool, Offset(mWorldLimitCallback, Self));
   addField("lifetime", TypeF32, Offset(mLifetime, Self));
   addField("autoRotation", TypeF32, Offset(mAutoRotation, Self));
   addField("autoMountRotation", TypeF32, Offset(mAutoMountRotation, Self));
   addField("minLinearVelocity", TypeF32, Offset(mMinLinearVelocity, Self));
   addField("minAngularVelocity", TypeF32, Offset(mMinAngularVelocity, Self));
   addField("maxLinearVelocity", TypeF32, Offset(mMaxLinearVelocity, Self));
   addField("maxAngularVelocity", TypeF32, Offset(mMaxAngularVelocity, Self));
   addField("collisionEllipseSuperscribed", TypeBool, Offset(mCollisionEllipseSuperscribed, Self));
   addField("collisionDetectionMode", TypeEnum, Offset(mCollisionDetectionMode, Self), 1,
            &m2dCollisionDetectionTable);
   addField("collisionResponseMode", TypeEnum, Offset(mCollisionResponseMode, Self), 1, &m2dCollisionResponseTable);
   addField("collisionActiveSend", TypeBool, Offset(mCollisionActiveSend, Self));
   addField("collisionActiveReceive", TypeBool, Offset(mCollisionActiveReceive, Self));
   addField("collisionPhysicsSend", TypeBool, Offset(mCollisionPhysicsSend, Self));
   addField("collisionPhysicsReceive", TypeBool, Offset(mCollisionPhysicsReceive, Self));
   // The masks are signed here because the field type is S32; the default of -1 has all 32 bits
   // set, so it selects all groups or layers from 0 to 31.
   addField("collisionGroupMask", TypeS32, Offset(mCollisionGroupMask, Self));
   addField("collisionLayerMask", TypeS32, Offset(mCollisionLayerMask, Self));
   addField("collisionCallback", TypeBool, Offset(mCollisionCallback, Self));
   addField("collisionSuppress", TypeBool, Offset(mCollisionSuppress, Self));
   addField("collisionPolyScale", TypePoint2F, Offset(mCollisionPolyScale, Self));
   addField("collisionEllipseScale", TypePoint2F, Offset(mCollisionEllipseScale, Self));
   addField("constantForce", TypePoint2F, Offset(mConstantForce, Self));
   addField("graviticConstantForce", TypeBool, Offset(mGraviticConstantForce, Self));
   addField("blending", TypeBool, Offset(mBlending, Self));
   // Source and destination factors are looked up in separate tables, as the script method
   // setBlending also does.
   addField("srcBlendFactor", TypeEnum, Offset(mSrcBlendFactor, Self), 1, &m2dSrcBlendFactorTable);
   addField("dstBlendFactor", TypeEnum, Offset(mDstBlendFactor, Self), 1, &m2dDstBlendFactorTable);
   addField("blendColour", TypeColorI, Offset(mBlendColour, Self));
   addField("useMouseEvents", TypeBool, Offset(mUseMouseEvents, Self));
}

// Copies the datablock's settings into the object, mostly through the same setters scripts use, so
// the values obey the same rules. Each run overwrites what was set on the object since the last
// one, its position included. A new datablock field has no effect on objects until it is also
// passed on here.
void m2dSceneObject::applyDatablock()
{
   // Having no datablock is normal: the object keeps its own values and no warning is given.
   if (!mConfigDatablock)
      return;
   // A datablock that is named but not usable as this class gives null. The object is then left
   // wholly unchanged, since the check comes before the first setter.
   const m2dSceneObjectDatablock* config = m2dUsableDatablock<m2dSceneObjectDatablock>(mConfigDatablock);
   if (!config)
   {
      Con::warnf("m2dSceneObject::onAdd() - m2dSceneObject Datablock is invalid! (%s)", getIdString());
      return;
   }
   setEnabled(config->mEnabled);
   setVisible(config->mVisible);
   // A negative number is as far out of range as a large one.
   setGroup(U32(config->mGroup));
   // The cast turns -1 into 4294967295, so a single upper-bound check is enough to catch negative
   // layers too.
   setLayer(U32(config->mLayer));
   // Position goes straight to the physics body, not through the object's setPosition.
   mPhysics.setPosition(config->mPosition);
   setSize(config->mSize);
   setMountRotation(config->mMountRotation);
   mPhysics.setAutoRotation(config->mAutoRotation);
   setAutoMountRotation(config->mAutoMountRotation);
   setFlip(config->mFlipX, config->mFlipY);
   // Mode, area and callback flag travel in one call, so the object does not pass through a state
   // with the new mode and the old area.
   setWorldLimit(m2dWorldLimitMode(config->mWorldLimitMode), config->mWorldLimitMin, config->mWorldLimitMax,
                 config->mWorldLimitCallback);
   setLifetime(config->mLifetime);
   setCollisionActive(config->mCollisionActiveSend, config->mCollisionActiveReceive);
   setCollisionPhysics(config->mCollisionPhysicsSend, config->mCollisionPhysicsReceive);
   // The cast keeps the bit pattern: -1 becomes 0xFFFFFFFF, which accepts all 32 groups or layers.
   // The group mask comes first, then the layer mask.
   setCollisionMasks(U32(config->mCollisionGroupMask), U32(config->mCollisionLayerMask));
   mPhysics.setCollisionDetection(m2dCollisionDetection(config->mCollisionDetectionMode));
   mPhysics.setCollisionResponse(m2dCollisionResponse(config->mCollisionResponseMode));
   mPhysics.setCollisionEllipseSuperscribed(config->mCollisionEllipseSuperscribed);
   setCollisionCallback(config->mCollisionCallback);
   setCollisionSuppress(config->mCollisionSuppress);
   setCollisionPolyScale(config->mCollisionPolyScale);
   setCollisionEllipseScale(config->mCollisionEllipseScale);
   // Each minimum is clamped to the maximum in force before the new maximum is set.
   mPhysics.setMinLinearVelocity(config->mMinLinearVelocity);
   mPhysics.setMinAngularVelocity(config->mMinAngularVelocity);
   // The maximums must stay after the minimums: moving them up would change which maximum the
   // minimums are clamped against.
   mPhysics.setMaxLinearVelocity(config->mMaxLinearVelocity);
   mPhysics.setMaxAngularVelocity(config->mMaxAngularVelocity);
   mPhysics.setConstantForce(config->mConstantForce, config->mGraviticConstantForce);
   // The factors are passed as the numbers the datablock stores; its defaults, 770 and 771, are
   // the same ones the script method falls back to.
   setBlending(config->mBlending, config->mSrcBlendFactor, config->mDstBlendFactor);
   setBlendColour(config->mBlendColour);
   setUseMouseEvents(config->mUseMouseEvents);
}
