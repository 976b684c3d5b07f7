/*
 * Implements the base of the control tree: each control sits in its parent's coordinates, and size
 * changes, waking, sleeping and pre-rendering travel down from parent to child. Mouse moves, wheel
 * steps, keys and focus requests travel up instead, until a control keeps them or the tree ends. A
 * control reaches the canvas by climbing its parents, so redraw requests and mouse locks do
 * nothing while it is outside a canvas. Most per-control work needs the awake state, which awaken
 * sets from the leaves up. The tab searches share two static pointers, so one search must finish
 * before another starts.
 */
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simDeferredDelete.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "sim/actionMap.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiControl);

// State of the running tab search: set once findNextTabable has passed the current control, after
// which the first fit control is the answer.
GuiControl* GuiControl::smCurResponder = nullptr;
// The last tabable control a backward or last-control search has met so far.
GuiControl* GuiControl::smPrevResponder = nullptr;

namespace
{
// The table constructor takes the entry count by hand, so a new rule needs the 5 below raised as
// well.
const EnumTable::Enums gHorizEnums[] = {
   {GuiControl::horizResizeRight, "right"},   {GuiControl::horizResizeWidth, "width"},
   {GuiControl::horizResizeLeft, "left"},     {GuiControl::horizResizeCenter, "center"},
   {GuiControl::horizResizeRelative, "relative"},
};
const EnumTable gHorizTable(5, gHorizEnums);
const EnumTable::Enums gVertEnums[] = {
   {GuiControl::vertResizeBottom, "bottom"},  {GuiControl::vertResizeHeight, "height"},
   {GuiControl::vertResizeTop, "top"},        {GuiControl::vertResizeCenter, "center"},
   {GuiControl::vertResizeRelative, "relative"},
};
const EnumTable gVertTable(5, gVertEnums);

/// One axis of parentResized: the new position and size for the rule.
void resizeAxis(S32 rule, S32 oldParent, S32 newParent, S32& position, S32& size)
{
   // Both axes come through here under the horizontal names, so the vertical enum must number its
   // rules in the same order: height as width, top as left.
   const S32 delta = newParent - oldParent;
   switch (rule)
   {
      // A control 100 wide in a parent of 800 lands at 350; one wider than its parent gets a
      // negative position, so that it overhangs both sides.
      case GuiControl::horizResizeCenter:
         position = (newParent - size) >> 1;
         break;
      // The far edge follows the parent's: when it grows from 640 to 800, a width of 200 becomes
      // 360.
      case GuiControl::horizResizeWidth:
         size += delta;
         break;
      // The size stays and the gap to the far edge is kept: with the same growth, position 500
      // becomes 660.
      case GuiControl::horizResizeLeft:
         position += delta;
         break;
      // Both edges are scaled and the size is their difference, so controls that touch still touch
      // after rounding. With a parent going from 200 to 300, position 100 and size 50 give edges
      // 150 and 225, hence size 75. A former parent size of 0 has no ratio and changes nothing.
      case GuiControl::horizResizeRelative:
         if (oldParent != 0)
         {
            const S32 left = newParent * position / oldParent;
            const S32 right = newParent * (position + size) / oldParent;
            position = left;
            size = right - left;
         }
         break;
      default:
         break;
   }
}

/// The profile name derived from a class name: the text before "Ctrl" and "Profile".
/// Null for a class name that starts with "Ctrl".
const char* deriveProfileName(const char* className, char* buffer, U32 size)
{
   // "GuiButtonCtrl" gives "GuiButtonProfile"; a name without "Ctrl" is used whole, so
   // "GuiControl" gives "GuiControlProfile".
   const char* ctrl = std::strstr(className, "Ctrl");
   if (ctrl == className)
      return nullptr;
   const size_t stem = ctrl ? size_t(ctrl - className) : std::strlen(className);
   // sizeof counts the terminator, so the check covers the whole result; a name too long for the
   // buffer gives null, not a cut-off name.
   if (stem + sizeof("Profile") > size)
      return nullptr;
   std::memcpy(buffer, className, stem);
   std::memcpy(buffer + stem, "Profile", sizeof("Profile"));
   return buffer;
}
} // namespace

