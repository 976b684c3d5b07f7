/*
 * Keeps a number beside its text: a value from setText, an arrow press or a repeat step goes
 * through clampAndShow, which limits it to the range and formats it into the parent's text. The
 * mouse handlers set an arrow state and a signed rate; while a state is set, onRender calls
 * repeatStep, so holding or dragging advances with the frames drawn. A press first reads the
 * number back from the text, and releasing the button clears rate and state.
 */
#include "gui/controls/guiTextEditSliderCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/scriptConversions.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiTextEditSliderCtrl);

namespace
{
constexpr const char* DefaultFormat = "%3.2f";
constexpr F32 ArrowRate = 0.15f;

/// Skips up to three digits; false when there are more.
bool skipDigits(const char*& at)
{
   S32 digits = 0;
   while (*at >= '0' && *at <= '9')
   {
      ++at;
      if (++digits > 3)
         return false;
   }
   return true;
}
} // namespace

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl()
   : mRange(0.0f, 1.0f), mIncrement(1.0f), mValue(0.0f), mAccumulator(0.0f), mRate(0.0f),
     mFormat(StringTable->insert(DefaultFormat)), mCheckedFormat(nullptr), mFormatValid(true), mPressTime(0),
     mArrowState(ArrowNone)
{
}

void GuiTextEditSliderCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("format", TypeString, Offset(mFormat, GuiTextEditSliderCtrl));
   addField("range", TypePoint2F, Offset(mRange, GuiTextEditSliderCtrl));
   addField("increment", TypeF32, Offset(mIncrement, GuiTextEditSliderCtrl));
}

bool GuiTextEditSliderCtrl::isValidFormat(const char* format)
{
   if (!format)
      return false;
   S32 conversions = 0;
   // For "%3.2f" the 3 passes as width, the 2 as precision, and f ends the conversion with a count
   // of 1. A "*" width fails the letter test, since printf would take a second argument for it.
   for (const char* at = format; *at; ++at)
   {
      if (*at != '%')
         continue;
      if (*++at == '%')
         continue;
      // The end test comes first because strchr also matches the terminator, which would carry the
      // scan past the string.
      while (*at && Platform::strchr("-+ #0", *at))
         ++at;
      if (!skipDigits(at))
         return false;
      if (*at == '.' && !skipDigits(++at))
         return false;
      if (!*at || !Platform::strchr("eEfFgG", *at))
         return false;
      ++conversions;
   }
   return conversions == 1;
}

const char* GuiTextEditSliderCtrl::effectiveFormat()
{
   // The format comes from script and goes to printf with one float: anything else
   // there would read arguments that do not exist.
   if (mFormat != mCheckedFormat)
   {
      // Comparing pointers runs the check and its warning when the field changes, not each time a
      // value is shown.
      mCheckedFormat = mFormat;
      mFormatValid = isValidFormat(mFormat);
      if (!mFormatValid)
         Con::warnf("GuiTextEditSliderCtrl: format \"%s\" is not one floating conversion; using \"%s\".",
                    mFormat ? mFormat : "", DefaultFormat);
   }
   return mFormatValid ? mFormat : DefaultFormat;
}

void GuiTextEditSliderCtrl::clampAndShow()
{
   if (mValue < mRange.x)
      mValue = mRange.x;
   if (mValue > mRange.y)
      mValue = mRange.y;
   char text[MaxValueChars + 1];
   std::snprintf(text, sizeof(text), effectiveFormat(), F64(mValue));
   // Goes to the parent because this class's own setText would parse the text and call back here
   // without end. Only the text is rounded: 0.126 shows as 0.13 while mValue keeps 0.126.
   Parent::setText(text);
}

void GuiTextEditSliderCtrl::setText(const char* text)
{
   mValue = F32(scriptAtof(text));
   clampAndShow();
}

//------------------------------------------------------------------------------
// Mouse

void GuiTextEditSliderCtrl::onMouseDown(const GuiEvent& event)
{
   // Stepping starts from what the field shows, so typed text counts and digits hidden by the
   // format are dropped.
   mValue = F32(scriptAtof(mText));
   mPressTime = Sim::getCurrentTime();
   if (!getParent())
      return;
   const Point2I corner = localToGlobalCoord(Point2I(0, 0));
   if (event.mousePoint.x <= corner.x + getExtent().x - ArrowColumnWidth)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (event.mousePoint.y > corner.y + getExtent().y / 2)
   {
      mArrowState = ArrowDownHeld;
      mRate = -ArrowRate;
      mValue -= mIncrement;
   }
   else
   {
      mArrowState = ArrowUpHeld;
      mRate = ArrowRate;
      mValue += mIncrement;
   }
   clampAndShow();
   mouseLock();
}

void GuiTextEditSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   // A held arrow keeps its direction and rate until release, wherever the pointer goes.
   if (mArrowState == ArrowUpHeld || mArrowState == ArrowDownHeld)
      return;
   mArrowState = ArrowDragging;
   GuiControl* parent = getParent();
   GuiCanvas* root = getRoot();
   if (!parent || !root)
      return;
   const S32 top = localToGlobalCoord(Point2I(0, 0)).y;
   const S32 height = getExtent().y;
   const S32 y = event.mousePoint.y;
   if (y < top)
   {
      // Faster further above, full speed at 100 pixels (or the window's top).
      mRate = 1.0f;
      if (top > 0)
      {
         const F32 reach = F32(std::min(top, 100));
         // With top at 300 the reach is 100, so y = 250 gives 1 - (250 - 200) / 100 = 0.5. With
         // top at 40 the reach shrinks to 40.
         mRate = 1.0f - F32(y - (top - reach)) / reach;
      }
   }
   else if (y <= top + height)
   {
      mArrowState = ArrowNone;
      Parent::onMouseDragged(event);
   }
   else
   {
      const S32 below = root->getExtent().y - height - top;
      mRate = -1.0f;
      if (below > 0)
         mRate = -F32(y - (top + height)) / F32(std::min(below, 100));
   }
   // Beyond the reach the formulas pass 1; repeatStep takes at most one step a frame, so larger
   // rates would pile up.
   mRate = std::clamp(mRate, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::onMouseUp(const GuiEvent& event)
{
   mRate = 0.0f;
   mouseUnlock();
   Parent::onMouseUp(event);
   if (!cursorInControl() && mConsoleCommand && *mConsoleCommand)
      Con::evaluate(mConsoleCommand, false);
   mArrowState = ArrowNone;
}

//------------------------------------------------------------------------------
// Frames

void GuiTextEditSliderCtrl::repeatStep()
{
   const U32 held = Sim::getCurrentTime() - mPressTime;
   if (held <= RepeatInterval && mArrowState != ArrowDragging)
      return;
   if (mArrowState == ArrowUpHeld || mArrowState == ArrowDownHeld)
   {
      // After 1600 ms there are 2 intervals and the rate is 0.3; from 5250 ms the 7 intervals
      // would give 1.05, so it stays at 1.
      if (const U32 intervals = held / RepeatInterval; intervals > 0)
      {
         const F32 rate = std::min(ArrowRate * F32(intervals), 1.0f);
         mRate = mArrowState == ArrowUpHeld ? rate : -rate;
      }
   }
   mAccumulator += mRate;
   if (mAccumulator >= 1.0f || mAccumulator <= -1.0f)
   {
      const F32 direction = mRate < 0.0f ? -1.0f : 1.0f;
      mValue += direction * mIncrement;
      // Removes one whole step and keeps the fraction: at 0.15 a frame, the seventh frame reaches
      // 1.05, steps once and carries 0.05.
      mAccumulator -= mAccumulator > 0.0f ? 1.0f : -1.0f;
      clampAndShow();
   }
}

void GuiTextEditSliderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (mArrowState != ArrowNone)
      repeatStep();
   Parent::onRender(offset, updateRect);
   drawArrows(offset);
}

void GuiTextEditSliderCtrl::drawArrows(Point2I offset)
{
   const S32 top = offset.y;
   const S32 bottom = offset.y + getExtent().y;
   const S32 x0 = offset.x + getExtent().x - ArrowColumnWidth;
   const S32 middle = offset.y + getExtent().y / 2;
   vgxDrawRectFillCorners(Point2I(x0 + 1, top + 1), Point2I(x0 + 13, bottom - 1), mProfile->mFillColor);
   const ColorI& lineColour = mProfile->mFontColors[GuiFontColorNormal];
   vgxDrawLine(x0, top, x0, bottom, lineColour);
   vgxDrawLine(x0, middle, x0 + ArrowColumnWidth, middle, lineColour);

   // A held arrow is drawn a pixel larger at both ends.
   const S32 upGrow = mArrowState == ArrowUpHeld ? 1 : 0;
   const S32 downGrow = mArrowState == ArrowDownHeld ? 1 : 0;
   glColor4ub(0, 0, 0, 255);
   glBegin(GL_TRIANGLES);
   // The offset applies to all three corners, so a held triangle moves one pixel away from the
   // middle line and keeps its size.
   glVertex2i(x0 + 7, top + 2 - upGrow);
   glVertex2i(x0 + 11, middle - 1 - upGrow);
   glVertex2i(x0 + 3, middle - 1 - upGrow);
   glVertex2i(x0 + 7, bottom - 2 + downGrow);
   glVertex2i(x0 + 11, middle + 2 + downGrow);
   glVertex2i(x0 + 3, middle + 2 + downGrow);
   glEnd();
}
