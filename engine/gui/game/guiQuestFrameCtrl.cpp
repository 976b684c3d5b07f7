/*
 * Draws a resizable frame from fifteen bitmap cells in three rows of five. The corners keep their
 * cell size, the second column is as wide as the tab, and the fourth takes the width left over.
 * The constructor tells the parent how many cells are needed, and renderFrame reads them and the
 * texture through inherited members.
 */
#include "gui/game/guiQuestFrameCtrl.h"

#include "gui/controls/guiBitmapFrame.h"

IMPLEMENT_CONOBJECT(GuiQuestFrameCtrl);

GuiQuestFrameCtrl::GuiQuestFrameCtrl() : Parent(FrameCells), mTabWidth(200)
{
   mBounds.extent.set(400, 256);
}

void GuiQuestFrameCtrl::adjustTab(S32 width)
{
   mTabWidth = width;
   resize(getPosition(), getExtent());
}

void GuiQuestFrameCtrl::renderFrame(const RectI& bounds)
{
   using namespace GuiBitmapFrame;
   const RectI* r = mCells.address();
   const S32 x = bounds.point.x, y = bounds.point.y, w = bounds.extent.x, h = bounds.extent.y;
   const S32 tab = mTabWidth;
   // Sizes of the cells by index.
   auto W = [r](S32 i) { return r[i].extent.x; };
   auto H = [r](S32 i) { return r[i].extent.y; };

   // Top row: corner, tab, tab end, fill, corner.
   drawCorner(mTexture, Point2I(x, y), r[0]);
   drawHorizontalEdge(mTexture, RectI(x + W(0), y, tab, H(1)), r[1]);
   drawHorizontalEdge(mTexture, RectI(x + W(0) + tab, y, W(2), H(2)), r[2]);
   // With a width of 400, a tab of 200 and cells 0, 2 and 4 each 20 wide, the fill starts at x +
   // 240 and is 140 wide, ending at 380 where the corner begins.
   drawHorizontalEdge(mTexture, RectI(x + W(0) + tab + W(2), y, w - W(4) - W(0) - W(2) - tab, H(3)), r[3]);
   drawCorner(mTexture, Point2I(x + w - W(4), y), r[4]);

   // Middle row: the sides stretch down, the inner pieces both ways.
   drawVerticalEdge(mTexture, RectI(x, y + H(0), W(5), h - H(10) - H(0)), r[5]);
   // Each inner piece starts below its own column's top cell and ends at its bottom cell, so cells
   // of one row may differ in height.
   drawCentre(mTexture, RectI(x + W(5), y + H(1), tab, h - H(11) - H(1)), r[6]);
   drawCentre(mTexture, RectI(x + W(5) + tab, y + H(2), W(7), h - H(12) - H(2)), r[7]);
   drawCentre(mTexture, RectI(x + W(5) + tab + W(7), y + H(3), w - W(9) - W(5) - W(7) - tab, h - H(13) - H(3)), r[8]);
   drawVerticalEdge(mTexture, RectI(x + w - W(4), y + H(4), W(9), h - H(14) - H(4)), r[9]);

   // Bottom row, as the top.
   drawCorner(mTexture, Point2I(x, y + h - H(10)), r[10]);
   drawHorizontalEdge(mTexture, RectI(x + W(10), y + h - H(11), tab, H(11)), r[11]);
   drawHorizontalEdge(mTexture, RectI(x + W(10) + tab, y + h - H(12), W(12), H(12)), r[12]);
   drawHorizontalEdge(mTexture, RectI(x + W(10) + tab + W(12), y + h - H(13), w - W(14) - W(10) - W(12) - tab, H(13)),
                      r[13]);
   drawCorner(mTexture, Point2I(x + w - W(14), y + h - H(14)), r[14]);
}
