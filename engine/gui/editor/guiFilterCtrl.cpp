/*
 * Keeps a list of values, lets the mouse change one at a time and draws a Catmull-Rom spline
 * through them. A mouse-down picks the knot that later drags move, and the mouse-up runs the
 * control's command. The point count and the value list are separate script fields, so waking and
 * pre-rendering call syncPointCount(), which falls back to the identity when they disagree.
 * Drawing reads the curve through getFilterValue().
 */
#include "gui/editor/guiFilterCtrl.h"

#include "console/consoleTypes.h"
#include "gui/editor/guiPlotPixel.h"
#include "math/mMathRoutines.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CONOBJECT(GuiFilterCtrl);

namespace
{
/// Room around the curve inside the frame, on each side.
constexpr S32 kInset = 2;
// Equal to 2 * kInset + 1: a square drawn without the inset has its centre pixel 2 further in, on
// the inset curve.
constexpr S32 kPointSize = 5;
} // namespace

GuiFilterCtrl::GuiFilterCtrl() : mControlPoints(7), mCurKnot(-1)
{
   identity();
}

void GuiFilterCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("controlPoints", TypeS32, Offset(mControlPoints, GuiFilterCtrl));
   addField("filter", TypeF32Vector, Offset(mFilter, GuiFilterCtrl));
}

void GuiFilterCtrl::identity()
{
   // Five points become 0, 0.25, 0.5, 0.75 and 1.
   const U32 count = U32(pointCount());
   mFilter.setSize(count);
   // A single point has no span to rise over: it stays at 0.
   for (U32 i = 0; i < count; ++i)
      mFilter[i] = count > 1 ? F32(i) / F32(count - 1) : 0.0f;
}

void GuiFilterCtrl::set(const Vector<F32>& values)
{
   // Count and values change together, so the next syncPointCount() finds them equal and keeps the
   // values.
   mControlPoints = S32(values.size());
   mFilter = values;
   setUpdate();
}

bool GuiFilterCtrl::syncPointCount()
{
   // Just the lengths are compared: a script that writes a list of the same length keeps its
   // values.
   if (U32(pointCount()) == mFilter.size())
      return false;
   identity();
   return true;
}

bool GuiFilterCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   syncPointCount();
   return true;
}

void GuiFilterCtrl::onPreRender()
{
   if (syncPointCount())
      setUpdate();
}

F32 GuiFilterCtrl::getFilterValue(F32 t) const
{
   const S32 n = S32(mFilter.size());
   if (n < 2)
      return 0.0f;
   t = std::clamp(t, 0.0f, 1.0f);
   // With 7 points, t = 0.4 gives f = 2.4: span 2, 0.4 of the way from point 2 to point 3.
   const F32 f = t * F32(n - 1);
   // t = 1 lands on the last point: take the span that ends there.
   const S32 i = std::min(S32(std::floor(f)), n - 2);
   const F32 s = f - F32(i);
   const F32 p1 = mFilter[i];
   const F32 p2 = mFilter[i + 1];
   // The first and last spans lack an outer neighbour, so the straight line is carried on: p1 =
   // 0.2 and p2 = 0.5 give p0 = -0.1.
   const F32 p0 = i > 0 ? mFilter[i - 1] : 2.0f * p1 - p2;
   const F32 p3 = i + 2 < n ? mFilter[i + 2] : 2.0f * p2 - p1;
   // Values far out of range can make the spline NaN; it counts as 0 like anything below.
   const F32 value = MathRoutineTable::catmullRom(s, p0, p1, p2, p3);
   return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

//------------------------------------------------------------------------------
// Mouse

F32 GuiFilterCtrl::valueAtHeight(S32 y) const
{
   const S32 height = getExtent().y;
   if (height < 1)
      return 0.0f;
   // The top edge is 1 and the bottom 0: y = 50 of 200 gives 0.75. The clamp holds a drag beyond
   // the control at the nearer edge's value.
   return 1.0f - F32(std::clamp(y, 0, height)) / F32(height);
}

void GuiFilterCtrl::onMouseDown(const GuiEvent& event)
{
   mouseLock();
   becomeFirstResponder();
   const S32 count = S32(mFilter.size());
   // Cleared before the empty test, so that a drag after a click on an empty filter finds no knot.
   mCurKnot = -1;
   if (count == 0)
      return;
   const Point2I p = globalToLocalCoord(event.mousePoint);
   if (count == 1)
      mCurKnot = 0;
   else
   {
      // Half a step is added so that the nearest knot is picked. At width 64 with 7 points the
      // step is 10: x = 24 gives 2.9, knot 2, and x = 26 gives 3.1, knot 3.
      const F32 step = F32(getExtent().x - 2 * kInset) / F32(count - 1);
      mCurKnot = std::clamp(scriptFloatToS32((F32(p.x) + step / 2.0f) / step), 0, count - 1);
   }
   mFilter[mCurKnot] = valueAtHeight(p.y);
   setUpdate();
}

void GuiFilterCtrl::onMouseDragged(const GuiEvent& event)
{
   mouseLock();
   becomeFirstResponder();
   // A script may have changed the points since the mouse went down.
   if (mCurKnot < 0 || U32(mCurKnot) >= mFilter.size())
      return;
   mFilter[mCurKnot] = valueAtHeight(globalToLocalCoord(event.mousePoint).y);
   setUpdate();
}

void GuiFilterCtrl::onMouseUp(const GuiEvent&)
{
   // The lock is released before the command runs, and nothing touches the control after the
   // script returns.
   mouseUnlock();
   if (mConsoleCommand && *mConsoleCommand)
   {
      Con::setIntVariable("$ThisControl", S32(getId()));
      Con::evaluate(mConsoleCommand, false);
   }
}

//------------------------------------------------------------------------------
// Drawing

void GuiFilterCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I extent = getExtent();
   vgxDrawRectFill(RectI(offset, extent), ColorI(255, 255, 255, 255));
   vgxDrawRect(RectI(offset, extent), ColorI(0, 0, 0, 255));

   const S32 x0 = offset.x + kInset;
   const S32 y0 = offset.y + kInset;
   const S32 w = extent.x - 2 * kInset;
   const S32 h = extent.y - 2 * kInset;

   // The identity diagonal, then the curve one pixel column at a time.
   glColor3f(0.9f, 0.9f, 0.9f);
   glBegin(GL_LINES);
   glVertex2i(x0, y0 + h);
   glVertex2i(x0 + w, y0);
   glEnd();

   glColor3f(0.4f, 0.4f, 0.4f);
   glBegin(GL_LINE_STRIP);
   for (S32 i = 0; i < w; ++i)
      glVertex2i(x0 + i, y0 + S32((1.0f - getFilterValue(F32(i) / F32(w))) * F32(h)));
   glEnd();

   const U32 count = mFilter.size();
   const F32 step = count > 1 ? F32(w) / F32(count - 1) : 0.0f;
   for (U32 i = 0; i < count; ++i)
   {
      const S32 kx = plotPixelOffset(step * F32(i));
      const S32 ky = plotPixelOffset(F32(h) - F32(h) * mFilter[i]);
      vgxDrawRectFill(RectI(offset.x + kx, offset.y + ky, kPointSize, kPointSize), ColorI(255, 0, 0, 255));
   }

   renderChildControls(offset, updateRect);
}
