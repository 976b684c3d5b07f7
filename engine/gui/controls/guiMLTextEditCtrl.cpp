/*
 * Turns key events into edits of the markup text that the parent control stores and lays out.
 * onKeyDown tries clipboard letters first, then unmodified editing and movement keys, then typed
 * characters, and passes what is left to the parent. Insertions go through typeBytes, which
 * removes the selection before it writes at the cursor. Positions are byte offsets into UTF-8
 * text, so steps and deletions are measured in whole characters. moveCursor shares mColumn and
 * mColumnValid across calls so that repeated Up and Down keep one horizontal position.
 */
#include "gui/controls/guiMLTextEditCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/core/guiPlatform.h"
#include "platform/event.h"
#include "platform/platform.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

IMPLEMENT_CONOBJECT(GuiMLTextEditCtrl);

// The escape command is given a string from the start, so onKeyDown can read its first character
// without a null test.
GuiMLTextEditCtrl::GuiMLTextEditCtrl() : mEscapeCommand(StringTable->insert(""))
{
   mIsEditable = true;
   mActive = true;
   mColumnValid = false;
}

void GuiMLTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiMLTextEditCtrl));
}

void GuiMLTextEditCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The requested height is only raised, not cut: with a parent 200 high, a request for 120
   // becomes 200 and one for 350 stays 350. Without a parent the request is taken as it is.
   Point2I extent = newExtent;
   if (GuiControl* parent = getParent())
      extent.y = std::max(extent.y, parent->getExtent().y);
   Parent::resize(newPosition, extent);
}

void GuiMLTextEditCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   // The cursor line is drawn after the text, and only while this control has the keyboard focus.
   // The cursor place is relative to the control, so the render offset is added to both ends.
   if (!isFirstResponder())
      return;
   const CursorPlace place = getCursorPlace();
   vgxDrawLinePoints(offset + place.top, offset + place.bottom, mProfile->mCursorColor);
}

void GuiMLTextEditCtrl::deleteSelection()
{
   if (!mSelectionActive)
      return;
   // The bounds are still read after this call, so clearSelection must leave mSelectionStart and
   // mSelectionEnd intact. Both ends are inclusive: a selection from 3 to 5 removes three bytes
   // and puts the cursor at 3.
   clearSelection();
   deleteChars(S32(mSelectionStart), S32(mSelectionEnd));
   setCursorPosition(S32(mSelectionStart));
}

void GuiMLTextEditCtrl::typeBytes(const char* bytes, U32 count)
{
   // This has to come first, because it moves mCursor to where the new bytes belong.
   deleteSelection();
   insertChars(bytes, count, mCursor);
}

bool GuiMLTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   if (isControlLetter(event, 'c') || isControlLetter(event, 'x'))
   {
      if (mSelectionActive)
      {
         // Cutting copies before it deletes. A plain copy instead puts the cursor just past the
         // last selected byte.
         copyToClipboard(S32(mSelectionStart), S32(mSelectionEnd));
         if (isControlLetter(event, 'x'))
            deleteSelection();
         else
            setCursorPosition(S32(mSelectionEnd) + 1);
      }
      // The key counts as handled even when nothing was selected, so it doesn't reach the
      // character code below.
      return true;
   }
   if (isControlLetter(event, 'v'))
   {
      // Pasted as written, tags included; cut within maxChars at a character start.
      const char* pasted = GuiPlatform::services().getClipboard();
      if (pasted && *pasted)
         typeBytes(pasted, U32(Platform::strlen(pasted)));
      return true;
   }
   // Tested before the character code, so Shift+Tab is left to the parent and is not typed as a
   // tab.
   if (event.keyCode == KEY_TAB && (event.modifier & ModShift))
      return Parent::onKeyDown(event);

   if (event.modifier == 0)
   {
      switch (event.keyCode)
      {
      case KEY_BACKSPACE:
         // Deletion ranges include both ends, hence the minus one. With the cursor at 5 after a
         // two-byte character, Backspace removes bytes 3 to 4; with the cursor at 3 before it,
         // Delete removes the same bytes. At the start or end of the text the key is consumed
         // without effect.
         if (mSelectionActive)
            deleteSelection();
         else if (mCursor > 0)
            deleteChars(S32(utf8PrevCharStart(mText, mCursor)), S32(mCursor) - 1);
         return true;
      case KEY_DELETE:
         if (mSelectionActive)
            deleteSelection();
         else if (mCursor < mTextLength)
            deleteChars(S32(mCursor), S32(mCursor + utf8CharsToBytes(mText + mCursor, 1)) - 1);
         return true;
      case KEY_TAB: typeBytes("\t", 1); return true;
      case KEY_RETURN: typeBytes("\n", 1); return true;
      case KEY_ESCAPE:
         if (*mEscapeCommand)
         {
            Con::evaluate(mEscapeCommand, false);
            return true;
         }
         return Parent::onKeyDown(event);
      default:
         if (moveCursor(event.keyCode))
            return true;
         break;
      }
   }

   // Keys that carry no character, such as function keys, end here and go to the parent.
   if (event.ascii == 0)
      return Parent::onKeyDown(event);
   // A typed character is stored as its UTF-8 bytes.
   U8 bytes[4] = {};
   const U32 count = oneUTF32toUTF8(event.ascii, bytes);
   typeBytes(reinterpret_cast<const char*>(bytes), count);
   // The cursor has moved along the line, so the next Up or Down must measure its column again.
   mColumnValid = false;
   return true;
}

bool GuiMLTextEditCtrl::moveCursor(U8 keyCode)
{
   // Other keys are turned away before the selection is cleared, so an unrelated key press leaves
   // it alone.
   switch (keyCode)
   {
   case KEY_HOME:
   case KEY_END:
   case KEY_LEFT:
   case KEY_RIGHT:
   case KEY_UP:
   case KEY_DOWN: break;
   default: return false;
   }
   clearSelection();
   const MLLine* line = getCursorLine();
   if (!line)
      return true;
   switch (keyCode)
   {
   // Home goes to the first laid-out piece, which can start later than the line's own text; a line
   // without pieces falls back to its text start.
   case KEY_HOME: mCursor = line->pieces ? line->pieces->start : line->textStart; break;
   case KEY_END: mCursor = line->textStart + line->textLength; break;
   case KEY_LEFT: mCursor = utf8PrevCharStart(mText, mCursor); break;
   case KEY_RIGHT:
      if (mCursor < mTextLength)
         mCursor += utf8CharsToBytes(mText + mCursor, 1);
      break;
   default:
   {
      // Lines link forward only, so the line above is found by walking from the first one and
      // keeping the last line seen before the cursor's. On the first line the walk ends at once
      // and target stays null.
      const MLLine* first = getLines();
      const MLLine* target = keyCode == KEY_DOWN ? line->next : nullptr;
      if (keyCode == KEY_UP)
         for (const MLLine* l = first; l != line; l = l->next)
            target = l;
      if (!target)
         return true;
      // The column is measured on the first vertical step and reused after it. Starting at x 120
      // and passing a line only 40 wide, the cursor can return to 120 on the next long line.
      if (!mColumnValid)
      {
         mColumn = getCursorPlace().top.x;
         mColumnValid = true;
      }
      // Aimed at the neighbouring line itself: a point just outside this line can
      // fall in the spacing between lines, which belongs to neither.
      if (setCursorPosition(getTextIndexAt(Point2I(mColumn, target->y))))
         mColumnValid = false;
      scrollCursorIntoView();
      return true;
   }
   }
   mColumnValid = false;
   scrollCursorIntoView();
   return true;
}