// The strings start as the table's empty entry and not as null, because later code reads their
// first character without a null check. A new control is visible but inactive, so onAction does
// nothing until it is made active.
GuiControl::GuiControl()
   : mClassName(StringTable->insert("")), mSuperClassName(StringTable->insert("")), mProfile(nullptr),
     mVisible(true), mActive(false), mAwake(false), mLayer(0), mBounds(0, 0, 64, 64), mMinExtent(8, 2),
     mHorizSizing(horizResizeRight), mVertSizing(vertResizeBottom), mConsoleVariable(StringTable->insert("")),
     mConsoleCommand(StringTable->insert("")), mAltConsoleCommand(StringTable->insert("")),
     mAcceleratorKey(StringTable->insert("")), mHeldProfile(nullptr)
{
}

GuiControl::~GuiControl()
{
   if (mHeldProfile)
      mHeldProfile->letGo();
}

// "position" and "extent" are the two halves of mBounds. A write through these fields goes
// straight to memory and doesn't run resize, so children aren't told and the minimum extent isn't
// applied.
void GuiControl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Parent");
   addField("profile", TypeGuiProfile, Offset(mProfile, GuiControl));
   addField("horizSizing", TypeEnum, Offset(mHorizSizing, GuiControl), 1, &gHorizTable);
   addField("vertSizing", TypeEnum, Offset(mVertSizing, GuiControl), 1, &gVertTable);
   addField("position", TypePoint2I, Offset(mBounds.point, GuiControl));
   addField("extent", TypePoint2I, Offset(mBounds.extent, GuiControl));
   addField("minExtent", TypePoint2I, Offset(mMinExtent, GuiControl));
   addField("visible", TypeBool, Offset(mVisible, GuiControl));
   addDeprecatedField("modal");
   addDeprecatedField("setFirstResponder");
   addField("variable", TypeString, Offset(mConsoleVariable, GuiControl));
   addField("command", TypeString, Offset(mConsoleCommand, GuiControl));
   addField("altCommand", TypeString, Offset(mAltConsoleCommand, GuiControl));
   addField("accelerator", TypeString, Offset(mAcceleratorKey, GuiControl));
   addField("class", TypeString, Offset(mClassName, GuiControl));
   addField("superClass", TypeString, Offset(mSuperClassName, GuiControl));
   endGroup("Parent");
}

//------------------------------------------------------------------------------
// Object model

bool GuiControl::processArguments(S32, const char**)
{
   return true;
}

// Builds the script namespace as a chain from the class through superClass and class to the
// object's name, each link the child of the one before. Empty names and failed links are skipped,
// so the last one that worked becomes the control's namespace. The script onAdd runs last, when
// that chain is in place.
bool GuiControl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   const char* current = getClassRep()->getClassName();
   const char* links[] = {mSuperClassName, mClassName, getName()};
   for (const char* name : links)
   {
      if (name && *name && Con::linkNamespaces(current, name))
         current = name;
   }
   setNamespace(Con::lookupNamespace(StringTable->insert(current)));
   SimGroup* guiGroup = nullptr;
   // Gives the new control a home group if there is one; it leaves that group when it is added to
   // a parent.
   if (Sim::findObject("GuiGroup", guiGroup))
      guiGroup->addObject(this);
   Con::executef(this, 1, "onAdd");
   return true;
}

void GuiControl::onRemove()
{
   // Script hears first, while the control still has its place in the tree; the focus is cleared
   // before the base class takes it apart, as that needs the parent chain.
   Con::executef(this, 1, "onRemove");
   clearFirstResponder();
   Parent::onRemove();
   if (GuiControl* parent = getParent())
      parent->onChildRemoved(this);
}

// While a deferral scope is open, as in awaken, sleep or a frame, the object is only parked, so
// callers up the stack can still read its members.
void GuiControl::destroySelf()
{
   if (SimDeferredDelete::isOpen())
      SimDeferredDelete::park(this);
   else
      delete this;
}

void GuiControl::onStaticModified(const char* fieldName)
{
   Parent::onStaticModified(fieldName);
   // A field write can replace mProfile behind the control's back, so the hold is brought into
   // line after each one.
   syncProfileHold();
}

// mHeldProfile remembers which profile the control really holds, apart from mProfile, which field
// writes can change. The destructor lets go of the former.
void GuiControl::syncProfileHold()
{
   moveProfileHold(mHeldProfile, mProfile);
}

// Puts the control to sleep for an edit, so that the old profile's use count is given back before
// the fields change. onSleep clears mAwake; it is set again only as a mark for inspectPostApply.
void GuiControl::inspectPreApply()
{
   if (mAwake)
   {
      onSleep();
      mAwake = true;
   }
}

