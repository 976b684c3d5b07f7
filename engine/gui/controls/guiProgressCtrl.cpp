/*
 * Draws a bar whose filled width follows one stored fraction, mProgress. Both ways in,
 * setScriptValue and the bound variable read by onPreRender, pass their text through fractionOf,
 * so rendering can rely on a value from 0 to 1.
 */
#include "gui/controls/guiProgressCtrl.h"

#include "platform/scriptConversions.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiProgressCtrl);

namespace
{
/// The fraction a text names: above 1 gives 1; anything not above 0 gives 0.
F32 fractionOf(const char* text)
{
   const F32 value = text ? F32(Platform::atof(text)) : 0.0f;
   if (value > 1.0f)
      return 1.0f;
   // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
   if (!(value > 0.0f))
      return 0.0f;
   return value;
}
} // namespace

GuiProgressCtrl::GuiProgressCtrl() : mProgress(0.0f)
{
}

const char* GuiProgressCtrl::getScriptValue()
{
   char* buffer = Con::getReturnBuffer(64);
   scriptFormatFloat(buffer, 64, mProgress);
   return buffer;
}

void GuiProgressCtrl::setScriptValue(const char* value)
{
   mProgress = fractionOf(value);
   setUpdate();
}

void GuiProgressCtrl::onPreRender()
{
   const char* value = getVariable();
   if (!value)
      return;
   const F32 progress = fractionOf(value);
   // Comparing first avoids asking for a redraw on frames where the variable has not changed.
   if (progress != mProgress)
   {
      mProgress = progress;
      setUpdate();
   }
}

void GuiProgressCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I extent = getExtent();
   // A fraction of 0.25 on a control 200 pixels wide fills 50.
   const S32 filled = S32(F32(extent.x) * mProgress);
   if (filled > 0)
      vgxDrawRectFill(RectI(offset, Point2I(filled, extent.y)), mProfile->mFillColor);
   if (mProfile->mBorder)
   {
      const ColorI& border = mProfile->mBorderColor;
      vgxDrawRect(RectI(offset, extent), border);
      // Three quarters of the channel, rounded by the added half: 255 gives 191.75, stored as 191.
      const auto darker = [](U8 c) { return U8(F32(c) * 0.75f + 0.5f); };
      const ColorI inner(darker(border.red), darker(border.green), darker(border.blue), 255);
      vgxDrawRect(RectI(offset + Point2I(1, 1), extent - Point2I(2, 2)), inner);
   }
   renderChildControls(offset, updateRect);
}
