/*
 * Handles Tab, Page Up and Page Down before the text field sees them. Tab rewrites the text in
 * place through the console's completion, while the paging keys are passed to a scroll view found
 * in the same group. Other keys go to the parent class, as does paging once sibling scrolling is
 * off.
 */
#include "gui/controls/guiConsoleEditCtrl.h"

#include "console/consoleTypes.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"

IMPLEMENT_CONOBJECT(GuiConsoleEditCtrl);

GuiConsoleEditCtrl::GuiConsoleEditCtrl() : mUseSiblingScroller(true)
{
   mSinkAllKeyEvents = true;
}

void GuiConsoleEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("useSiblingScroller", TypeBool, Offset(mUseSiblingScroller, GuiConsoleEditCtrl));
   endGroup("Misc");
}

GuiScrollCtrl* GuiConsoleEditCtrl::findSiblingScroller()
{
   // The cached pointer empties itself when the view is deleted, and the group is then walked
   // again.
   if (mSiblingScroller)
      return mSiblingScroller;
   SimGroup* group = getGroup();
   if (!group)
      return nullptr;
   for (SimSetIterator walk(group); *walk; ++walk)
   {
      if (GuiScrollCtrl* view = dynamic_cast<GuiScrollCtrl*>(*walk))
      {
         mSiblingScroller = view;
         return view;
      }
   }
   return nullptr;
}

bool GuiConsoleEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   if (event.keyCode == KEY_TAB)
   {
      // The text is completed within the full size of mText and the result becomes the new cursor
      // position.
      mCursorPos = S32(Con::tabComplete(mText, U32(mCursorPos), sizeof(mText), !(event.modifier & ModShift)));
      return true;
   }
   if ((event.keyCode == KEY_PAGE_UP || event.keyCode == KEY_PAGE_DOWN) && mUseSiblingScroller)
   {
      if (GuiScrollCtrl* view = findSiblingScroller())
         return view->onKeyDown(event);
      // None beside the line: the search is not repeated.
      mUseSiblingScroller = false;
   }
   return Parent::onKeyDown(event);
}
