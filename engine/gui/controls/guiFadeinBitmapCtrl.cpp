/*
 * Draws a picture under a black rectangle whose alpha follows the time since waking. onWake
 * records the start, onPreRender asks for another redraw each time, and onRender draws the
 * parent's picture and then the cover. Computing the cover's alpha also sets the done flag once
 * all three phases have passed.
 */
#include "gui/controls/guiFadeinBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "gui/core/guiPlatform.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiFadeinBitmapCtrl);

GuiFadeinBitmapCtrl::GuiFadeinBitmapCtrl()
   : mWakeTime(0), mDone(false), mFadeinTime(1000), mWaitTime(2000), mFadeoutTime(1000)
{
}

void GuiFadeinBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("fadeinTime", TypeS32, Offset(mFadeinTime, GuiFadeinBitmapCtrl));
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeinBitmapCtrl));
   addField("fadeoutTime", TypeS32, Offset(mFadeoutTime, GuiFadeinBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeinBitmapCtrl));
}

bool GuiFadeinBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mWakeTime = GuiPlatform::services().getRealMilliseconds();
   return true;
}

void GuiFadeinBitmapCtrl::onPreRender()
{
   Parent::onPreRender();
   setUpdate();
}

U8 GuiFadeinBitmapCtrl::coverAlpha(U32 elapsed, S32 fadeinTime, S32 waitTime, S32 fadeoutTime, bool* done)
{
   // The times are widened to 64 bits so that their sum cannot overflow.
   const U64 fadeIn = fadeinTime > 0 ? U64(fadeinTime) : 0;
   const U64 wait = waitTime > 0 ? U64(waitTime) : 0;
   const U64 fadeOut = fadeoutTime > 0 ? U64(fadeoutTime) : 0;
   const U64 t = elapsed;
   if (t < fadeIn)
      return U8(255.0f - F32(t) / F32(fadeIn) * 255.0f);
   if (t < fadeIn + wait)
      return 0;
   // With the default times, 500 ms gives 127, 2000 gives 0 and 3500 gives 127. The divisor cannot
   // be 0 here, because the test above fails for an empty fade-out.
   if (t < fadeIn + wait + fadeOut)
      return U8((t - wait - fadeIn) * 255 / fadeOut);
   *done = true;
   // Without a fade-out the picture stays visible at the end instead of turning black.
   return fadeOut != 0 ? 255 : 0;
}

void GuiFadeinBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   // Unsigned subtraction gives the right span even if the millisecond counter wraps around.
   const U32 elapsed = GuiPlatform::services().getRealMilliseconds() - mWakeTime;
   const U8 alpha = coverAlpha(elapsed, mFadeinTime, mWaitTime, mFadeoutTime, &mDone);
   vgxDrawRectFillCorners(offset, offset + getExtent(), ColorI(0, 0, 0, alpha));
}

void GuiFadeinBitmapCtrl::onMouseUp(const GuiEvent&)
{
   Con::executef(this, 1, "click");
}

bool GuiFadeinBitmapCtrl::onKeyDown(const GuiEvent&)
{
   Con::executef(this, 1, "click");
   return true;
}
