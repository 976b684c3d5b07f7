// The scene object's life: fields, registration and removal, layers, groups,
// lifetime and safe deletion.
#include "M2d/scene/m2dSceneObject.h"

#include "M2d/scene/m2dBaseDatablock.h"
#include "M2d/scene/m2dMouseCallback.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/scriptNamespaces.h"
#include "console/objects/simBase.h"
#include "console/objects/simDeferredDelete.h"
#include "core/stringTable.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiTypes.h"

#include <typeinfo>

IMPLEMENT_CONOBJECT(m2dSceneObject);

// The spatial state comes from a pool and is held by reference, so the destructor has to give it
// back. Both links start out pointing to themselves, which means in no ring.
m2dSceneObject::m2dSceneObject()
   : mState(*m2dSpatialState::create(this)), mClassName(StringTable->insert("")),
     mSuperClassName(StringTable->insert("")), mProcessLink(this), mSceneLink(this)
{
}

m2dSceneObject::~m2dSceneObject()
{
   // An object destroyed without removal (never registered) leaves no place behind.
   if (mSceneGraph)
      mSceneGraph->removeFromScene(this);
   // Comes last because the state holds the container's entry for the object, which leaving the
   // scene may still need.
   m2dSpatialState::destroy(&mState);
}

void m2dSceneObject::initPersistFields()
{
   Parent::initPersistFields();
   // Has to run before the next line, which passes the registered type to addField.
   m2dBaseDatablock::registerDatablockPtrType();
   addField("config", Typem2dDatablockPtr, Offset(mConfigDatablock, m2dSceneObject));
   addField("scenegraph", TypeSimObjectPtr, Offset(mCreationSceneGraph, m2dSceneObject));
   addField("class", TypeString, Offset(mClassName, m2dSceneObject), "Class of object.");
   addField("superClass", TypeString, Offset(mSuperClassName, m2dSceneObject), "Superclass of object.");
   addField("typeMask", TypeS32, Offset(mTypeMask, m2dSceneObject), "Type of object.");
}

bool m2dSceneObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Linked before anything below can call script, so that "onAdd" finds the methods of the class
   // and superclass namespaces.
   linkScriptNamespaces(this, getClassRep()->getNameSpace(), mClassName, mSuperClassName);
   // Asked here and not in the constructor, where typeid would name this base class for every
   // derived object too. A derived object gets false and keeps its own setting of mBodyForcesOnly.
   mPlainStep = typeid(*this) == typeid(m2dSceneObject);
   if (mPlainStep)
      mBodyForcesOnly = true;
   mPhysics.initialise(getId(), "");
   mPhysics.setOwner(this);
   // Applied before joining the scene, so the graph receives an object that is already configured.
   applyDatablock();
   // An empty field or an object of another class gives null: the object is then registered
   // without a scene, and onAdd still succeeds.
   if (m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(mCreationSceneGraph.getObject()))
      graph->addToScene(this);
   mLinkPoints.clear();
   mCandidates.clear();
   mCollisionList.clear();
   mCollisionPhysicsList.clear();
   // After the clear, the list holds exactly one entry, the object's own body.
   mCollisionPhysicsList.push_back(&mPhysics);
   Con::executef(this, 1, "onAdd");
   return true;
}

void m2dSceneObject::onRemove()
{
   // The script callback runs first, while the object is still in its scene and its namespaces are
   // linked; these are unlinked last.
   Con::executef(this, 1, "onRemove");
   detachGuiControl();
   if (mSceneGraph)
      mSceneGraph->removeFromScene(this);
   mLinkPoints.clear();
   Parent::onRemove();
   unlinkScriptNamespaces(this, getClassRep()->getNameSpace(), mClassName, mSuperClassName);
}

void m2dSceneObject::destroySelf()
{
   // While deletion is deferred, a walk may still hold pointers to this object, so its memory must
   // stay. Otherwise it is freed now and must not be used after the call.
   if (SimDeferredDelete::isOpen())
      SimDeferredDelete::park(this);
   else
      delete this;
}

//------------------------------------------------------------------------------
// Base behaviour of the virtual operations

void m2dSceneObject::setAtRest()
{
   mPhysics.stopMotion();
   // Forces left pending would set the body moving again at the next applyForces.
   mPhysics.clearPendingForces();
}

void m2dSceneObject::safeDelete()
{
   if (mChild)
      return;
   // A graph that is itself deleted or removed gets no new request; the object then goes at once,
   // so callers must not count on it surviving this call.
   if (mSceneGraph && !mSceneGraph->isDeleted() && !mSceneGraph->isRemoved())
      mSceneGraph->addDeleteRequest(this);
   else
      deleteObject();
}

bool m2dSceneObject::getIsPointInObject(const m2dVector& point)
{
   m2dVector normal;
   F32 time;
   // A line of no length, starting and ending at the point, tests the point against the collision
   // shape; the normal and time are discarded.
   return mPhysics.castLine(point, point, normal, time);
}

void m2dSceneObject::sendMouseEvent(const char* callback, const GuiEvent& event, const m2dVector& worldPoint)
{
   m2dExecuteMouseCallback(this, callback, event, worldPoint);
}

Vector<m2dPhysics*>& m2dSceneObject::getCollisionPhysicsList(const RectF&)
{
   return mCollisionPhysicsList;
}

bool m2dSceneObject::customCollisionDetection(F32, m2dCollisionStatus&)
{
   return false;
}

void m2dSceneObject::customCollisionResponse(m2dCollisionStatus& status)
{
   status.handled = true;
}

bool m2dSceneObject::isPhysicsAllowed()
{
   // Without a scene there is nobody to object, so physics is allowed.
   return !mSceneGraph || mSceneGraph->allowObjectPhysics(this);
}

//------------------------------------------------------------------------------
// Layers, groups and lifetime

namespace
{
/// A layer or group number with its bit; out of 0..31 it warns and keeps the old one.
void assignSlot(const char* kind, U32 value, U32& slot, U32& bit)
{
   // Also keeps the shift below defined, as shifting a 32-bit value by 32 is not. A script's -1
   // arrives as 4294967295, is refused here, and is printed as -1 through the signed cast.
   if (value >= 32)
   {
      Con::warnf("m2dSceneObject::set%s - Invalid %s '%d' (0-31).", kind, kind, S32(value));
      return;
   }
   slot = value;
   // Number and bit change together: layer 5 gives bit 32, layer 0 gives bit 1.
   bit = 1u << value;
}
} // namespace

void m2dSceneObject::setLayer(U32 layer)
{
   assignSlot("Layer", layer, mLayer, mState.layerBit);
   // Container queries read the bit from the spatial state, so a change has to be announced to it.
   mState.filterChanged();
}

void m2dSceneObject::setGroup(U32 group)
{
   assignSlot("Group", group, mGroup, mState.groupBit);
   mState.filterChanged();
}

void m2dSceneObject::setLifetime(F32 seconds)
{
   mLifetime = seconds;
   // A lifetime of 0 switches the countdown off instead of deleting the object.
   mLifetimeActive = m2dIsNotZero(seconds);
   // Without this, a resting object already noted as idle would be passed by in each step and its
   // lifetime would not count down.
   wake();
}

m2dSceneObject* m2dSceneObject::findSceneObject(const char* nameOrId)
{
   // Null stands for both an unknown name and an object that is not a scene object.
   return dynamic_cast<m2dSceneObject*>(Sim::findObject(nameOrId));
}