void GuiControl::inspectPostApply()
{
   if (mAwake)
   {
      // onWake refuses a control that is marked awake, so the mark is cleared first.
      mAwake = false;
      onWake();
   }
}

// Anything that isn't a control is dropped here; this is what lets the child loops use
// static_cast. A control that is already a child is left alone and keeps its place in the order.
// In an awake parent the new child is woken before the parent is told of it.
void GuiControl::addObject(SimObject* object)
{
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   if (!child || child->getGroup() == this)
      return;
   Parent::addObject(child);
   // Waking may delete the child (a failed wake): hold it weakly from here on.
   SimObjectPtr<GuiControl> added = child;
   if (mAwake)
      child->awaken();
   if (added.isNull())
      return;
   if (GuiControl* parent = added->getParent())
      parent->onChildAdded(added);
}

void GuiControl::removeObject(SimObject* object)
{
   // The child sleeps while it is still in the tree, because onSleep climbs to the canvas to
   // release the mouse and clears focus along the parents.
   if (mAwake)
   {
      if (GuiControl* child = dynamic_cast<GuiControl*>(object))
         child->sleep();
   }
   // A group fills the gap with its last member; child order is drawing and dialog
   // order, so the child leaves from the end instead.
   reOrder(object);
   Parent::removeObject(object);
}

//------------------------------------------------------------------------------
// Tree

GuiControl* GuiControl::getParent() const
{
   return dynamic_cast<GuiControl*>(getGroup());
}

GuiCanvas* GuiControl::getRoot() const
{
   const GuiControl* top = this;
   // The canvas has no parent and so gets null for itself, as does a control whose topmost parent
   // isn't a canvas. Callers must handle both.
   if (!getParent())
      return nullptr;
   while (GuiControl* parent = top->getParent())
      top = parent;
   return dynamic_cast<GuiCanvas*>(const_cast<GuiControl*>(top));
}

// Adds up the positions from this control to the top: with the control at 10, 5 in a dialog at
// 100, 50 and the canvas at 0, 0, the local point 3, 4 becomes 113, 59.
Point2I GuiControl::localToGlobalCoord(const Point2I& src) const
{
   Point2I result = src;
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      result += walk->getPosition();
   return result;
}

Point2I GuiControl::globalToLocalCoord(const Point2I& src) const
{
   Point2I result = src;
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      result -= walk->getPosition();
   return result;
}

// Wakes the children before the control itself, so that when onWake looks for a first tabable
// control its children already count as awake. A control whose onWake fails is deleted.
void GuiControl::awaken()
{
   if (mAwake)
      return;
   SimDeferredDelete::Scope deferFrees;
   // Children's wakes run script and may delete siblings: walk a weak snapshot.
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      if (child && child->getGroup() == this && !child->isAwake())
         child->awaken();
   }
   // A child's script may have woken or deleted this control in the meantime; the deferral scope
   // keeps the members readable for this test.
   if (mAwake || isDeleted())
      return;
   if (!onWake())
   {
      Con::errorf("GuiControl::awaken: failed onWake for obj: %s", getName() ? getName() : "");
      deleteObject();
   }
}

// The children go first, each while its parents are still awake. The weak snapshot and the group
// test skip those that script deletes or moves on the way.
void GuiControl::sleep()
{
   if (!mAwake)
      return;
   SimDeferredDelete::Scope deferFrees;
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      if (child && child->getGroup() == this && child->isAwake())
         child->sleep();
   }
   if (mAwake)
      onSleep();
}

// A sleeping control stops the walk for its whole branch. Children come before their parent, so
// onPreRender can build on what they have prepared.
void GuiControl::preRender()
{
   if (!mAwake)
      return;
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      if (child && child->getGroup() == this)
         child->preRender();
   }
   onPreRender();
}

void GuiControl::messageSiblings(S32 message)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   for (SimObject* object : *parent)
   {
      GuiControl* sibling = static_cast<GuiControl*>(object);
      if (sibling != this)
         sibling->onMessage(this, message);
   }
}

//------------------------------------------------------------------------------
// Waking and sleeping

