#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiTextCtrl);

GuiTextCtrl::GuiTextCtrl() : mInitialText(StringTable->insert("")), mMaxStrLen(MaxTextBytes)
{
   mText[0] = 0;
}

void GuiTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("text", TypeCaseString, Offset(mInitialText, GuiTextCtrl));
   addField("maxLength", TypeS32, Offset(mMaxStrLen, GuiTextCtrl));
}

bool GuiTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   utf8CopyBounded(mText, sizeof(mText), mInitialText);
   return true;
}

void GuiTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   setText(mInitialText);
}

bool GuiTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (const char* value = getVariable())
   {
      // maxLength limits only what is taken at wake; compared unsigned, so a negative
      // limit takes the value whole (up to the buffer).
      const U32 limit = U32(mMaxStrLen) < MaxTextBytes ? U32(mMaxStrLen) : MaxTextBytes;
      char taken[MaxTextBytes + 1];
      utf8CopyBounded(taken, limit + 1, value);
      setScriptValue(taken);
   }
   autoSize();
   return true;
}

void GuiTextCtrl::autoSize()
{
   if (!mProfile || (!mProfile->mAutoSizeWidth && !mProfile->mAutoSizeHeight))
      return;
   Point2I extent = getExtent();
   if (mProfile->mAutoSizeWidth)
      extent.x = S32(mProfile->getStringWidth(mText));
   if (mProfile->mAutoSizeHeight)
      extent.y = S32(mProfile->getFontHeight()) + 4;
   resize(getPosition(), extent);
}

void GuiTextCtrl::setText(const char* text)
{
   if (!mProfile)
      return;
   if (text)
      utf8CopyBounded(mText, sizeof(mText), text);
   // The profile's font is loaded only while referenced; hold it for the measuring.
   GuiControlProfile* profile = mProfile;
   profile->incRefCount();
   autoSize();
   setVariable(mText);
   setUpdate();
   profile->decRefCount();
}

const char* GuiTextCtrl::getScriptValue()
{
   return mText;
}

void GuiTextCtrl::setScriptValue(const char* value)
{
   setText(value);
}

void GuiTextCtrl::onPreRender()
{
   // Follows the variable; an empty value or one differing only in letter case
   // leaves the text as it is.
   const char* value = getVariable();
   if (value && *value && Platform::stricmp(value, mText) != 0)
      setText(value);
}

void GuiTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const RectI bounds(offset, getExtent());
   if (mProfile->mOpaque)
      vgxDrawRectFill(bounds, mProfile->mFillColor);
   if (mProfile->mBorder)
      renderBorder(bounds, mProfile);
   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   renderJustifiedText(offset, getExtent(), mText);
   renderChildControls(offset, updateRect);
}
