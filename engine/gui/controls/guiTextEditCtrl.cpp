/*
 * Turns the one-line label into an editable field with selection, one-step undo, history and
 * password masking. onKeyDown routes keys by modifier to a handler, and keys left over reach
 * handleOtherKey, which passes printable ones to typeCharacter. The cursor and the selection ends
 * are byte offsets into mText and have to stay on UTF-8 character starts. Typing, deleting and
 * pasting save the undo state before they touch the text. drawText keeps the scroll position in
 * mTextOffset, and hitTest reads it to turn a click into a text offset.
 */
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/controls/guiFontColors.h"
#include "gui/controls/mlStrip.h"

#include "audio/audioProfile.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiPlatform.h"
#include "gui/core/guiSound.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiTextEditCtrl);

// Shared by all edit fields: the input method editor is enabled while this is above zero.
U32 GuiTextEditCtrl::smAwakeCount = 0;

namespace
{
/// Room for the password mask: one mask character (up to three bytes) per character.
constexpr U32 ShownTextBytes = 3 * (GuiTextCtrl::MaxTextBytes + 1);

/// The width of bytes [from, to) of a text.
S32 widthOf(GFont* font, const char* text, S32 from, S32 to)
{
   return to > from ? S32(font->getStrNWidth(text + from, utf8CharCount(text + from, U32(to - from)))) : 0;
}
} // namespace

GuiTextEditCtrl::GuiTextEditCtrl()
   : mValidateCommand(StringTable->insert("")), mEscapeCommand(StringTable->insert("")),
     mDeniedSound(GuiSound::findDeniedSound()), mBlinkCounter(0), mBlinkTime(0), mCursorOn(false), mInsertOn(true),
     mDragHit(false), mTabComplete(false), mScrollDir(0), mMouseDragStart(0), mTextOffset(0, 0),
     mTextOffsetReset(true), mShadowColor(0, 0, 0, 255), mShadowOffset(0, 0), mUndoBlockStart(0), mUndoBlockEnd(0),
     mUndoCursorPos(0), mBlockStart(0), mBlockEnd(0), mCursorPos(0), mChanged(false), mHistorySize(0),
     mPasswordText(false), mPasswordMask(StringTable->insert("*")), mSinkAllKeyEvents(false)
{
   mUndoText[0] = 0;
   mActive = true;
}

GuiTextEditCtrl::~GuiTextEditCtrl()
{
   // A tree torn down whole (the canvas deleted at shutdown) frees its controls
   // without putting them to sleep.
   if (mAwake)
      releaseAwakeCount();
}

// Each call must pair with one increment in onWake. The count is unsigned, so one call too many at
// zero would wrap it to a huge number and the editor would not be disabled.
void GuiTextEditCtrl::releaseAwakeCount()
{
   if (--smAwakeCount == 0)
      GuiPlatform::services().disableIme();
}

void GuiTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("validate", TypeString, Offset(mValidateCommand, GuiTextEditCtrl));
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiTextEditCtrl));
   addField("historySize", TypeS32, Offset(mHistorySize, GuiTextEditCtrl));
   addField("password", TypeBool, Offset(mPasswordText, GuiTextEditCtrl));
   addField("tabComplete", TypeBool, Offset(mTabComplete, GuiTextEditCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiTextEditCtrl));
   addField("sinkAllKeyEvents", TypeBool, Offset(mSinkAllKeyEvents, GuiTextEditCtrl));
   addField("shadowColor", TypeColorI, Offset(mShadowColor, GuiTextEditCtrl));
   addField("shadowOffset", TypePoint2I, Offset(mShadowOffset, GuiTextEditCtrl));
}

bool GuiTextEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The capacity is taken from the field once, here, after the parent has accepted the object.
   mHistory.setCapacity(mHistorySize);
   return true;
}

void GuiTextEditCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   GuiControl::parentResized(oldParentExtent, newParentExtent);
   // The stored scroll offset belongs to the old layout; this makes the next drawText start from
   // the aligned position again.
   mTextOffsetReset = true;
}

bool GuiTextEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Counted only after the parent's wake has succeeded, so a failed wake leaves nothing to
   // release.
   if (smAwakeCount++ == 0)
      GuiPlatform::services().enableIme();
   return true;
}

