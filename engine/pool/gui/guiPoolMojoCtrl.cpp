/*
 * Moves the meter's value toward mTarget by one TickStep per tick: setMojo picks the direction and
 * starts the motion, and processTick runs only between onWake and onSleep.
 */
#include "pool/gui/guiPoolMojoCtrl.h"


IMPLEMENT_CONOBJECT(GuiPoolMojoCtrl);

namespace
{
/// How far the meter moves in one tick.
constexpr F64 TickStep = 0.05;
} // namespace

GuiPoolMojoCtrl::GuiPoolMojoCtrl() : mTarget(0.5f), mMoving(false), mRising(false)
{
}

bool GuiPoolMojoCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setProcessTicks(true);
   return true;
}

void GuiPoolMojoCtrl::onSleep()
{
   setProcessTicks(false);
   Parent::onSleep();
}

void GuiPoolMojoCtrl::onRender(Point2I offset, const RectI&)
{
   mMeter.render(RectI(offset, getExtent()), mActive, PoolMeter::Fill::FromBottom);
}

void GuiPoolMojoCtrl::setMojo(F32 target)
{
   mTarget = target > 1.0f ? 1.0f : target > 0.0f ? target : 0.0f;
   mRising = !(mTarget < mMeter.value);
   mMoving = true;
}

void GuiPoolMojoCtrl::processTick()
{
   if (!mMoving)
      return;
   const F64 value = mMeter.value;
   // The last step lands on the target exactly, so this equality can end the motion. From 0.5 to
   // 0.62 the value goes 0.55, 0.60, 0.62, and the fourth tick clears mMoving.
   if (mTarget == mMeter.value)
      mMoving = false;
   else if (mRising)
      mMeter.value = mTarget - value < TickStep ? mTarget : F32(value + TickStep);
   else
      mMeter.value = value - mTarget < TickStep ? mTarget : F32(value - TickStep);
   setUpdate();
}