bool GuiControl::onWake()
{
   if (mAwake)
      return false;
   // A missing profile is looked up by the derived class name, then as GuiDefaultProfile; with
   // neither, waking fails and awaken deletes the control.
   if (!mProfile)
   {
      char buffer[256];
      GuiControlProfile* profile = nullptr;
      if (const char* name = deriveProfileName(getClassName(), buffer, sizeof(buffer)))
         Sim::findObject(name, profile);
      if (!profile)
         Sim::findObject("GuiDefaultProfile", profile);
      if (!profile)
      {
         Con::errorf("GuiControl::onWake - %s has no profile and no GuiDefaultProfile exists",
                     getName() ? getName() : getClassName());
         return false;
      }
      mProfile = profile;
      syncProfileHold();
   }
   // Must be set before the focus steps below, as findFirstTabable and becomeFirstResponder both
   // turn down a control that isn't awake.
   mAwake = true;
   GuiControl* parent = getParent();
   // Direct children of the canvas keep the layer they were given; deeper controls copy their
   // parent's.
   if (parent && parent != getRoot())
      mLayer = parent->mLayer;
   if (mFirstResponder.isNull())
      mFirstResponder = findFirstTabable();
   if (mProfile->mTabable && mProfile->mCanKeyFocus)
      becomeFirstResponder();
   // Paired with decRefCount in onSleep: the profile counts the awake controls that use it.
   mProfile->incRefCount();
   Con::executef(this, 1, "onWake");
   return true;
}

// The awake mark is cleared last, so the script's onSleep still sees an awake control.
void GuiControl::onSleep()
{
   if (!mAwake)
      return;
   if (mProfile)
      mProfile->decRefCount();
   clearFirstResponder();
   mouseUnlock();
   Con::executef(this, 1, "onSleep");
   mAwake = false;
}

void GuiControl::onPreRender() {}

void GuiControl::onChildRemoved(GuiControl*) {}

void GuiControl::onChildAdded(GuiControl*) {}

//------------------------------------------------------------------------------
// Sizing

void GuiControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // Marks the old area for redrawing; the call at the end marks the new one. Leaving out either
   // would leave stale pixels after a move.
   setUpdate();
   // With a minimum extent of 8 by 2, a request for 5 by 20 gives 8 by 20.
   const Point2I actual(newExtent.x > mMinExtent.x ? newExtent.x : mMinExtent.x,
                        newExtent.y > mMinExtent.y ? newExtent.y : mMinExtent.y);
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   // The children need the old and the new extent together, so they are told before mBounds is
   // overwritten. Each may resize in turn, which carries the change down the tree.
   for (GuiControl* child : children)
   {
      if (child && child->getGroup() == this)
         child->parentResized(mBounds.extent, actual);
   }
   mBounds.point = newPosition;
   mBounds.extent = actual;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
}

void GuiControl::childResized(GuiControl*) {}

void GuiControl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Point2I position = mBounds.point;
   Point2I extent = mBounds.extent;
   resizeAxis(mHorizSizing, oldParentExtent.x, newParentExtent.x, position.x, extent.x);
   resizeAxis(mVertSizing, oldParentExtent.y, newParentExtent.y, position.y, extent.y);
   // Going through resize applies the minimum extent and passes the change on to this control's
   // own children.
   resize(position, extent);
}

void GuiControl::setSizing(S32 horz, S32 vert)
{
   mHorizSizing = horz;
   mVertSizing = vert;
}

void GuiControl::getScrollLineSizes(U32* rowHeight, U32* columnWidth)
{
   *rowHeight = 10;
   *columnWidth = 30;
}

void GuiControl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent&)
{
   cursor = nullptr;
   showCursor = true;
}

void GuiControl::setVisible(bool value)
{
   mVisible = value;
   setUpdate();
   for (SimObject* object : *this)
      static_cast<GuiControl*>(object)->clearFirstResponder();
   // The same notice serves for a change of visibility, though the extent hasn't changed.
   if (GuiControl* parent = getParent())
      parent->childResized(this);
}

void GuiControl::setActive(bool value)
{
   mActive = value;
   if (!mActive)
      clearFirstResponder();
   if (mVisible && mAwake)
      setUpdate();
}

//------------------------------------------------------------------------------
// Update regions, mouse lock

void GuiControl::setUpdateRegion(Point2I pos, Point2I ext)
{
   if (GuiCanvas* root = getRoot())
      root->addUpdateRegion(localToGlobalCoord(pos), ext);
}

void GuiControl::setUpdate()
{
   setUpdateRegion(Point2I(0, 0), mBounds.extent);
}