void GuiTextEditCtrl::onSleep()
{
   // Read before the parent runs, since its onSleep may clear the flag. A field that was not awake
   // must not lower the shared count.
   const bool wasAwake = mAwake;
   Parent::onSleep();
   if (wasAwake)
      releaseAwakeCount();
}

void GuiTextEditCtrl::setText(const char* text)
{
   Parent::setText(text);
   // The old cursor offset could lie past the end of the new text or inside one of its characters,
   // so the cursor goes to the end.
   mCursorPos = S32(Platform::strlen(mText));
}

void GuiTextEditCtrl::copyText(char* destination) const
{
   if (destination)
      Platform::strcpy(destination, mText);
}

void GuiTextEditCtrl::setCursorPos(S32 position)
{
   const S32 length = S32(Platform::strlen(mText));
   // The position is clamped first and then moved to a character start. In "aé", which takes 3
   // bytes, 9 becomes 3, and 2, inside the second character, becomes 1.
   position = S32(utf8CharStart(mText, U32(std::clamp(position, 0, length))));
   if (position == mCursorPos)
      return;
   mCursorPos = position;
   setUpdate();
}

//------------------------------------------------------------------------------
// Editing steps

void GuiTextEditCtrl::notifyChanged()
{
   // Tells historyStep that the line holds input not yet in the history.
   mChanged = true;
   if (mConsoleCommand && *mConsoleCommand)
   {
      Con::setIntVariable("$ThisControl", S32(getId()));
      Con::evaluate(mConsoleCommand, false);
   }
   // Written after the command has run, so if the command replaced the text, the variable gets the
   // replacement.
   if (mConsoleVariable && *mConsoleVariable)
      setVariable(mText);
}

void GuiTextEditCtrl::saveUndoState()
{
   // There is a single undo level, so each save overwrites the one before and must come ahead of
   // the edit it covers.
   Platform::strcpy(mUndoText, mText);
   mUndoBlockStart = mBlockStart;
   mUndoBlockEnd = mBlockEnd;
   mUndoCursorPos = mCursorPos;
}

void GuiTextEditCtrl::swapWithUndo()
{
   // The two states are exchanged, not just restored, so a second Ctrl+Z redoes the edit. After an
   // "s" typed behind "cat", the first swap shows "cat" and keeps "cats", and the next one brings
   // "cats" back.
   char text[MaxTextBytes + 1];
   Platform::strcpy(text, mText);
   Platform::strcpy(mText, mUndoText);
   Platform::strcpy(mUndoText, text);
   std::swap(mBlockStart, mUndoBlockStart);
   std::swap(mBlockEnd, mUndoBlockEnd);
   std::swap(mCursorPos, mUndoCursorPos);
}

void GuiTextEditCtrl::deleteSelection()
{
   // The tail moves down together with its terminator. With bytes 1 to 3 of "abcdef" selected, the
   // four bytes of "def" and its end move to offset 1 and leave "adef". Callers check hasSelection
   // first, because the cursor jumps to mBlockStart in any case.
   Platform::memmove(mText + mBlockStart, mText + mBlockEnd, Platform::strlen(mText + mBlockEnd) + 1);
   mCursorPos = mBlockStart;
   clearSelection();
}

// The limit counts bytes, not characters, so an accented letter can use up two of it, and a limit
// of 0 leaves no room at all.
S32 GuiTextEditCtrl::lengthLimit() const
{
   // A negative maxLength leaves the buffer as the only limit, as the label does.
   return mMaxStrLen < 0 || mMaxStrLen > S32(MaxTextBytes) ? S32(MaxTextBytes) : mMaxStrLen;
}

void GuiTextEditCtrl::playDeniedSound()
{
   GuiSound::play(mDeniedSound);
}

void GuiTextEditCtrl::addToHistory(bool movePosition)
{
   // A secret typed into a password field must never come back with Up.
   if (!mPasswordText)
      mHistory.add(mText, movePosition);
}

void GuiTextEditCtrl::clearLine()
{
   // Saved while the text is still whole, so Ctrl+Z can bring back a cleared line.
   saveUndoState();
   mText[0] = 0;
   mCursorPos = 0;
   clearSelection();
   notifyChanged();
}

