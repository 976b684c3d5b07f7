/*
 * Shows the value of a script expression as text in a white box. Each pre-render evaluates the
 * expression and stores the result, then resizes the box where the profile asks for it; rendering
 * draws the stored result and evaluates nothing.
 */
#include "gui/controls/guiConsoleTextCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "platformSDL/glBinding.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiConsoleTextCtrl);

namespace
{
/// Space between the value and the frame.
constexpr S32 Margin = 2;
} // namespace

GuiConsoleTextCtrl::GuiConsoleTextCtrl() : mExpression(nullptr), mHasResult(false) {}

void GuiConsoleTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("expression", TypeCaseString, Offset(mExpression, GuiConsoleTextCtrl));
   endGroup("Misc");
}

void GuiConsoleTextCtrl::setExpression(const char* expression)
{
   // Null and the empty string both end up as null. Other text is interned because the control
   // keeps only a pointer to it.
   mExpression = expression && *expression ? StringTable->insert(expression, true) : nullptr;
   setUpdate();
}

const char* GuiConsoleTextCtrl::getScriptValue()
{
   return mExpression ? mExpression : "";
}

void GuiConsoleTextCtrl::setScriptValue(const char* value)
{
   setExpression(value);
}

void GuiConsoleTextCtrl::onPreRender()
{
   // The persistent field writes to the member without passing through setExpression, so an empty
   // string is tested for as well as null.
   if (mExpression && *mExpression)
   {
      mResult = Con::evaluatef("$temp = %s;", mExpression);
      mHasResult = true;
   }
   if (!mHasResult || (!mProfile->mAutoSizeWidth && !mProfile->mAutoSizeHeight))
      return;
   const S32 width = S32(mProfile->getStringWidth(mResult.c_str())) + 2 * Margin;
   const S32 height = S32(mProfile->getFontHeight()) + 2 * Margin;
   // Each axis is sized by itself, and one without auto size keeps its extent. Text 40 wide in a
   // font 14 high gives 44 by 18.
   resize(getPosition(), Point2I(mProfile->mAutoSizeWidth ? width : getExtent().x,
                                 mProfile->mAutoSizeHeight ? height : getExtent().y));
}

void GuiConsoleTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I extent = getExtent();
   vgxDrawRectFill(RectI(offset, extent), ColorI(255, 255, 255, 255));
   // The outline's colour is fully transparent; layouts were made with it so.
   glColor4ub(0, 0, 0, 0);
   glBegin(GL_LINE_LOOP);
   glVertex2i(offset.x, offset.y);
   glVertex2i(offset.x + extent.x - 1, offset.y);
   glVertex2i(offset.x + extent.x - 1, offset.y + extent.y - 1);
   glVertex2i(offset.x, offset.y + extent.y - 1);
   glEnd();

   if (GFont* font = mProfile->getFont(); font && mHasResult)
   {
      const S32 textWidth = S32(font->getStrWidth(mResult.c_str()));
      S32 x = Margin;
      // With a box 100 wide and text 40 wide, x is 2 for left, 58 for right and 30 for centred
      // text.
      if (mProfile->mAlignment == GuiControlProfile::RightJustify)
         x = extent.x - textWidth - Margin;
      else if (mProfile->mAlignment == GuiControlProfile::CenterJustify)
         x = (extent.x - textWidth) / 2;
      vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
      vgxDrawText(font, localToGlobalCoord(Point2I(x, 0)), mResult.c_str(), mProfile->mFontColors);
   }
   renderChildControls(offset, updateRect);
}
