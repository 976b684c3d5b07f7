/*
 * Turns presses and drags on the cue ball into a spin point with an angle and a length. The mouse
 * handlers, the script method and resetEnglish all go through setEnglishPoint, which alone moves
 * the point after construction, publishes $cueEnglish and asks for a redraw. It measures from
 * mCentre, which resetEnglish takes from the current extent, so waking and every resize put the
 * point back in the middle. The pictures are loaded on waking and let go on sleeping.
 */
#include "pool/gui/guiPoolEnglishCtrl.h"
#include "pool/gui/poolPicture.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "vgx/vgx.h"

#include <cmath>
#include <numbers>

IMPLEMENT_CONOBJECT(GuiPoolEnglishCtrl);

namespace
{
/// Degrees counter-clockwise from the right, up being positive dy; straight right
/// reads 360, the centre 0.
F32 angleOf(S32 dx, S32 dy)
{
   constexpr F64 pi = std::numbers::pi;
   F64 radians;
   // The axes are handled apart, the rest by quadrant: 10 left and 10 down reads 180 + 45 = 225,
   // 10 right and 10 down reads 360 - 45 = 315.
   if (dx == 0 && dy == 0)
      radians = 0.0;
   else if (dx == 0)
      radians = dy > 0 ? pi / 2.0 : 3.0 * pi / 2.0;
   else if (dy == 0)
      radians = dx > 0 ? 2.0 * pi : pi;
   else if (dy > 0)
      radians = std::atan2(F64(dy), F64(dx));
   else if (dx < 0)
      radians = pi + std::atan2(F64(-dy), F64(-dx));
   else
      radians = 2.0 * pi + std::atan2(F64(dy), F64(dx));
   return F32(radians * 180.0 / pi);
}

} // namespace

GuiPoolEnglishCtrl::GuiPoolEnglishCtrl()
   : mColourBallName(StringTable->insert("")), mGreyBallName(StringTable->insert("")),
     mTickName(StringTable->insert("")), mCentre(0, 0), mHalfTick(0, 0), mSpinPoint(0, 0), mAngle(0.0f),
     mLength(0.0f)
{
}

void GuiPoolEnglishCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("colorBall", TypeFilename, Offset(mColourBallName, GuiPoolEnglishCtrl));
   addField("greyBall", TypeFilename, Offset(mGreyBallName, GuiPoolEnglishCtrl));
   addField("bitmapTick", TypeFilename, Offset(mTickName, GuiPoolEnglishCtrl));
   endGroup("Misc");
}

bool GuiPoolEnglishCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   mColourBall = loadPoolPicture(mColourBallName);
   mGreyBall = loadPoolPicture(mGreyBallName);
   mTick = loadPoolPicture(mTickName);
   // Comes after the loading, because resetEnglish measures half the tick from mTick.
   resetEnglish();
   return true;
}

void GuiPoolEnglishCtrl::onSleep()
{
   mColourBall = mGreyBall = mTick = TextureHandle();
   Parent::onSleep();
}

void GuiPoolEnglishCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   if (mColourBall.isValid() && mGreyBall.isValid() && mTick.isValid())
      resetEnglish();
}

void GuiPoolEnglishCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   resetEnglish();
}

void GuiPoolEnglishCtrl::resetEnglish()
{
   mCentre.set(getExtent().x / 2, getExtent().y / 2);
   mHalfTick.set(S32(mTick.getBitmapWidth() / 2), S32(mTick.getBitmapHeight() / 2));
   setEnglishPoint(mCentre);
}

void GuiPoolEnglishCtrl::setEnglishPoint(const Point2I& local)
{
   // The radius is the mean of the two half extents. In a 100 by 100 control the centre is (50,
   // 50) and the radius 50, so local (80, 10) gives dx 30, dy 40 and distance 50: length 1, angle
   // about 53. The rim itself still counts as inside.
   const F32 radius = F32(mCentre.x + mCentre.y) * 0.5f;
   const S32 dx = local.x - mCentre.x;
   const S32 dy = mCentre.y - local.y;
   const F32 distance = F32(std::sqrt(F64(dx) * dx + F64(dy) * dy));
   if (distance > radius)
      return;
   mSpinPoint = local;
   // A control without size has no disk: its one point is the centre.
   mLength = radius > 0.0f ? distance / radius : 0.0f;
   mAngle = angleOf(dx, dy);
   Con::setVariable("$cueEnglish", getEnglishText());
   setUpdate();
}

const char* GuiPoolEnglishCtrl::getEnglishText() const
{
   const Point2I point = localToGlobalCoord(mSpinPoint);
   // Two S32 values take at most 11 characters each, so with the space and the terminator 24 of
   // the 32 bytes are used.
   char* buffer = Con::getReturnBuffer(32);
   Platform::sprintf(buffer, 32, "%d %d", point.x, point.y);
   return buffer;
}

void GuiPoolEnglishCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   mouseLock();
   becomeFirstResponder();
   setEnglishPoint(globalToLocalCoord(event.mousePoint));
}

void GuiPoolEnglishCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   Point2I local = globalToLocalCoord(event.mousePoint);
   // Near the centre the point snaps to it, so no spin is easy to pick.
   const F64 dx = local.x - mCentre.x, dy = local.y - mCentre.y;
   // The snap reaches a fifth of the half width: under 10 pixels from the centre in a control 100
   // wide. A plain press does not snap.
   if (F32(std::sqrt(dx * dx + dy * dy)) < 0.2f * F32(mCentre.x))
      local = mCentre;
   setEnglishPoint(local);
}

void GuiPoolEnglishCtrl::onMouseUp(const GuiEvent& event)
{
   // Made inactive while pressed, the picker still lets the mouse go.
   mouseUnlock();
   if (!takesMouse())
      return;
   executeMouseCallback("onMouseUp", event);
}

void GuiPoolEnglishCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   vgxClearBitmapModulation();
   if (mColourBall.isValid() && mGreyBall.isValid())
      vgxDrawBitmapStretch(mActive ? mColourBall : mGreyBall, updateRect);
   if (mTick.isValid())
   {
      // The spin point is local, so the offset makes it a canvas position; taking off half the
      // tick centres the picture on it.
      const Point2I at = offset + mSpinPoint - mHalfTick;
      vgxDrawBitmapStretch(mTick, RectI(at, Point2I(S32(mTick.getBitmapWidth()), S32(mTick.getBitmapHeight()))));
   }
}