void GuiTextEditCtrl::historyStep(S32 direction)
{
   if (mChanged)
   {
      // An unfinished line is stored before stepping away from it, so it can be stepped back to.
      // Clearing the flag keeps further steps from storing it again.
      addToHistory(false);
      mChanged = false;
   }
   if (const char* line = direction < 0 ? mHistory.stepBack() : mHistory.stepForward())
   {
      // The line lives in the history's storage, so setText works from a copy. When there is no
      // line to step to, the text stays as it is.
      char copy[MaxTextBytes + 1];
      Platform::strcpy(copy, line);
      setText(copy);
   }
}

void GuiTextEditCtrl::copySelection(bool cut)
{
   // Text in a password field must not reach the clipboard, so both copy and cut do nothing there.
   if (mPasswordText || !hasSelection())
      return;
   // A plain copy saves the state too, because it drops the selection below; Ctrl+Z then brings
   // the selection back.
   saveUndoState();
   char selected[MaxTextBytes + 1];
   const S32 length = mBlockEnd - mBlockStart;
   Platform::memcpy(selected, mText + mBlockStart, length);
   selected[length] = 0;
   GuiPlatform::services().setClipboard(selected);
   if (cut)
      deleteSelection();
   else
      clearSelection();
}

void GuiTextEditCtrl::paste()
{
   // Pastes are as short as the script function's result, which scripts rely on.
   char pasted[MLStripResultSize];
   // With nothing left to paste, the function leaves before it touches the undo state or the
   // selection.
   if (stripMLControlChars(GuiPlatform::services().getClipboard(), pasted, sizeof(pasted)) == 0)
      return;
   saveUndoState();
   if (hasSelection())
      deleteSelection();
   // Measured after the selection is gone, so the bytes it freed count as room.
   const S32 length = S32(Platform::strlen(mText));
   const S32 room = lengthLimit() - length;
   if (room <= 0)
      return;
   // The cut falls on a character boundary: with room for 4 bytes, "abcé", which takes 5, is
   // pasted as "abc".
   const S32 count = S32(utf8CutLength(pasted, U32(room)));
   // Opens a gap at the cursor by moving the tail and its terminator up; memmove is needed because
   // the two areas overlap.
   Platform::memmove(mText + mCursorPos + count, mText + mCursorPos, length - mCursorPos + 1);
   Platform::memcpy(mText + mCursorPos, pasted, count);
   mCursorPos += count;
}

bool GuiTextEditCtrl::typeCharacter(U16 character)
{
   if (mProfile->mNumbersOnly)
   {
      const bool digit = character >= '0' && character <= '9';
      // A minus is taken only at the very start. In insert mode an existing leading minus blocks a
      // second one, while in overwrite mode the new one just replaces it.
      const bool minus = character == '-' && mCursorPos == 0 && !(mInsertOn && mText[0] == '-');
      if (!digit && !minus)
      {
         // A refused key leaves the undo state and the selection alone, and still counts as
         // consumed.
         playDeniedSound();
         return true;
      }
   }
   saveUndoState();
   if (hasSelection())
      deleteSelection();

   U8 bytes[4];
   const S32 size = S32(oneUTF32toUTF8(character, bytes));
   const S32 length = S32(Platform::strlen(mText));
   const S32 limit = lengthLimit();
   bool fits;
   S32 replaced = 0;
   // At the end of the text there is nothing to overwrite, so overwrite mode adds the character as
   // insert mode does.
   if (mInsertOn || mCursorPos >= length)
      fits = length + size <= limit;
   else
   {
      // Overwriting replaces a whole character, which may be shorter or longer than the new one.
      replaced = S32(utf8NextCharStart(mText, U32(mCursorPos))) - mCursorPos;
      // A text set by script can be longer than maxLength. Overwriting is then still allowed
      // inside the first limit bytes, provided the new character is no longer than the one it
      // replaces.
      fits = mCursorPos + size <= limit && (size <= replaced || length - replaced + size <= limit);
   }
   if (fits)
   {
      char* at = mText + mCursorPos;
      // Moves what follows the replaced character, terminator included. Overwriting the "b" of
      // "abcd" with a two-byte character moves 4 - 1 - 1 + 1 = 3 bytes from offset 2 to offset 3.
      Platform::memmove(at + size, at + replaced, length - mCursorPos - replaced + 1);
      Platform::memcpy(at, bytes, size);
      mCursorPos += size;
   }
   else
      playDeniedSound();
   // Runs for a character that did not fit as well, since the selection may already have been
   // deleted.
   notifyChanged();
   return true;
}

