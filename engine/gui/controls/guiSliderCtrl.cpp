/*
 * Keeps one real value, shows it as a thumb on a marked track and reports changes to script.
 * Waking, script writes and mouse events all end in setValue, which clamps the value and brings
 * the thumb and the bound variable in line with it. Mouse points become values through valueAt
 * first, and a drag with Shift held also snaps them. Rendering draws from the stored mThumb, which
 * only setValue refreshes.
 */
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "gui/controls/guiSliderGeometry.h"
#include "platform/event.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiSliderCtrl);

using namespace GuiSliderGeometry;

GuiSliderCtrl::GuiSliderCtrl() : mRange(0.0f, 1.0f), mTicks(10), mValue(0.5f), mShowValue(false)
{
   mActive = true;
}

void GuiSliderCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Slider");
   addField("range", TypePoint2F, Offset(mRange, GuiSliderCtrl));
   addField("ticks", TypeS32, Offset(mTicks, GuiSliderCtrl));
   addField("value", TypeF32, Offset(mValue, GuiSliderCtrl));
   endGroup("Slider");
}

void GuiSliderCtrl::setValue(F32 value, bool quiet)
{
   mValue = clampToRange(value, mRange);
   mThumb = thumbRect(mValue, mRange, getExtent(), mShowValue);
   setFloatVariable(mValue);
   setUpdate();
   // The command runs last, so a script reading the value or the bound variable sees the new
   // number.
   if (!quiet && mAltConsoleCommand && *mAltConsoleCommand)
      Con::evaluate(mAltConsoleCommand);
}

void GuiSliderCtrl::setScriptValue(const char* value)
{
   mValue = value ? F32(Platform::atof(value)) : 0.0f;
   setValue(mValue, false);
}

bool GuiSliderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The number is shown only if the control is tall enough for it below the thumb: a 14 pixel
   // font needs 14 + 20 - 4 = 30 pixels.
   mShowValue = getExtent().y >= S32(mProfile->getFontHeight()) + ThumbLength - 4;
   // Quiet, because waking only has to place the thumb and fill the variable; altCommand is for
   // changes.
   setValue(mValue, true);
   return true;
}

F32 GuiSliderCtrl::valueUnder(const GuiEvent& event) const
{
   return valueAt(globalToLocalCoord(event.mousePoint), mRange, getExtent());
}

void GuiSliderCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   mouseLock();
   becomeFirstResponder();
   setValue(valueUnder(event), false);
}

void GuiSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   // Clamping before snapping makes a pointer beyond the track's end snap from the end value
   // instead of to a mark outside the range.
   F32 value = clampToRange(valueUnder(event), mRange);
   if (event.modifier & ModShift)
      value = snapToTicks(value, mRange, mTicks);
   setValue(value, false);
}

void GuiSliderCtrl::onMouseUp(const GuiEvent&)
{
   if (!takesMouse())
      return;
   mouseUnlock();
   if (mConsoleCommand && *mConsoleCommand)
   {
      Con::setIntVariable("$ThisControl", getId());
      Con::evaluate(mConsoleCommand);
   }
}

void GuiSliderCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I extent = getExtent();
   const S32 trackX = offset.x + TrackInset;
   const S32 trackLength = extent.x - TrackShortening;
   const ColorI black(0, 0, 0, 255);
   const S32 half = TrackInset;
   if (isHorizontal(extent))
   {
      // With the number shown, the track sits at half the thumb's length from the top, leaving the
      // space below for the text.
      const S32 y = offset.y + (mShowValue ? ThumbLength / 2 : extent.y / 2);
      vgxDrawLine(trackX, y, trackX + trackLength, y, black);
      const S32 marks = markCount(mTicks, trackLength);
      for (S32 i = 0; i < marks; ++i)
      {
         const S32 k = markOffset(i, marks, trackLength);
         vgxDrawLine(trackX + k, y - half, trackX + k, y + half, black);
      }
   }
   else
   {
      const S32 x = trackX + trackLength / 2;
      vgxDrawLine(x, offset.y, x, offset.y + extent.y, black);
      const S32 marks = markCount(mTicks, extent.y);
      for (S32 i = 0; i < marks; ++i)
      {
         const S32 k = markOffset(i, marks, extent.y);
         vgxDrawLine(x - half, offset.y + k, x + half, offset.y + k, black);
      }
      mShowValue = false;
   }

   // mThumb is relative to the track origin, so the inset in trackX is added here.
   const RectI thumbBox(trackX + mThumb.point.x, offset.y + mThumb.point.y, mThumb.extent.x, mThumb.extent.y);
   renderRaisedBox(thumbBox, mProfile);
   if (mShowValue)
      renderValueText(offset, thumbBox);
   renderChildControls(offset, updateRect);
}

void GuiSliderCtrl::renderValueText(Point2I offset, const RectI& thumbBox)
{
   GFont* font = mProfile->getFont();
   if (!font)
      return;
   char text[64];
   Platform::sprintf(text, sizeof(text), "%0.3f", mValue);
   const S32 textWidth = S32(mProfile->getStringWidth(text));
   // The text is centred under the thumb, then pushed back inside the control's left or right
   // edge.
   S32 x = thumbBox.point.x + S32(F32(thumbBox.extent.x) * 0.5f) - textWidth / 2;
   if (x < offset.x)
      x = offset.x;
   else if (x + textWidth > offset.x + getExtent().x)
      x = offset.x + getExtent().x - textWidth;
   const S32 y = thumbBox.point.y + thumbBox.extent.y - 2;
   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   vgxDrawText(font, Point2I(x, y), text, mProfile->mFontColors);
}
