// The flat and bevelled frames of profiles. Each line is one pixel wide, from the first
// point to the second, drawn in the order listed.
#include "gui/core/guiTypes.h"
#include "vgx/vgx.h"

namespace
{
struct Edges
{
   // Coordinates of the outermost pixels, inclusive on each side: a box at x 10 that is 100 wide
   // has l = 10 and r = 109.
   S32 l, t, r, b;
   explicit Edges(const RectI& bounds)
      : l(bounds.point.x), t(bounds.point.y), r(bounds.point.x + bounds.extent.x - 1),
        b(bounds.point.y + bounds.extent.y - 1)
   {
   }
};

struct Line
{
   S32 x1, y1, x2, y2;
};

void drawLines(std::initializer_list<Line> lines, const ColorI& colour)
{
   for (const Line& line : lines)
      vgxDrawLine(line.x1, line.y1, line.x2, line.y2, colour);
}
} // namespace

// Styles 2 to 4 draw lines only, so what lies inside them stays as it was, and their corners are
// split so that no pixel is given two colours.
void renderBorder(const RectI& bounds, const GuiControlProfile* profile)
{
   const Edges e(bounds);
   switch (profile->mBorder)
   {
      case 1:
         vgxDrawRect(bounds, profile->mBorderColor);
         break;
      case 2:
         // Two frames set one pixel apart: the highlight takes the inner top and left with the
         // outer bottom and right, the second colour takes the opposite sides, and together they
         // read as a groove.
         drawLines({{e.l + 1, e.t + 1, e.l + 1, e.b - 2},
                    {e.l + 2, e.t + 1, e.r - 2, e.t + 1},
                    {e.r, e.t, e.r, e.b},
                    {e.l, e.b, e.r - 1, e.b}},
                   profile->mBevelColorHL);
         drawLines({{e.l, e.t, e.r - 1, e.t},
                    {e.l, e.t + 1, e.l, e.b - 1},
                    {e.l + 1, e.b - 1, e.r - 1, e.b - 1},
                    {e.r - 1, e.t + 1, e.r - 1, e.b - 2}},
                   profile->mBorderColorNA);
         break;
      case 3:
         // The highlight sits on the outer bottom and right, and the line just inside it takes the
         // fill colour.
         drawLines({{e.l, e.b, e.r, e.b}, {e.r, e.t, e.r, e.b - 1}}, profile->mBevelColorHL);
         drawLines({{e.l + 1, e.b - 1, e.r - 1, e.b - 1}, {e.r - 1, e.t + 1, e.r - 1, e.b - 2}}, profile->mFillColor);
         drawLines({{e.l, e.t, e.l, e.b - 1}, {e.l + 1, e.t, e.r - 1, e.t}}, profile->mBorderColorNA);
         drawLines({{e.l + 1, e.t + 1, e.l + 1, e.b - 2}, {e.l + 2, e.t + 1, e.r - 2, e.t + 1}}, profile->mBevelColorLL);
         break;
      case 4:
         // The reverse of style 3: highlight on the outer top and left, and an inner line on the
         // bottom and right only.
         drawLines({{e.l, e.t, e.l, e.b - 1}, {e.l + 1, e.t, e.r, e.t}}, profile->mBevelColorHL);
         drawLines({{e.l, e.b, e.r, e.b}, {e.r, e.t + 1, e.r, e.b - 1}}, profile->mBevelColorLL);
         drawLines({{e.l + 1, e.b - 1, e.r - 1, e.b - 1}, {e.r - 1, e.t + 1, e.r - 1, e.b - 2}}, profile->mBorderColor);
         break;
      default:
         // Other styles draw nothing.
         break;
   }
}

void renderRaisedBox(const RectI& bounds, const GuiControlProfile* profile)
{
   const Edges e(bounds);
   // The fill covers the whole bounds, so it has to come before the lines that lie inside them.
   vgxDrawRectFill(bounds, profile->mFillColor);
   drawLines({{e.l, e.t, e.l, e.b - 1}, {e.l, e.t, e.r - 1, e.t}}, profile->mBevelColorHL);
   drawLines({{e.l, e.b, e.r, e.b}, {e.r, e.b - 1, e.r, e.t}}, profile->mBevelColorLL);
   drawLines({{e.l + 1, e.b - 1, e.r - 1, e.b - 1}, {e.r - 1, e.b - 2, e.r - 1, e.t + 1}}, profile->mBorderColor);
}

void renderSlightlyRaisedBox(const RectI& bounds, const GuiControlProfile* profile)
{
   const Edges e(bounds);
   vgxDrawRectFill(bounds, profile->mFillColor);
   // The highlight runs the full top and left, so it owns the top right and bottom left corners;
   // there is no inner line.
   drawLines({{e.l, e.t, e.l, e.b}, {e.l, e.t, e.r, e.t}}, profile->mBevelColorHL);
   drawLines({{e.l + 1, e.b, e.r, e.b}, {e.r, e.t + 1, e.r, e.b - 1}}, profile->mBorderColor);
}

void renderLoweredBox(const RectI& bounds, const GuiControlProfile* profile)
{
   const Edges e(bounds);
   vgxDrawRectFill(bounds, profile->mFillColor);
   // Compared with the raised box, the highlight moves to the bottom and right and the inner line
   // to the top and left.
   drawLines({{e.l, e.b, e.r, e.b}, {e.r, e.b - 1, e.r, e.t}}, profile->mBevelColorHL);
   drawLines({{e.l, e.t, e.r - 1, e.t}, {e.l, e.t + 1, e.l, e.b - 1}}, profile->mBevelColorLL);
   drawLines({{e.l + 1, e.t + 1, e.r - 2, e.t + 1}, {e.l + 1, e.t + 2, e.l + 1, e.b - 2}}, profile->mBorderColor);
}

void renderSlightlyLoweredBox(const RectI& bounds, const GuiControlProfile* profile)
{
   const Edges e(bounds);
   vgxDrawRectFill(bounds, profile->mFillColor);
   // Here the bottom and right own the two shared corners.
   drawLines({{e.l, e.b, e.r, e.b}, {e.r, e.t, e.r, e.b - 1}}, profile->mBevelColorHL);
   drawLines({{e.l, e.t, e.l, e.b - 1}, {e.l + 1, e.t, e.r - 1, e.t}}, profile->mBorderColor);
}
