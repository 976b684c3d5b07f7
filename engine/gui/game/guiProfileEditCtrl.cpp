#include "gui/game/guiProfileEditCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "console/objects/simDeferredDelete.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/controls/guiBitmapFrame.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiProfileEditCtrl);

namespace
{
/// Room between the control's edges and its text, left and right, top and bottom.
constexpr S32 TextInsetX = 10;
constexpr S32 TextInsetY = 7;
} // namespace

GuiProfileEditCtrl::GuiProfileEditCtrl()
   : mEditing(false), mEmptyText(StringTable->insert("[New User]")), mSelected(false), mEmpty(false),
     mAlwaysEdit(false), mGroupNum(-1)
{
   mMaxStrLen = 15;
}

void GuiProfileEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("groupNum", TypeS32, Offset(mGroupNum, GuiProfileEditCtrl));
   addField("alwaysEdit", TypeBool, Offset(mAlwaysEdit, GuiProfileEditCtrl));
}

bool GuiProfileEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mEmpty = !mText[0];
   return true;
}

bool GuiProfileEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!mProfile->hasBitmapCells(GuiBitmapFrame::NinePieceCells, getClassName()))
   {
      Parent::onSleep();
      return false;
   }
   return true;
}

void GuiProfileEditCtrl::startEditing()
{
   mEditing = true;
   mText[0] = 0;
   mCursorPos = 0;
   clearSelection();
   setUpdate();
}

void GuiProfileEditCtrl::callScript(const char* method)
{
   if (getNamespace())
      Con::executef(this, 1, method);
}

void GuiProfileEditCtrl::select()
{
   // "onSelect" may delete the slot; it is freed only when this call is over.
   SimDeferredDelete::Scope deferFrees;
   mSelected = true;
   messageSiblings(mGroupNum);
   callScript("onSelect");
   becomeFirstResponder();
   // An empty slot that takes the keyboard is ready for a name: no "[New User]" to type
   // after, and a caret.
   if (mEmpty && !mEditing && isFirstResponder())
      startEditing();
}

void GuiProfileEditCtrl::onMessage(GuiControl*, S32 message)
{
   // Another slot of the group was selected. The keyboard stays where it is: the
   // selected slot takes it, and a sibling taking it first would end that slot's editing.
   if (message != mGroupNum)
      return;
   mSelected = false;
   setUpdate();
}

void GuiProfileEditCtrl::onMouseDown(const GuiEvent& event)
{
   if (mEmpty && !mEditing)
      startEditing();
   else
   {
      Parent::onMouseDown(event);
      becomeFirstResponder();
   }
   select();
}

void GuiProfileEditCtrl::onMouseDragged(const GuiEvent& event)
{
   if (mEditing || mAlwaysEdit)
      Parent::onMouseDragged(event);
}

void GuiProfileEditCtrl::onMouseUp(const GuiEvent& event)
{
   // The mouse is released in every case: a double click must not leave it locked here.
   Parent::onMouseUp(event);
   if (!mEditing && !mEmpty && event.mouseClickCount > 1)
      callScript("onSelectProfile");
}

bool GuiProfileEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (mEmpty && !mEditing)
      startEditing();
   return Parent::onKeyDown(event);
}

void GuiProfileEditCtrl::onLoseFirstResponder()
{
   // The validate command of the text edit's part may delete the slot; it is freed only
   // when this call is over.
   SimDeferredDelete::Scope deferFrees;
   if (!mAlwaysEdit)
   {
      mEditing = false;
      mEmpty = !mText[0];
   }
   Parent::onLoseFirstResponder();
   // Left without a name, it shows "[New User]" again.
   if (mEmpty && !mAlwaysEdit)
      setEmpty(true);
}

void GuiProfileEditCtrl::setText(const char* text)
{
   Parent::setText(text);
   mEditing = false;
   mEmpty = !mText[0];
}

void GuiProfileEditCtrl::setEmpty(bool empty)
{
   mEmpty = empty;
   if (!mEmpty || mEditing)
      return;
   // Shown, not entered: the bound variable keeps its value.
   utf8CopyBounded(mText, sizeof(mText), mEmptyText);
   mCursorPos = 0;
   clearSelection();
   setUpdate();
}

void GuiProfileEditCtrl::setEdit()
{
   // An empty slot's "[New User]" is shown, not entered.
   if (mEmpty)
   {
      mText[0] = 0;
      clearSelection();
   }
   mEditing = true;
   mEmpty = false;
   mCursorPos = S32(Platform::strlen(mText));
   select();
}

void GuiProfileEditCtrl::onRender(Point2I offset, const RectI&)
{
   const RectI bounds(offset, getExtent());
   const Vector<RectI>& cells = mProfile->getBitmapArrayRects();
   if (cells.size() >= GuiBitmapFrame::NinePieceCells)
   {
      GuiBitmapFrame::drawNinePiece(mProfile->getTexture(), bounds, cells.address());
      // The selected slot is outlined inside its frame.
      for (S32 inset = 2; mSelected && inset <= 3; ++inset)
         vgxDrawRect(RectI(bounds.point + Point2I(inset, inset), bounds.extent - Point2I(2 * inset, 2 * inset)),
                     mProfile->mBorderColorHL);
   }
   else if (mProfile->mBorder)
   {
      if (mSelected)
         renderLoweredBox(bounds, mProfile);
      else
         renderRaisedBox(bounds, mProfile);
   }

   const RectI textArea(offset.x + TextInsetX, offset.y + TextInsetY, bounds.extent.x - 2 * TextInsetX,
                        bounds.extent.y - 2 * TextInsetY);
   const RectI previousClip = vgxGetClipRect();
   RectI clip = textArea;
   if (!clip.intersect(previousClip))
      return;
   vgxSetClipRect(clip);
   if (mEditing || mAlwaysEdit)
      drawText(textArea, isFirstResponder());
   else
   {
      if (mShadowOffset.x != 0 || mShadowOffset.y != 0)
      {
         vgxSetBitmapModulation(mShadowColor.toColorF());
         renderJustifiedText(textArea.point + mShadowOffset, textArea.extent, mText);
      }
      const ColorI& textColour = mProfile->mFontColors[mActive ? GuiFontColorNormal : GuiFontColorNA];
      vgxSetBitmapModulation(textColour.toColorF());
      renderJustifiedText(textArea.point, textArea.extent, mText);
   }
   vgxSetClipRect(previousClip);
}