bool GuiControl::cursorInControl() const
{
   GuiCanvas* root = getRoot();
   if (!root)
      return false;
   const Point2I cursor = root->getCursorPos();
   const Point2I origin = localToGlobalCoord(Point2I(0, 0));
   return RectI(origin, mBounds.extent).contains(cursor);
}

bool GuiControl::isMouseLocked() const
{
   GuiCanvas* root = getRoot();
   return root && root->getMouseLockedControl() == this;
}

void GuiControl::mouseLock()
{
   if (GuiCanvas* root = getRoot())
      root->mouseLock(this);
}

void GuiControl::mouseUnlock()
{
   if (GuiCanvas* root = getRoot())
      root->mouseUnlock(this);
}

//------------------------------------------------------------------------------
// Values and variables

const char* GuiControl::getScriptValue()
{
   return nullptr;
}

void GuiControl::setScriptValue(const char*) {}

void GuiControl::setCommand(const char* text)
{
   mConsoleCommand = StringTable->insert(text ? text : "");
}

// A control with no variable name ignores the value, and getVariable then returns null, which
// differs from a variable that is empty.
void GuiControl::setVariable(const char* value)
{
   if (mConsoleVariable[0])
      Con::setVariable(mConsoleVariable, value);
}

void GuiControl::setIntVariable(S32 value)
{
   if (mConsoleVariable[0])
      Con::setIntVariable(mConsoleVariable, value);
}

void GuiControl::setFloatVariable(F32 value)
{
   if (mConsoleVariable[0])
      Con::setFloatVariable(mConsoleVariable, value);
}

const char* GuiControl::getVariable() const
{
   return mConsoleVariable[0] ? Con::getVariable(mConsoleVariable) : nullptr;
}

// Writes a field by name as script would, with the value converted by the field's type. Unknown
// names and entries with a negative type are refused.
bool GuiControl::setStaticField(const char* fieldName, const char* value)
{
   if (!fieldName || !*fieldName || !value || !getClassRep())
      return false;
   const AbstractClassRep::Field* field = findField(StringTable->insert(fieldName));
   if (!field || field->type < 0)
      return false;
   const char* argv[1] = {value};
   Con::setData(field->type, reinterpret_cast<U8*>(this) + field->offset, 0, 1, argv, field->table, field->flag);
   // Needed after the raw write: setting "profile", for one, must also move the profile hold.
   onStaticModified(field->pFieldname);
   return true;
}

//------------------------------------------------------------------------------
// Hit tests

bool GuiControl::pointInControl(const Point2I& parentCoordPoint)
{
   // The near edges count and the far ones don't: position 10 with extent 20 covers 10 to 29, so
   // neighbours never share a pixel.
   const S32 x = parentCoordPoint.x - mBounds.point.x;
   const S32 y = parentCoordPoint.y - mBounds.point.y;
   return x >= 0 && y >= 0 && x < mBounds.extent.x && y < mBounds.extent.y;
}

// Takes a point in this control's own coordinates and never returns null: with no hit below, the
// answer is the control itself. The layer limit applies to direct children only, and a negative
// one means no limit.
GuiControl* GuiControl::findHitControl(const Point2I& pt, S32 initialLayer)
{
   // From the last child back, since later children are drawn over earlier ones.
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (initialLayer >= 0 && child->mLayer > initialLayer)
         continue;
      if (!child->mVisible || !child->pointInControl(pt))
         continue;
      GuiControl* hit = child->findHitControl(pt - child->getPosition());
      // A hit whose profile isn't modal is passed over, so the search goes on to siblings lying
      // beneath it.
      if (hit->mProfile && hit->mProfile->mModal)
         return hit;
   }
   return this;
}

// A control counts as its own child here, which findTabableWrapping relies on when it checks the
// current control.
bool GuiControl::controlIsChild(GuiControl* child)
{
   if (child == this)
      return true;
   for (SimObject* object : *this)
   {
      if (static_cast<GuiControl*>(object)->controlIsChild(child))
         return true;
   }
   return false;
}

//------------------------------------------------------------------------------
// Mouse and keys

bool GuiControl::onInputEvent(const InputEvent&)
{
   return false;
}

// Script receives three strings: the modifier bits, the point as "x y" and the click count.
void GuiControl::executeMouseCallback(const char* callback, const GuiEvent& event)
{
   char modifier[16], point[32], clicks[16];
   std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(clicks, sizeof(clicks), "%d", event.mouseClickCount);
   Con::executef(this, 4, callback, modifier, point, clicks);
}