//------------------------------------------------------------------------------
// Keys

bool GuiTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   const S32 length = S32(Platform::strlen(mText));

   // Handled before the modifiers are looked at, so Backspace does the same with Shift or Ctrl
   // held.
   if (event.keyCode == KEY_BACKSPACE)
   {
      saveUndoState();
      if (hasSelection())
         deleteSelection();
      else if (mCursorPos > 0)
      {
         const S32 previous = S32(utf8PrevCharStart(mText, U32(mCursorPos)));
         Platform::memmove(mText + previous, mText + mCursorPos, length - mCursorPos + 1);
         mCursorPos = previous;
      }
      else
         return true;
      notifyChanged();
      return true;
   }

   bool handled = false;
   bool consumed;
   // Shift is tested first, so a key with both Shift and Ctrl goes to the Shift handler. The
   // result in consumed counts only if the handler set handled.
   if (event.modifier & ModShift)
      consumed = handleShiftKey(event, length, handled);
   else if (event.modifier & ModControl)
      consumed = handleCtrlKey(event, length, handled);
   else
      consumed = handlePlainKey(event, length, handled);
   return handled ? consumed : handleOtherKey(event);
}

bool GuiTextEditCtrl::handleShiftKey(const GuiEvent& event, S32 length, bool& handled)
{
   handled = true;
   switch (event.keyCode)
   {
   case KEY_TAB:
      if (!mTabComplete)
         return Parent::onKeyDown(event);
      // The argument tells the script the direction: "1" with Shift, "0" from handleOtherKey
      // without it.
      Con::executef(this, 2, "onTabComplete", "1");
      return true;
   case KEY_HOME:
      mBlockStart = 0;
      mBlockEnd = mCursorPos;
      mCursorPos = 0;
      return true;
   case KEY_END:
      mBlockStart = mCursorPos;
      mBlockEnd = length;
      mCursorPos = length;
      // Nothing between the cursor and the end is no selection.
      if (mBlockStart == mBlockEnd)
         clearSelection();
      return true;
   case KEY_LEFT:
      if (length > 0 && mCursorPos > 0)
      {
         const S32 previous = S32(utf8PrevCharStart(mText, U32(mCursorPos)));
         // The cursor sits at one end of the selection and the other end stays put. At the right
         // end, Shift+Left shrinks it: in plain ASCII, 1 to 3 becomes 1 to 2, and the next press
         // empties and clears it.
         if (mCursorPos == mBlockEnd)
         {
            mCursorPos = mBlockEnd = previous;
            if (mBlockEnd == mBlockStart)
               clearSelection();
         }
         else
         {
            const S32 old = mCursorPos;
            mCursorPos = mBlockStart = previous;
            // Nothing was selected before, so the old cursor position becomes the fixed right end.
            if (!hasSelection())
               mBlockEnd = old;
         }
      }
      return true;
   case KEY_RIGHT:
      if (mCursorPos < length)
      {
         const S32 next = S32(utf8NextCharStart(mText, U32(mCursorPos)));
         // The mirror of Shift+Left: a cursor at the left end of a selection shrinks it, and
         // otherwise the right end grows.
         if (mCursorPos == mBlockStart && hasSelection())
         {
            mCursorPos = mBlockStart = next;
            if (mBlockStart == mBlockEnd)
               clearSelection();
         }
         else
         {
            // A new selection starts with both ends at the cursor; from offset 2 in ASCII text it
            // becomes 2 to 3.
            if (!hasSelection())
               mBlockStart = mBlockEnd = mCursorPos;
            mCursorPos = mBlockEnd = next;
         }
      }
      return true;
   default:
      handled = false;
      return false;
   }
}

