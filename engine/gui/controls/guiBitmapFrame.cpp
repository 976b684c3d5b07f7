/*
 * Draws the pieces of a bitmap frame around a rectangle. cellCount has the profile build its cell
 * rectangles, which a caller then passes to drawNinePiece. That places the corners by their own
 * sizes and gives the edges and the centre the space between, through the helpers that inset the
 * source.
 */
#include "gui/controls/guiBitmapFrame.h"

#include "gui/core/guiTypes.h"
#include "vgx/vgx.h"

namespace GuiBitmapFrame
{
namespace
{
/// Cells of a nine-piece frame, row by row.
enum NinePieceCell : S32
{
   // These values index the cells array, so their order must stay that of the cells in the bitmap.
   TopLeft,
   Top,
   TopRight,
   Left,
   Centre,
   Right,
   BottomLeft,
   Bottom,
   BottomRight,
};
} // namespace

S32 cellCount(GuiControlProfile* profile)
{
   if (!profile || !profile->mBitmapName || !*profile->mBitmapName)
      return 0;
   // Besides counting, this builds the rectangles that getBitmapArrayRects hands out later.
   return profile->constructBitmapArrayRects();
}

void drawCorner(const TextureHandle& texture, const Point2I& at, const RectI& source)
{
   vgxDrawBitmapSR(texture, at, source);
}

void drawHorizontalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   // A cell 8 wide at x = 10 is read as 6 wide from x = 11, so a cell needs at least 3 pixels
   // across.
   const RectI inner(source.point.x + 1, source.point.y, source.extent.x - 2, source.extent.y);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}

void drawVerticalEdge(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   const RectI inner(source.point.x, source.point.y + 1, source.extent.x, source.extent.y - 2);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}

void drawCentre(const TextureHandle& texture, const RectI& destination, const RectI& source)
{
   const RectI inner(source.point.x + 1, source.point.y + 1, source.extent.x - 2, source.extent.y - 2);
   vgxDrawBitmapStretchSR(texture, destination, inner);
}

// Reads nine rectangles without a check: the caller must compare the array's size first.
void drawNinePiece(const TextureHandle& texture, const RectI& bounds, const RectI* cells)
{
   const S32 x = bounds.point.x, y = bounds.point.y, w = bounds.extent.x, h = bounds.extent.y;
   const Point2I tl = cells[TopLeft].extent, tr = cells[TopRight].extent;
   const Point2I bl = cells[BottomLeft].extent, br = cells[BottomRight].extent;
   const Point2I t = cells[Top].extent, b = cells[Bottom].extent;
   const Point2I l = cells[Left].extent, r = cells[Right].extent;

   drawCorner(texture, Point2I(x, y), cells[TopLeft]);
   drawCorner(texture, Point2I(x + w - tr.x, y), cells[TopRight]);
   drawCorner(texture, Point2I(x, y + h - bl.y), cells[BottomLeft]);
   drawCorner(texture, Point2I(x + w - br.x, y + h - br.y), cells[BottomRight]);
   // With w = 100 and corners 8 wide, the top edge starts at x + 8 and is 84 wide.
   drawHorizontalEdge(texture, RectI(x + tl.x, y, w - tl.x - tr.x, t.y), cells[Top]);
   drawHorizontalEdge(texture, RectI(x + bl.x, y + h - b.y, w - bl.x - br.x, b.y), cells[Bottom]);
   drawVerticalEdge(texture, RectI(x, y + tl.y, l.x, h - bl.y - tl.y), cells[Left]);
   drawVerticalEdge(texture, RectI(x + w - r.x, y + tr.y, r.x, h - br.y - tr.y), cells[Right]);
   // Bounded by the thickness of the edges, not by the corners, so being drawn last it covers part
   // of a corner larger than its edges.
   drawCentre(texture, RectI(x + l.x, y + t.y, w - r.x - l.x, h - b.y - t.y), cells[Centre]);
}
} // namespace GuiBitmapFrame