void GuiControl::onMouseUp(const GuiEvent&)
{
   if (getNamespace())
      Con::executef(this, 1, "onMouseUp");
}

void GuiControl::onMouseDown(const GuiEvent&)
{
   if (getNamespace())
      Con::executef(this, 1, "onMouseDown");
}

// Passed up until an override keeps it; a hidden or sleeping control ends the climb. Enter and
// leave work the same way.
void GuiControl::onMouseMove(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   if (mVisible && mAwake && parent)
      parent->onMouseMove(event);
}

void GuiControl::onMouseEnter(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   if (mVisible && mAwake && parent)
      parent->onMouseEnter(event);
}

void GuiControl::onMouseLeave(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   if (mVisible && mAwake && parent)
      parent->onMouseLeave(event);
}

// True means handled: a hidden or sleeping control swallows the step, while one that passes the
// top of the tree unused gives false.
bool GuiControl::onMouseWheelUp(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelUp(event) : false;
}

bool GuiControl::onMouseWheelDown(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelDown(event) : false;
}

void GuiControl::onMouseDragged(const GuiEvent&) {}
void GuiControl::onRightMouseDown(const GuiEvent&) {}
void GuiControl::onRightMouseUp(const GuiEvent&) {}
void GuiControl::onRightMouseDragged(const GuiEvent&) {}
void GuiControl::onMiddleMouseDown(const GuiEvent&) {}
void GuiControl::onMiddleMouseUp(const GuiEvent&) {}
void GuiControl::onMiddleMouseDragged(const GuiEvent&) {}
void GuiControl::onMouseDownEditor(const GuiEvent&, Point2I) {}
void GuiControl::onRightMouseDownEditor(const GuiEvent&, Point2I) {}

bool GuiControl::onKeyDown(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   return parent ? parent->onKeyDown(event) : false;
}

bool GuiControl::onKeyUp(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   return parent ? parent->onKeyUp(event) : false;
}

// A repeat goes through the virtual onKeyDown, so a control that overrides only that one gets
// repeats too.
bool GuiControl::onKeyRepeat(const GuiEvent& event)
{
   return onKeyDown(event);
}

//------------------------------------------------------------------------------
// Tab order

GuiControl* GuiControl::findFirstTabable()
{
   for (SimObject* object : *this)
   {
      if (GuiControl* found = static_cast<GuiControl*>(object)->findFirstTabable())
      {
         mFirstResponder = found;
         return found;
      }
   }
   if (mProfile && mProfile->mTabable && mAwake && mVisible)
      return this;
   return nullptr;
}

// Visits the whole branch, a parent before its children, and lets each tabable control overwrite
// the shared pointer, so the last one visited wins. Only the outermost call may pass firstCall, as
// a reset halfway would lose the result.
GuiControl* GuiControl::findLastTabable(bool firstCall)
{
   if (firstCall)
      smPrevResponder = nullptr;
   if (mProfile && mProfile->mTabable)
      smPrevResponder = this;
   for (SimObject* object : *this)
      static_cast<GuiControl*>(object)->findLastTabable(false);
   mFirstResponder = smPrevResponder;
   return smPrevResponder;
}

// Walks in the same order and returns the first fit control after the current one: with A, B, C
// and B current, A is passed by, B sets the marker and C is returned. Null means there is none
// after it.
GuiControl* GuiControl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      smCurResponder = nullptr;
   const bool tabable = mProfile && mProfile->mTabable && mAwake && mVisible && mActive;
   if (curResponder == this)
      smCurResponder = this;
   else if (smCurResponder && tabable)
      return this;
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findNextTabable(curResponder, false);
      if (found)
         break;
   }
   mFirstResponder = found;
   return found;
}

GuiControl* GuiControl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      smPrevResponder = nullptr;
   const bool tabable = mProfile && mProfile->mTabable && mAwake && mVisible && mActive;
   // Stops at the current control and returns the fit one met just before: with A, B, C and C
   // current, that is B. For A it is null, and the search ends empty so that the caller can wrap
   // round.
   if (curResponder == this)
      return smPrevResponder;
   if (tabable)
      smPrevResponder = this;
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findPrevTabable(curResponder, false);
      if (found)
         break;
   }
   mFirstResponder = found;
   return found;
}

