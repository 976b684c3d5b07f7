// Drawing of the rows (lines, connectors and buttons from the profile's cells, icons
// from the icon table, the text with its highlight), the drop mark, and hit-testing
// with the same layout.
#include "gui/controls/guiTreeViewBase.h"

#include "core/frameAllocator.h"
#include "platformSDL/glBinding.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <cstring>

namespace
{
/// Profile cells of the rows.
enum TreeImage : S32
{
   RowWidthImage = 0,
   LastLeafImage = 1,
   LeafImage = 2,
   // Each button base starts a run of four cells, 3 to 6 and 7 to 10; connectorImage picks one by
   // the item's place among its neighbours.
   ExpandedButtonBase = 3,
   CollapsedButtonBase = 7,
   AncestorLineImage = 11,
   ButtonHighlightImage = 12,
};
/// Icon table entries of groups (collapsed is one more).
constexpr S32 GroupExpandedIcon = 1;
constexpr S32 InstantGroupExpandedIcon = 3;
constexpr U32 FontColorSEL = 3;
} // namespace

// An index without a cell, or a profile without images, counts as width 0, so layout sums need no
// checks of their own.
S32 GuiTreeViewBase::imageWidth(S32 index) const
{
   return mImages && index >= 0 && index < S32(mImages->size()) ? (*mImages)[index].extent.x : 0;
}

void GuiTreeViewBase::drawImage(S32 index, Point2I at)
{
   if (mImages && index >= 0 && index < S32(mImages->size()))
      vgxDrawBitmapSR(mImageTexture, at, (*mImages)[index]);
}

// A leaf shows whether a sibling follows. A parent adds 1 for a following sibling and 2 for
// anything above it: collapsed, with a parent and a next sibling, it gets 7 + 2 + 1 = 10, while an
// expanded lone root gets 3.
S32 GuiTreeViewBase::connectorImage(const Item* item) const
{
   if (!isParent(item))
      return item->next ? LeafImage : LastLeafImage;
   const S32 base = isExpanded(item) ? ExpandedButtonBase : CollapsedButtonBase;
   const S32 follower = item->next ? 1 : 0;
   return base + (item->parent || item->previous ? 2 + follower : follower);
}

void GuiTreeViewBase::drawIcon(S32 index, Point2I& pen, S32 rowHeight)
{
   const TextureHandle& icon = getIcon(index);
   if (!icon)
      return;
   // The pen moves before drawing, so the icon lands one icon width to the right, past the
   // connector cell, and the pen stays at the icon's left edge. With the pen at 40 and icons 16
   // wide, the first is drawn at 56 and a second at 72.
   pen.x += S32(icon.getBitmapWidth());
   Point2I at = pen;
   const S32 height = S32(icon.getBitmapHeight());
   // Centres a smaller icon: 16 high in a row of 20 is lowered by 2. Only the copy changes, so the
   // pen keeps the top of the row.
   if (rowHeight > height)
      at.y += (rowHeight - height) / 2;
   vgxDrawBitmap(icon, at);
}

// Expects a live object, which onRenderCell has checked. Group icons come in pairs, expanded then
// collapsed, so a collapsed group gets 2, and 4 if it is the instant group. The instant group's
// test comes last so that its icon wins, and it also refreshes $instantGroup whenever the row is
// drawn.
void GuiTreeViewBase::updateInspectorIcon(Item* item)
{
   SimObject* object = item->object;
   const bool group = std::strcmp(object->getClassName(), "SimGroup") == 0;
   const S32 closed = isExpanded(item) ? 0 : 1;
   if (isParent(item) && group)
      item->icon = GroupExpandedIcon + closed;
   if (item->id == mInstantGroupItem)
   {
      setInstantGroup(object);
      if (group)
         item->icon = InstantGroupExpandedIcon + closed;
   }
}

