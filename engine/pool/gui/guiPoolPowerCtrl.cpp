#include "pool/gui/guiPoolPowerCtrl.h"

#include "platform/scriptConversions.h"

#include <cmath>

IMPLEMENT_CONOBJECT(GuiPoolPowerCtrl);

namespace
{
/// Pixels at each end of the bar that lie outside its scale.
constexpr S32 Margin = 5;
} // namespace

void GuiPoolPowerCtrl::onRender(Point2I offset, const RectI&)
{
   mMeter.render(RectI(offset, getExtent()), mActive, PoolMeter::Fill::FromLeft);
}

bool GuiPoolPowerCtrl::spanUnder(const GuiEvent& event, F32* span) const
{
   const S32 inside = getExtent().x - 2 * Margin;
   if (inside <= 0)
      return false;
   const Point2I local = globalToLocalCoord(event.mousePoint);
   *span = F32(local.x - Margin) / F32(inside) * (mMeter.range.y - mMeter.range.x);
   return true;
}

void GuiPoolPowerCtrl::takeValue(F32 value)
{
   mMeter.value = mMeter.clamped(value);
   setFloatVariable(mMeter.value);
   setUpdate();
   Con::executef(1, "powerBarDragged");
}

void GuiPoolPowerCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   mouseLock();
   becomeFirstResponder();
   F32 span;
   takeValue(spanUnder(event, &span) ? mMeter.range.x + span : mMeter.range.x);
}

void GuiPoolPowerCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   F32 span;
   if (!spanUnder(event, &span))
      return takeValue(mMeter.range.x);
   // ticks + 1 steps between the ends; without a usable step the value does not snap.
   const F32 step = (mMeter.range.y - mMeter.range.x) / (F32(mMeter.ticks) + 1.0f);
   if (!std::isfinite(step) || step == 0.0f)
      return takeValue(mMeter.range.x + span);
   takeValue(mMeter.range.x + F32(scriptFloatToS32(span / step + 0.5f)) * step);
}

void GuiPoolPowerCtrl::onMouseUp(const GuiEvent&)
{
   // Made inactive while pressed, the bar still lets the mouse go.
   mouseUnlock();
   if (!takesMouse())
      return;
   if (mConsoleCommand && *mConsoleCommand)
   {
      Con::setIntVariable("$ThisControl", S32(getId()));
      Con::evaluate(mConsoleCommand);
   }
}
