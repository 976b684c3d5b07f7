// A GUI control carried by a scene object inside a scene window: kept centred on the
// object, or covering the object's box on the screen.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
// Every pixel position and size handed to a control in these methods goes through this one
// conversion, so both layouts in updateAttachedGui turn fractions into whole pixels the same way.
Point2I truncated(const m2dVector& point)
{
   return Point2I(scriptFloatToS32(point.x), scriptFloatToS32(point.y));
}

/// Whether the control is the window or holds it.
bool holdsWindow(const GuiControl* control, const GuiControl* window)
{
   // The walk starts at the window itself, so a control that is the window counts as holding it.
   // It ends at the topmost control, whose parent is null.
   for (const GuiControl* ancestor = window; ancestor; ancestor = ancestor->getParent())
      if (ancestor == control)
         return true;
   return false;
}
} // namespace

GuiControl* m2dSceneObject::getAttachedGuiControl() const
{
   return mAttachedGui;
}

m2dSceneWindow* m2dSceneObject::getAttachedWindow() const
{
   return mAttachedWindow;
}

m2dSceneWindow* m2dSceneObject::getCameraMountWindow() const
{
   return mCameraMountWindow;
}

void m2dSceneObject::setCameraMountWindow(m2dSceneWindow* window)
{
   mCameraMountWindow = window;
}

void m2dSceneObject::attachGuiControl(GuiControl* control, m2dSceneWindow* window, bool sizeControl)
{
   // A null control or window leaves an existing attachment as it was; detachGuiControl is the way
   // to drop one.
   if (!control || !window)
      return;
   // The window would become its own descendant; the group notices only after the
   // control has left its parent.
   if (holdsWindow(control, window))
   {
      Con::warnf("m2dSceneObject::attachGuiControl() - GuiControl '%s' holds the m2dSceneWindow!",
                 control->getIdString());
      return;
   }
   // The attachment is recorded before the control changes parent. An earlier attachment is simply
   // overwritten, and its control stays a child of its window.
   mAttachedGui = control;
   mAttachedWindow = window;
   mAttachedGuiSizeControl = sizeControl;
   wake();
   // A control that is already a child of the window is left in place, which keeps its position
   // among its siblings.
   if (control->getParent() != window)
   {
      if (GuiControl* parent = control->getParent())
         parent->removeObject(control);
      window->addObject(control);
   }
}

// Only the link is forgotten: the control stays in the window with its last position and extent.
// The sizing flag keeps its value, but updateAttachedGui returns before reading it while the
// pointers are null.
void m2dSceneObject::detachGuiControl()
{
   mAttachedGui = nullptr;
   mAttachedWindow = nullptr;
}

void m2dSceneObject::updateAttachedGui(bool force)
{
   GuiControl* control = mAttachedGui;
   m2dSceneWindow* window = mAttachedWindow;
   if (!control || !window)
      return;
   // Window coordinates mean something only while the window shows this object's scene. Detaching
   // here also keeps the warning from being repeated on each later update.
   if (window->getSceneGraph() != mSceneGraph)
   {
      Con::warnf("m2dSceneObject::updateAttachedGui() - m2dSceneWindow is not attached to my m2dSceneGraph!");
      detachGuiControl();
      return;
   }
   Point2I position;
   Point2I extent;
   if (mAttachedGuiSizeControl)
   {
      const RectF& box = mState.worldClipRect;
      const m2dVector topLeft = window->worldToWindowPoint(m2dVector(box.point.x, box.point.y));
      // Both corners are converted to window space, so the extent follows the window's current
      // mapping. The corners are subtracted before the conversion to whole pixels.
      const m2dVector bottomRight =
         window->worldToWindowPoint(m2dVector(box.point.x + box.extent.x, box.point.y + box.extent.y));
      position = truncated(topLeft);
      extent = truncated(bottomRight - topLeft);
   }
   else
   {
      extent = control->getExtent();
      const m2dVector centre = window->worldToWindowPoint(getPosition());
      // The control keeps its own extent and only moves. Halving is integer division: an extent of
      // 101 by 40 around a window point of (300, 200) gives an offset of (50, 20) and a position
      // of (250, 180).
      position = truncated(centre - m2dVector(F32(extent.x / 2), F32(extent.y / 2)));
   }
   // Resizing is skipped when nothing has changed, unless the caller forces it.
   if (force || position != control->getPosition() || extent != control->getExtent())
      control->resize(position, extent);
}