void GuiTreeViewBase::onRenderCell(Point2I offset, Point2I cell, bool, bool)
{
   if (cell.y < 0 || cell.y >= S32(mVisibleItems.size()))
      return;
   Item* item = mVisibleItems[cell.y];
   const S32 rowHeight = mCellSize.y;
   // Images in their own colours, not in the text colour the last row left set.
   vgxClearBitmapModulation();

   if (mFlags & ShowTreeLines)
   {
      S32 x = offset.x + item->tabLevel * mTabSize;
      S32 levels = item->tabLevel;
      // Walks from the parent outwards, one tab to the left each step. At tab level 2 with tabs of
      // 16, the parent's column is at 16 and the grandparent's at 0. A line is drawn only where
      // the ancestor has a later sibling, since its branch goes on below this row.
      for (const Item* ancestor = item->parent; ancestor && levels > 0; ancestor = ancestor->parent, --levels)
      {
         x -= mTabSize;
         if (ancestor->next)
            drawImage(AncestorLineImage, Point2I(x, offset.y));
      }
   }

   Point2I pen(offset.x + item->tabLevel * mTabSize, offset.y);
   // Drawn before the connector so that the button lies on top of its highlight.
   if (isParent(item) && item->has(Item::MouseOverBmp))
      drawImage(ButtonHighlightImage, pen);
   const S32 connector = connectorImage(item);
   drawImage(connector, pen);
   const S32 connectorWidth = imageWidth(connector);

   if (item->isInspectorData())
   {
      if (SimObject* object = item->object)
      {
         if (object->isLocked())
            drawIcon(LockedIcon, pen, rowHeight);
         if (object->isHidden())
            drawIcon(HiddenIcon, pen, rowHeight);
         updateInspectorIcon(item);
      }
      // Runs even when the object is gone, in which case the row shows the icon it had last; 0
      // draws none.
      if (item->icon)
         drawIcon(item->icon, pen, rowHeight);
   }
   else if (mPolicy.scriptItemsDrawIconField)
   {
      if (isParent(item))
         item->icon = GroupExpandedIcon + (isExpanded(item) ? 0 : 1);
      drawIcon(item->icon, pen, rowHeight);
   }
   else
   {
      const S32 image = isExpanded(item) ? item->expandedImage : item->normalImage;
      if (image >= 1 && image < IconCount)
         drawIcon(image, pen, rowHeight);
   }
   // The icons left the pen at the left edge of the last one, so this step carries the text past
   // it when icon and connector are equally wide.
   pen.x += connectorWidth;

   if (!mFont)
      return;
   FrameAllocatorMarker scratch;
   const char* text = getDisplayText(item);
   const S32 textWidth = S32(mFont->getStrWidth(text));
   const RectI highlight(pen.x + mTextOffset, offset.y, textWidth + 2 * mTextOffset, rowHeight);
   pen.x += mTextOffset;

   // Script items whose value is exactly "0" use the alternative colours in all three states:
   // plain, selected and under the mouse.
   const bool second = !item->isInspectorData() && item->value == "0";
   const ColorI* colours = mProfile->mFontColors;
   ColorI colour = second ? mAltFontColors[2] : colours[0];
   // Selection is tested first, so a selected row keeps its look while the mouse is over it.
   if (item->has(Item::Selected))
   {
      vgxDrawRectFill(highlight, mProfile->mFillColorHL);
      colour = second ? mAltFontColors[0] : colours[FontColorSEL];
   }
   else if (item->has(Item::MouseOverText))
   {
      vgxDrawRectFill(highlight, colours[2]);
      colour = second ? mAltFontColors[1] : colours[1];
   }
   vgxSetBitmapModulation(colour.toColorF());
   const S32 fontHeight = S32(mFont->getHeight());
   const S32 y = rowHeight > fontHeight ? offset.y + (rowHeight - fontHeight) / 2 : offset.y;
   vgxDrawText(mFont, Point2I(pen.x + 2, y), text, mProfile->mFontColors, 9);
}

void GuiTreeViewBase::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   vgxSetClipRect(updateRect);
   if (mDragMidPoint == DropNone || !drawsDropMark())
      return;
   // The mark sits on a row boundary: for cell 3 and rows 20 high it is 60 below the top for
   // DropAbove, otherwise 80.
   const S32 row = mDragMidPoint == DropAbove ? mCurrentDragCell : mCurrentDragCell + 1;
   const S32 y = offset.y + row * mItemHeight;
   const ColorI markColour(128, 128, 128, 255);
   glLineWidth(2.0f);
   vgxDrawLine(offset.x, y, offset.x + 250, y, markColour);
   glDisable(GL_TEXTURE_2D);
   glColor4ub(markColour.red, markColour.green, markColour.blue, markColour.alpha);
   vgxDrawRotatedSquare(Point2F(F32(offset.x + 125), F32(y)), 6.0f, 90.0f);
   // GL state outlasts this call, so the line width goes back to 1 for whatever is drawn next.
   glLineWidth(1.0f);
}

// The flags build up from left to right: OnRow, then at most one of OnIndent, OnImage and OnText.
// A point past the text still returns true with OnRow alone.
bool GuiTreeViewBase::hitTest(const Point2I& canvasPoint, Item*& item, U32& flags)
{
   item = nullptr;
   flags = 0;
   const Point2I local = globalToLocalCoord(canvasPoint);
   if (local.x < 0 || mCellSize.x < 1 || mCellSize.y < 1)
      return false;
   // Integer division rounds towards zero, so a point 5 above the first row would count as row 0;
   // -1 keeps it out.
   const S32 row = local.y < 0 ? -1 : local.y / mCellSize.y;
   const S32 column = local.x / mCellSize.x;
   if (column >= mSize.x || row < 0 || row >= mSize.y)
      return false;
   flags |= OnRow;
   // Space below the last item returns false with a null item, yet OnRow stays set, so callers
   // must test the item and not just the flags.
   if (row >= S32(mVisibleItems.size()))
      return false;
   item = mVisibleItems[row];

   S32 edge = item->tabLevel * mTabSize;
   if (local.x < edge)
   {
      flags |= OnIndent;
      return true;
   }
   S32 image;
   if (item->isInspectorData())
      image = isExpanded(item) ? ExpandedButtonBase : CollapsedButtonBase;
   else
      image = isExpanded(item) ? item->expandedImage : item->normalImage;
   edge += imageWidth(image);
   if (local.x < edge)
   {
      flags |= OnImage;
      return true;
   }
   if (mFont)
   {
      FrameAllocatorMarker scratch;
      if (local.x < edge + mTextOffset + S32(mFont->getStrWidth(getDisplayText(item))))
         flags |= OnText;
   }
   return true;
}
