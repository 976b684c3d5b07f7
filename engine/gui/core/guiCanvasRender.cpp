// One frame of the canvas: children stretched to the window, the pre-render walk, the
// redraw area, the controls, the cursor, the login overlay, the swap and the finish.
#include "console/objects/simDeferredDelete.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gTexManager.h"
#include "vgx/vgx.h"

// The table is a local static, so it is ready at the first call whatever the start-up order.
// Callers get a reference and replace entries in place.
GuiCanvas::FrameHooks& GuiCanvas::frameHooks()
{
   static FrameHooks hooks = {Video::swapBuffers, nullptr};
   return hooks;
}

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   // Objects that script deletes during the frame are parked until this scope ends, so pointers
   // still in use below stay readable.
   SimDeferredDelete::Scope deferFrees;
   glDrawBuffer(mRenderFront ? GL_FRONT : GL_BACK);
   const Point2I size = Platform::getWindowSize();
   if (size.x == 0 || size.y == 0)
      return;
   mBounds.set(0, 0, size.x, size.y);

   // Resizing runs script: walk a weak snapshot.
   Vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
      children.push_back(static_cast<GuiControl*>(object));
   for (GuiControl* child : children)
   {
      // An earlier child's resize may have deleted this one or moved it to another group.
      if (!child || child->getGroup() != this)
         continue;
      if (child->getPosition() != Point2I(0, 0) || child->getExtent() != size)
      {
         child->resize(Point2I(0, 0), size);
         resetUpdateRegions();
      }
   }

   preRender();
   if (preRenderOnly)
      return;
   resetUpdateRegions();

   GuiCursor* cursor = nullptr;
   bool show = true;
   // The control holding the mouse chooses the cursor before the hovered one, so a drag keeps its
   // cursor when it leaves the control.
   if (GuiControl* locked = mMouseCapturedControl)
      locked->getCursor(cursor, show, mLastEvent);
   else if (GuiControl* hovered = mMouseControl)
      hovered->getCursor(cursor, show, mLastEvent);
   if (!cursor)
      cursor = mDefaultCursor;
   const Point2I cursorPos = getCursorPos();

   // Both the old and the new cursor areas need drawing, each with a margin of 2 pixels per side:
   // a 32 by 32 cursor with its corner at 100, 100 gives 36 by 36 from 98, 98.
   if (GuiCursor* last = mLastCursor; mLastCursorEnabled && last)
      addUpdateRegion(mLastCursorPt - last->getHotSpot() - Point2I(2, 2), last->getExtent() + Point2I(4, 4));
   if (show && cursor)
      addUpdateRegion(cursorPos - cursor->getHotSpot() - Point2I(2, 2), cursor->getExtent() + Point2I(4, 4));
   mLastCursorEnabled = show;
   mLastCursor = cursor;
   mLastCursorPt = cursorPos;

   RectI updateUnion;
   buildUpdateUnion(&updateUnion);
   if (updateUnion.intersect(mBounds))
   {
      // The pre-render walk may have changed the children, so the snapshot is taken again.
      children.clear();
      for (SimObject* object : *this)
         children.push_back(static_cast<GuiControl*>(object));
      for (GuiControl* child : children)
      {
         if (!child || child->getGroup() != this)
            continue;
         // Set again for each child, since the one before may have left a narrower clip.
         vgxSetClipRect(updateUnion);
         glDisable(GL_CULL_FACE);
         child->onRender(child->getPosition(), updateUnion);
      }
      vgxSetClipRect(updateUnion);
      // The cursor's owner may have been deleted while drawing.
      cursor = mLastCursor;
      if (mCursorEnabled && cursor && mShowCursor)
         cursor->render(cursorPos - cursor->getHotSpot());
   }

   if (frameHooks().drawLoginOverlay)
      frameHooks().drawLoginOverlay();
   if (bufferSwap)
      swapBuffers();
   glFinish();
}

void GuiCanvas::swapBuffers()
{
   // With front rendering the picture is already on screen, so there is nothing to swap.
   if (!mRenderFront && frameHooks().swapBuffers)
      frameHooks().swapBuffers();
}

void GuiCanvas::paint()
{
   resetUpdateRegions();
   if (Video::getCurrentDevice() && TextureManager::isCreated() && !TextureManager::isKilled())
      renderFrame(false, true);
}