bool GuiTextEditCtrl::handleCtrlKey(const GuiEvent& event, S32 length, bool& handled)
{
   // Several Ctrl keys stand for a plain key.
   auto asPlain = [&](U8 keyCode) {
      GuiEvent plain = event;
      // Clearing the modifier along with the new key code makes the copy look like an unmodified
      // press; handlePlainKey then sets handled itself.
      plain.keyCode = keyCode;
      plain.modifier = 0;
      return handlePlainKey(plain, length, handled);
   };
   handled = true;
   switch (event.keyCode)
   {
   case KEY_DELETE:
   // Letters are reached by their distance from KEY_A, which needs the letter key codes to run in
   // alphabetical order without gaps.
   case KEY_A + ('u' - 'a'):
      clearLine();
      return true;
   case KEY_A: return asPlain(KEY_HOME);
   case KEY_A + ('e' - 'a'): return asPlain(KEY_END);
   case KEY_A + ('b' - 'a'): return asPlain(KEY_LEFT);
   case KEY_A + ('f' - 'a'): return asPlain(KEY_RIGHT);
   case KEY_A + ('p' - 'a'): return asPlain(KEY_UP);
   case KEY_A + ('n' - 'a'): return asPlain(KEY_DOWN);
   case KEY_A + ('d' - 'a'): return asPlain(KEY_DELETE);
   case KEY_A + ('c' - 'a'): copySelection(false); return true;
   case KEY_A + ('x' - 'a'): copySelection(true); return true;
   case KEY_A + ('v' - 'a'): paste(); return true;
   case KEY_Z:
      // Undo would fight the selection a mouse drag is making.
      if (!mDragHit)
         swapWithUndo();
      return true;
   default:
      handled = false;
      return false;
   }
}

bool GuiTextEditCtrl::handlePlainKey(const GuiEvent& event, S32 length, bool& handled)
{
   handled = true;
   switch (event.keyCode)
   {
   case KEY_RETURN:
   case KEY_NUMPADENTER:
   {
      // Read before any script runs, because the validate command or altCommand could change the
      // field or its profile.
      const bool returnTab = mProfile->mReturnTab;
      // Return finishes the line just as losing focus does: it goes into the history and the
      // validate command runs, both before altCommand.
      onLoseFirstResponder();
      // The line is already in the history, so a following Up must not store it again.
      mChanged = false;
      if (mAltConsoleCommand && *mAltConsoleCommand)
      {
         Con::setIntVariable("$ThisControl", S32(getId()));
         Con::evaluate(mAltConsoleCommand, false);
      }
      // The command may have taken the field off the canvas.
      if (GuiCanvas* root = getRoot(); root && returnTab)
         root->tabNext();
      return true;
   }
   case KEY_ESCAPE:
      // Without an escape command the key is left to the parent control.
      if (!*mEscapeCommand)
         return Parent::onKeyDown(event);
      Con::evaluate(mEscapeCommand, false);
      return true;
   case KEY_END:
      clearSelection();
      mCursorPos = length;
      return true;
   case KEY_HOME:
      clearSelection();
      mCursorPos = 0;
      return true;
   case KEY_LEFT:
      clearSelection();
      mCursorPos = S32(utf8PrevCharStart(mText, U32(mCursorPos)));
      return true;
   case KEY_RIGHT:
      clearSelection();
      mCursorPos = S32(utf8NextCharStart(mText, U32(mCursorPos)));
      return true;
   case KEY_UP: historyStep(-1); return true;
   case KEY_DOWN: historyStep(1); return true;
   case KEY_INSERT: mInsertOn = !mInsertOn; return true;
   case KEY_DELETE:
      saveUndoState();
      if (hasSelection())
      {
         deleteSelection();
         notifyChanged();
      }
      else if (mCursorPos < length)
      {
         const S32 next = S32(utf8NextCharStart(mText, U32(mCursorPos)));
         Platform::memmove(mText + mCursorPos, mText + next, length - next + 1);
         notifyChanged();
      }
      return true;
   default:
      handled = false;
      return false;
   }
}