GuiControl* GuiControl::findTabableWrapping(GuiControl* current, bool firstCall, bool forward)
{
   // The reset happens here because the children are searched with firstCall false.
   if (firstCall)
   {
      if (forward)
         smCurResponder = nullptr;
      else
         smPrevResponder = nullptr;
   }
   // A current control outside this branch would never be met in the walk, so there is no next or
   // previous one to give.
   if (!controlIsChild(current))
      return nullptr;
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      GuiControl* child = static_cast<GuiControl*>(object);
      found = forward ? child->findNextTabable(current, false) : child->findPrevTabable(current, false);
      if (found)
         break;
   }
   if (!found)
      found = forward ? findFirstTabable() : findLastTabable(true);
   mFirstResponder = found;
   return found;
}

//------------------------------------------------------------------------------
// Key focus

bool GuiControl::isFirstResponder() const
{
   GuiCanvas* root = getRoot();
   return root && root->getFirstResponder() == this;
}

void GuiControl::becomeFirstResponder()
{
   if (!mAwake || !mVisible)
      return;
   GuiControl* parent = getParent();
   if (parent && mProfile && mProfile->mCanKeyFocus)
      parent->setFirstResponder(this);
   setUpdate();
}

// Each parent on the way up remembers the control, so a dialog still knows its focused control
// when another takes over. A control that can't take key focus isn't remembered here, but the call
// still goes up.
void GuiControl::setFirstResponder(GuiControl* firstResponder)
{
   if (firstResponder && firstResponder->mProfile && firstResponder->mProfile->mCanKeyFocus)
      mFirstResponder = firstResponder;
   if (GuiControl* parent = getParent())
      parent->setFirstResponder(firstResponder);
}

void GuiControl::clearFirstResponder()
{
   // Stops at the first parent that remembers another control, leaving its focus untouched. The
   // fields are cleared directly, so onLoseFirstResponder isn't called from here.
   for (GuiControl* parent = getParent(); parent; parent = parent->getParent())
   {
      if (parent->mFirstResponder != this)
         break;
      parent->mFirstResponder = nullptr;
   }
}

void GuiControl::makeFirstResponder(bool value)
{
   if (value)
      becomeFirstResponder();
   else
      clearFirstResponder();
}

void GuiControl::onLoseFirstResponder()
{
   setUpdate();
}

//------------------------------------------------------------------------------
// Accelerators, action, messages, dialogs

void GuiControl::registerAccelerator()
{
   if (!mAcceleratorKey[0])
      return;
   GuiCanvas* root = getRoot();
   if (!root)
      return;
   ActionMap::EventDescriptor descriptor;
   if (ActionMap::createEventDescriptor(mAcceleratorKey, descriptor))
      root->addAcceleratorKey(this, 0, descriptor.eventCode, descriptor.modifiers);
}

// Enters a parent's key before those of its children, which matters when two use the same key and
// the first match is taken.
void GuiControl::buildAcceleratorMap()
{
   registerAccelerator();
   for (SimObject* object : *this)
      static_cast<GuiControl*>(object)->buildAcceleratorMap();
}

void GuiControl::acceleratorKeyPress(U32)
{
   onAction();
}

void GuiControl::acceleratorKeyRelease(U32) {}

void GuiControl::onAction()
{
   if (!mActive)
      return;
   if (mConsoleCommand[0])
   {
      // The command text has no other link to its control, so the id is put in $ThisControl before
      // it runs. A control without a command gets its onAction script method called instead.
      char id[16];
      std::snprintf(id, sizeof(id), "%d", S32(getId()));
      Con::setVariable("$ThisControl", id);
      Con::evaluate(mConsoleCommand, false);
   }
   else
      Con::executef(this, 1, "onAction");
}

void GuiControl::onMessage(GuiControl*, S32) {}

void GuiControl::onDialogPush()
{
   if (getNamespace())
      Con::executef(this, 1, "onDialogPush");
}

void GuiControl::onDialogPop()
{
   if (getNamespace())
      Con::executef(this, 1, "onDialogPop");
}

void GuiControl::setControlProfile(GuiControlProfile* profile)
{
   if (profile == mProfile)
      return;
   // Use counts belong to awake controls only, as in onWake and onSleep, so a sleeping control
   // changes profile without touching them. The old count must go down before the pointer is
   // replaced.
   if (mAwake && mProfile)
      mProfile->decRefCount();
   mProfile = profile;
   syncProfileHold();
   if (mAwake && mProfile)
      mProfile->incRefCount();
}
