/*
 * Draws a page clipped to the update rectangle, passes mouse clicks on to the control under them
 * and moves the key focus. Tab stays within the page through the wrapping search. Ctrl+Tab asks
 * the parent book for the page after this one, has the book show it and only then focuses it
 * through activatePage, which also reorders the parent's children.
 */
#include "gui/containers/guiTabPageCtrl.h"

#include "gui/containers/guiTabBookCtrl.h"
#include "gui/core/guiEditorHooks.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gBitmap.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiTabPageCtrl);

GuiTabPageCtrl::GuiTabPageCtrl()
{
   mBounds.extent.set(100, 200);
   mActive = true;
}

void GuiTabPageCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   RectI clip(offset, getExtent());
   clip.intersect(updateRect);
   vgxSetClipRect(clip);

   const TextureHandle& texture = mProfile->getTexture();
   const GBitmap* bitmap = texture.getBitmap();
   // A bitmap divided into cells is not tiled: the page is then filled with the plain colour, as
   // it is without a bitmap.
   if (!bitmap || mProfile->getBitmapArrayRects().size() > 0)
      vgxDrawRectFill(RectI(offset, getExtent()), mProfile->mFillColor);
   else
   {
      vgxClearBitmapModulation();
      const S32 tileWidth = S32(bitmap->getWidth());
      const S32 tileHeight = S32(bitmap->getHeight());
      const F32 columns = F32(getExtent().x) / F32(tileWidth) + 1.0f;
      const F32 rows = F32(getExtent().y) / F32(tileHeight) + 1.0f;
      // With a page 100 wide and tiles 32 wide, columns is 4.125: i runs from 0 to 4 and the tiles
      // start at -32, 0, 32, 64 and 96, covering the width up to 128.
      for (S32 i = 0; F32(i) < columns; ++i)
         for (S32 j = 0; F32(j) < rows; ++j)
            vgxDrawBitmap(texture, Point2I(offset.x + i * tileWidth - tileWidth, offset.y + j * tileHeight - tileHeight));
   }
   renderChildControls(offset, updateRect);
}

void GuiTabPageCtrl::onMouseDown(const GuiEvent& event)
{
   setUpdate();
   GuiControl* hit = findHitControl(globalToLocalCoord(event.mousePoint));
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiTabPageCtrl::onMouseDownEditor(const GuiEvent&, Point2I)
{
   if (gGuiEditorAwake && gAwakeGuiEditor)
      gAwakeGuiEditor->replaceSelection(this);
}

GuiControl* GuiTabPageCtrl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWrapping(curResponder, firstCall, true);
}

GuiControl* GuiTabPageCtrl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWrapping(curResponder, firstCall, false);
}

void GuiTabPageCtrl::activatePage()
{
   if (GuiControl* parent = getParent())
      parent->reOrder(this);
   // Hiding a page clears the focus record of its controls: a page without one focuses
   // its first tabable control.
   GuiControl* responder = getFirstResponder();
   setFirstResponder(responder ? responder : findFirstTabable());
}

bool GuiTabPageCtrl::onKeyDown(const GuiEvent& event)
{
   GuiTabBookCtrl* book = dynamic_cast<GuiTabBookCtrl*>(getParent());
   if (event.keyCode != KEY_TAB || !(event.modifier & ModControl) || !book)
      return GuiControl::onKeyDown(event);
   // A page's place in the tab cycle is its index in the book: Ctrl+Tab shows and
   // focuses the next page, wrapping around.
   const S32 index = book->getPageIndex(this);
   const S32 count = book->getPageCount();
   if (index < 0 || count < 2)
      return true;
   // selectPage calls the script, which may delete the page: the object pointer then reads null
   // and the test below skips the focus.
   SimObjectPtr<GuiTabPageCtrl> next = book->getPage((index + 1) % count);
   book->selectPage(next);
   if (next)
      next->activatePage();
   return true;
}