bool GuiTextEditCtrl::handleOtherKey(const GuiEvent& event)
{
   switch (event.keyCode)
   {
   case KEY_TAB:
      if (!mTabComplete)
         return Parent::onKeyDown(event);
      Con::executef(this, 2, "onTabComplete", "0");
      return true;
   // Plain presses of these keys are taken by handlePlainKey, so they arrive here only with Shift
   // or Ctrl held.
   case KEY_ESCAPE:
   case KEY_UP:
   case KEY_DOWN: return Parent::onKeyDown(event);
   default: break;
   }
   GFont* font = mProfile->getFont();
   // Only characters the font can draw are typed. Other keys go on to the parent unless
   // sinkAllKeyEvents keeps them here.
   if (event.ascii == 0 || !font || !font->isValidChar(event.ascii))
      return mSinkAllKeyEvents ? true : Parent::onKeyDown(event);
   return typeCharacter(event.ascii);
}

//------------------------------------------------------------------------------
// Mouse and focus

S32 GuiTextEditCtrl::hitTest(Point2I canvasPoint)
{
   setUpdate();
   const S32 x = canvasPoint.x - localToGlobalCoord(Point2I(0, 0)).x;
   // Points outside the field give marker values instead of offsets, so that a drag can tell
   // scrolling from pointing at a character.
   if (x < 0)
      return HitBeforeStart;
   if (x >= getExtent().x)
      return HitAfterEnd;
   const S32 length = S32(Platform::strlen(mText));
   GFont* font = mProfile->getFont();
   if (!font)
      return length;
   // The mask is what the user sees, so a click lands on the mask's characters.
   const S32 maskWidth = widthOf(font, mPasswordMask, 0, S32(utf8NextCharStart(mPasswordMask, 0)));
   S32 sum = 0;
   for (S32 at = 0; at < length;)
   {
      const S32 next = S32(utf8NextCharStart(mText, U32(at)));
      sum += mPasswordText ? maskWidth : widthOf(font, mText, at, next);
      // Both values are in canvas coordinates, as drawText left the text's left edge in
      // mTextOffset. The first character whose right edge passes the point is hit: with 8 pixel
      // glyphs and a distance of 20, the sums 8, 16 and 24 pick the third.
      if (sum > canvasPoint.x - mTextOffset.x)
         return at;
      at = next;
   }
   return length;
}

void GuiTextEditCtrl::onMouseDown(const GuiEvent& event)
{
   mDragHit = false;
   clearSelection();
   const S32 hit = hitTest(event.mousePoint);
   mCursorPos = hit == HitBeforeStart ? 0 : hit == HitAfterEnd ? S32(Platform::strlen(mText)) : hit;
   // The anchor of a selection made by dragging; it stays fixed while the cursor moves.
   mMouseDragStart = mCursorPos;
   mouseLock();
   // Stays set until the button is released. Meanwhile onPreRender may scroll and Ctrl+Z is held
   // off.
   mDragHit = true;
   becomeFirstResponder();
}

void GuiTextEditCtrl::onMouseDragged(const GuiEvent& event)
{
   const S32 hit = hitTest(event.mousePoint);
   // Outside the field only the scroll direction is set; onPreRender then moves the cursor one
   // character per frame.
   if (hit == HitBeforeStart)
      mScrollDir = -1;
   else if (hit == HitAfterEnd)
      mScrollDir = 1;
   else
   {
      mScrollDir = 0;
      mCursorPos = hit;
   }
   // Ordering the ends lets the drag go either way: anchor 5 and cursor 2 select 2 to 5.
   mBlockStart = std::max(std::min(mMouseDragStart, mCursorPos), 0);
   mBlockEnd = std::max(mMouseDragStart, mCursorPos);
   if (mBlockStart == mBlockEnd)
      clearSelection();
}

void GuiTextEditCtrl::onMouseUp(const GuiEvent&)
{
   mDragHit = false;
   mScrollDir = 0;
   mouseUnlock();
}

void GuiTextEditCtrl::onLoseFirstResponder()
{
   // Stored before the validate command runs, so the history keeps the line as it was typed even
   // if the script changes it.
   addToHistory(true);
   if (*mValidateCommand)
      Con::evaluate(mValidateCommand, false);
   setUpdate();
}

//------------------------------------------------------------------------------
// Frames

