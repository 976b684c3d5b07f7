/*
 * Keeps the children in one column as wide as the stack. Adding or resizing a child, waking and
 * resizing the stack all lead to stackChildren. Placing a child resizes it, which can come back
 * through childResized, and the walk from the top also resizes the stack, so mStacking turns
 * nested calls away.
 */
#include "gui/containers/guiStackCtrl.h"

#include "console/consoleTypes.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiStackControl);

GuiStackControl::GuiStackControl() : mStacking(false), mStackFromBottom(false), mPadding(0.0f)
{
   mMinExtent.set(60, 60);
}

void GuiStackControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("stackFromBottom", TypeBool, Offset(mStackFromBottom, GuiStackControl));
   addField("padding", TypeF32, Offset(mPadding, GuiStackControl));
}

void GuiStackControl::addObject(SimObject* object)
{
   Parent::addObject(object);
   stackChildren();
}

void GuiStackControl::childResized(GuiControl*)
{
   stackChildren();
}

bool GuiStackControl::onWake()
{
   if (!Parent::onWake())
      return false;
   stackChildren();
   return true;
}

void GuiStackControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The stack places its children itself: their sizing rules are not applied.
   setUpdate();
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   mBounds.point = newPosition;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   stackChildren();
}

void GuiStackControl::stackChildren()
{
   if (mStacking)
      return;
   mStacking = true;
   if (mStackFromBottom)
      stackUpFromBottom();
   else
      stackFromTop();
   mStacking = false;
}

void GuiStackControl::stackFromTop()
{
   S32 y = 0;
   for (SimObject* object : *this)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(object);
      if (!child)
         continue;
      const S32 height = child->getExtent().y;
      child->resize(Point2I(0, y), Point2I(getExtent().x, height));
      // The sum is cut to whole pixels at each child, so a padding of 0.5 adds nothing.
      y = S32(F32(y) + F32(height) + mPadding);
   }
   // The height includes the gap after the last child: heights 40 and 30 with padding 5 give 80.
   resize(getPosition(), Point2I(getExtent().x, y));
}

void GuiStackControl::stackUpFromBottom()
{
   F32 bottom = F32(getExtent().y);
   // Starts with the last child at the bottom edge. In a stack 100 high, heights 20 and 30 with
   // padding 5 put the last child at 70 and the first at 45.
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(at(i));
      if (!child)
         continue;
      const S32 height = child->getExtent().y;
      const S32 top = S32(bottom - F32(height));
      child->resize(Point2I(0, top), Point2I(getExtent().x, height));
      bottom = F32(top) - mPadding;
   }
}