void GuiTextEditCtrl::onPreRender()
{
   if (!isFirstResponder())
      return;
   mBlinkCounter++;
   const U32 now = Platform::getVirtualMilliseconds();
   // The cursor flips only after more than 500 ms and at least four frames, so a slow frame rate
   // cannot make it change on every frame. The unsigned difference stays right when the clock
   // wraps.
   if (now - mBlinkTime > 500 && mBlinkCounter > 3)
   {
      mCursorOn = !mCursorOn;
      mBlinkTime = now;
      mBlinkCounter = 0;
      setUpdate();
   }
   if (!mDragHit)
      return;
   if (mScrollDir < 0)
      mCursorPos = S32(utf8PrevCharStart(mText, U32(mCursorPos)));
   else if (mScrollDir > 0)
      mCursorPos = S32(utf8NextCharStart(mText, U32(mCursorPos)));
}

void GuiTextEditCtrl::onRender(Point2I offset, const RectI&)
{
   const RectI bounds(offset, getExtent());
   if (mProfile->mOpaque)
      vgxDrawRectFill(bounds, mProfile->mFillColor);
   drawText(bounds, isFirstResponder());
   // Drawn last, so the border lies over text that runs to the field's edge.
   if (mProfile->mBorder)
      renderBorder(bounds, mProfile);
}

U32 GuiTextEditCtrl::buildShownText(char* shown, U32 size) const
{
   if (!mPasswordText || !mText[0])
      return utf8CopyBounded(shown, size, mText);
   const U32 maskBytes = utf8NextCharStart(mPasswordMask, 0);
   U32 at = 0;
   // Writes the mask's first character once per character of the text, not per byte, and stops
   // while there is still a byte for the terminator. Three characters with the mask "*" show as
   // "***".
   for (U32 i = utf8CharCount(mText, U32(Platform::strlen(mText))); i > 0 && at + maskBytes < size; i--, at += maskBytes)
      Platform::memcpy(shown + at, mPasswordMask, maskBytes);
   shown[at] = 0;
   return at;
}

S32 GuiTextEditCtrl::shownIndex(S32 textIndex) const
{
   if (!mPasswordText || !mText[0])
      return textIndex;
   // The offset is turned into a character count and then into mask bytes. In "éa", offset 2 is
   // one character in, which is 1 with the mask "*" and 3 with a three-byte mask.
   return S32(utf8CharCount(mText, U32(textIndex)) * utf8NextCharStart(mPasswordMask, 0));
}

S32 GuiTextEditCtrl::drawPiece(GFont* font, const char* shown, S32 from, S32 to, Point2I at, const ColorI& colour)
{
   if (to <= from)
      return 0;
   // The range is copied out because the draw call takes a terminated string. Callers add the
   // returned width to find where the next piece starts.
   char piece[ShownTextBytes];
   Platform::memcpy(piece, shown + from, to - from);
   piece[to - from] = 0;
   // The shadow goes first so that the text covers it; a zero offset means no shadow.
   if (mShadowOffset.x != 0 || mShadowOffset.y != 0)
   {
      vgxSetBitmapModulation(mShadowColor.toColorF());
      vgxDrawText(font, at + mShadowOffset, piece, mProfile->mFontColors);
   }
   vgxSetBitmapModulation(colour.toColorF());
   return S32(vgxDrawText(font, at, piece, mProfile->mFontColors));
}

void GuiTextEditCtrl::drawText(const RectI& drawRect, bool focused)
{
   GFont* font = mProfile->getFont();
   if (!font)
      return;
   char shown[ShownTextBytes];
   const S32 shownLength = S32(buildShownText(shown, sizeof(shown)));
   const S32 length = S32(Platform::strlen(mText));

   const S32 left = drawRect.point.x;
   const S32 width = drawRect.extent.x;
   // A horizontal text offset of 0 in the profile means the default padding of 3 pixels.
   const S32 xPad = mProfile->mTextOffset.x != 0 ? mProfile->mTextOffset.x : 3;
   const S32 yPad = mProfile->mTextOffset.y;
   const S32 fontHeight = S32(font->getHeight());
   // Centres the text between equal paddings: height 30, font height 14 and padding 2 give 2 + (30
   // - 14 - 4) / 2 = 8 pixels above the text.
   mTextOffset.y = drawRect.point.y + yPad + (drawRect.extent.y - fontHeight - 2 * yPad) / 2;

   const S32 textWidth = widthOf(font, shown, 0, shownLength);
   // The offset at which the text's end meets the right padding. It goes negative for long texts:
   // width 100, text 150 and padding 3 give -53 from the left edge.
   const S32 rightEnd = left + width - textWidth - xPad;
   S32 startX = left + xPad;
   // Alignment applies only to a text that fits; a longer one starts at the left padding and is
   // scrolled.
   if (textWidth < width - xPad)
   {
      if (mProfile->mAlignment == GuiControlProfile::RightJustify)
         startX = rightEnd;
      else if (mProfile->mAlignment == GuiControlProfile::CenterJustify)
         startX = left + (width - textWidth) / 2;
   }
   const ColorI textColour = mProfile->mFontColors[mActive ? GuiFontColorNormal : GuiFontColorNA];

   if (mTextOffsetReset)
   {
      mTextOffset.x = startX;
      mTextOffsetReset = false;
   }
   // A text that fits always returns to its aligned start, which drops any earlier scroll. A
   // longer one that is not left-justified is pulled right when shortening it has left a gap at
   // the end.
   if (textWidth < width - xPad)
      mTextOffset.x = startX;
   else if (mProfile->mAlignment != GuiControlProfile::LeftJustify && mTextOffset.x + textWidth < left + width - xPad)
      mTextOffset.x = rightEnd;

   Point2I cursorAt;
   if (focused)
   {
      // Scroll by a quarter of the field so the cursor stays in view.
      const S32 cursorShown = shownIndex(mCursorPos);
      const S32 cursorWidth = widthOf(font, shown, 0, cursorShown);
      const S32 glyphWidth =
         mCursorPos < length ? widthOf(font, shown, cursorShown, S32(utf8NextCharStart(shown, U32(cursorShown)))) : xPad;
      const S32 quarter = width / 4;
      // With left 0, width 100, padding 3, offset 3, cursor at 90 and a glyph of 8, the sum 101
      // passes 97, so a 200 pixel text shifts by 25 to -22. When less than a quarter of the width
      // follows the cursor, the text's end is aligned instead.
      if (mTextOffset.x + cursorWidth + glyphWidth >= left + width - xPad)
         mTextOffset.x = textWidth < cursorWidth + quarter ? rightEnd : mTextOffset.x - quarter;
      else if (mTextOffset.x + cursorWidth < left + xPad)
         mTextOffset.x = cursorWidth - quarter < 0 ? left + xPad : mTextOffset.x + quarter;
      // When the font is as tall as the field or taller, the cursor is drawn from the field's top
      // edge.
      cursorAt.set(mTextOffset.x + cursorWidth, fontHeight < drawRect.extent.y ? mTextOffset.y : drawRect.point.y);
   }
   else
      clearSelection();

   // The text can be replaced by a shorter one while a selection stands; its ends must not index
   // past the new text.
   if (mBlockStart > length || mBlockEnd > length || mBlockEnd < mBlockStart)
      clearSelection();

   // The selection is kept in mText offsets and has to be converted before it can index the masked
   // text.
   const S32 selectionStart = shownIndex(mBlockStart);
   const S32 selectionEnd = shownIndex(mBlockEnd);
   // The text is drawn in up to three pieces, before, inside and after the selection, each
   // starting where the last one ended. With both ends at 0 the last piece is the whole text.
   Point2I at = mTextOffset;
   if (mBlockStart > 0)
      at.x += drawPiece(font, shown, 0, selectionStart, at, textColour);
   if (mBlockEnd > 0)
      at.x += drawPiece(font, shown, selectionStart, selectionEnd, at, mProfile->mFontColors[GuiFontColorHL]);
   drawPiece(font, shown, selectionEnd, shownLength, at, textColour);

   // The cursor is a "|" glyph from the same font and goes through drawPiece, so it gets the
   // text's shadow too.
   if (focused && mCursorOn)
      drawPiece(font, "|", 0, 1, cursorAt, textColour);
}
