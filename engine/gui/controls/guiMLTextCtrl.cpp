/*
 * Holds markup text in one growing, NUL-terminated buffer and draws it through a layout whose
 * pieces, links and lines refer back to the buffer by byte offset. Text changes mark the layout
 * out of date through mDirty, and the next query, pre-render or render rebuilds it through
 * ensureLayout and reflow. A reflow also sets the control's height, tells script and scrolls to
 * the cursor. It frees the old layout, so pointers to lines, pieces and links last only until
 * then. Mouse input turns points into text indexes to press links or move the selection and
 * cursor.
 */
#include "gui/controls/guiMLTextCtrl.h"

#include "audio/audioProfile.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiFontColors.h"
#include "gui/core/guiPlatform.h"
#include "gui/core/guiSound.h"
#include "platform/event.h"
#include "platform/platform.h"
#include "platformSDL/keyCodes.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiMLTextCtrl);

namespace
{
// Bytes by which the text buffer grows; also its first size.
constexpr U32 TextBlock = 1024;
/// Profile colour slots of links.
constexpr U32 FontColorLink = 4;
constexpr U32 FontColorLinkHL = 5;
/// A release closer than this to the press is a click, not the end of a drag.
constexpr F32 ClickTolerance = 3.0f;

// Clamping comes before the narrowing to U8, so a factor above 1 stops at 255 instead of wrapping.
// Alpha 255 at factor 0.5 gives 127.5, cut to 127.
U8 scaledAlpha(U8 alpha, F32 factor)
{
   const F32 scaled = F32(alpha) * factor;
   return U8(std::clamp(scaled, 0.0f, 255.0f));
}
} // namespace

GuiMLTextCtrl::GuiMLTextCtrl()
   : mIsEditable(false), mAlpha(1.0f), mDirty(true), mPressedLink(nullptr), mCursor(0),
     mText(new char[TextBlock]), mTextLength(0), mTextCapacity(TextBlock), mMaxChars(-1),
     mInitialText(StringTable->insert("")), mSelectionActive(false), mSelectionStart(0), mSelectionEnd(0),
     mColumnValid(false), mColumn(0), mDragAnchor(0), mMouseDownPoint(0, 0), mLineSpacing(2),
     mAllowColorChars(false), mDeniedSound(GuiSound::findDeniedSound())
{
   // The buffer is a valid empty string from the start, as reserve copies mTextLength + 1 bytes
   // and getScriptValue hands it out as it is.
   mText[0] = 0;
   mActive = true;
}

GuiMLTextCtrl::~GuiMLTextCtrl()
{
   freeResources();
   delete[] mText;
}

void GuiMLTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMLTextCtrl));
   addField("allowColorChars", TypeBool, Offset(mAllowColorChars, GuiMLTextCtrl));
   addField("maxChars", TypeS32, Offset(mMaxChars, GuiMLTextCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiMLTextCtrl));
   addField("text", TypeCaseString, Offset(mInitialText, GuiMLTextCtrl));
}

// ---- Life ----------------------------------------------------------------------------------

bool GuiMLTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Text already put in before registration wins over the "text" field.
   if (mTextLength == 0 && *mInitialText)
      setText(mInitialText, U32(Platform::strlen(mInitialText)));
   return true;
}

void GuiMLTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Unlike onAdd, this replaces whatever text is there, so an inspector edit shows at once. An
   // empty field leaves the current text alone.
   if (*mInitialText)
      setText(mInitialText, U32(Platform::strlen(mInitialText)));
}

bool GuiMLTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // onSleep gave up the layout and the cached resources, so both have to be built anew.
   mDirty = true;
   return true;
}

void GuiMLTextCtrl::onSleep()
{
   freeResources();
   Parent::onSleep();
}

// Drops the layout, the cached resources and the pressed link, which points into the layout. The
// text, cursor and selection stay, and mDirty makes the next ensureLayout rebuild the rest.
void GuiMLTextCtrl::freeResources()
{
   // The layout points into the caches: it goes first.
   mLayout.clear();
   mResources.clear();
   mPressedLink = nullptr;
   mDirty = true;
}

// Must not set mDirty: reflow calls this and then scrolls to the cursor, which asks for the layout
// again, so inside a scroll view the reflow would start over without end.
void GuiMLTextCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
}

void GuiMLTextCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // The parent's new size may have changed this control's width, which the line breaks depend on.
   mDirty = true;
}

void GuiMLTextCtrl::onPreRender()
{
   // Reflow can change the control's height, so it is done before drawing starts.
   ensureLayout();
}

const char* GuiMLTextCtrl::getScriptValue()
{
   // This is the live buffer, not a copy: later edits change it, and reserve frees it when the
   // text outgrows it.
   return mText;
}

void GuiMLTextCtrl::setScriptValue(const char* value)
{
   setText(value, U32(Platform::strlen(value)));
}

// ---- Layout --------------------------------------------------------------------------------

void GuiMLTextCtrl::ensureLayout()
{
   if (mDirty)
      reflow();
}

void GuiMLTextCtrl::reflow()
{
   mLayout.clear();
   mPressedLink = nullptr;
   // Cleared before any further work, because the resize, the script callback and the scrolling
   // below may query the layout and would otherwise enter reflow again. Without a usable font the
   // layout stays empty until something marks it out of date again.
   mDirty = false;
   if (!mProfile || !mProfile->mFontType)
      return;
   MLLayout::Defaults defaults;
   defaults.font = mResources.findFont(mProfile->mFontType, U32(Platform::strlen(mProfile->mFontType)),
                                       U32(std::max(mProfile->mFontSize, 0)));
   if (!defaults.font)
      return;
   defaults.color = mProfile->mFontColors[GuiFontColorNormal];
   defaults.linkColor = mProfile->mFontColors[FontColorLink];
   defaults.linkColorHL = mProfile->mFontColors[FontColorLinkHL];
   mLayout.reflow(mText, mTextLength, getExtent().x, mLineSpacing, defaults, mResources);

   // The width is an input to the layout and is kept; just the height follows from the text.
   const Point2I extent(getExtent().x, mLayout.height());
   resize(getPosition(), extent);
   char width[16];
   char height[16];
   Platform::sprintf(width, sizeof(width), "%d", extent.x);
   Platform::sprintf(height, sizeof(height), "%d", extent.y);
   // The callback may delete the control.
   SimObjectPtr<GuiMLTextCtrl> self(this);
   Con::executef(this, 3, "onResize", width, height);
   if (self)
      scrollCursorIntoView();
}

void GuiMLTextCtrl::forceReflow()
{
   if (!mAwake)
   {
      Con::errorf("GuiMLTextCtrl::forceReflow can only be called on visible controls.");
      return;
   }
   // Skips the mDirty test, so text appended by addText without reformat is laid out too.
   reflow();
}

const MLLine* GuiMLTextCtrl::getLines()
{
   ensureLayout();
   return mLayout.lines();
}

const MLBitmap* GuiMLTextCtrl::getBitmaps()
{
   ensureLayout();
   return mLayout.bitmaps();
}

const MLLineTag* GuiMLTextCtrl::getLineTags()
{
   ensureLayout();
   return mLayout.lineTags();
}

// Finds the line by height first, then the piece by x. Both ranges exclude their far edge: a piece
// at x 10 with width 5 covers 10 to 14, so touching neighbours never both match. Gaps between
// pieces and space outside the lines give null.
const MLPiece* GuiMLTextCtrl::findPieceAt(const Point2I& point)
{
   for (const MLLine* line = getLines(); line; line = line->next)
   {
      if (point.y < line->y || point.y >= line->y + line->height)
         continue;
      for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
         if (point.x >= piece->x && point.x < piece->x + piece->width)
            return piece;
      return nullptr;
   }
   return nullptr;
}

// Walks the lines from the top and settles on the nearest sensible index when the point hits no
// text: the start of the line below a vertical gap, the start of the piece right of a horizontal
// gap, or the line's end when the point is past its last piece.
S32 GuiMLTextCtrl::getTextIndexAt(const Point2I& point)
{
   for (const MLLine* line = getLines(); line; line = line->next)
   {
      if (point.y < line->y)
         return S32(line->textStart);
      if (point.y >= line->y + line->height)
         continue;
      for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
      {
         if (point.x < piece->x)
            return S32(piece->start);
         if (point.x < piece->x + piece->width)
         {
            const char* text = mText + piece->start;
            GFont* font = piece->style->font->get();
            // The font answers in characters while the text is indexed in UTF-8 bytes, so the
            // count is converted back before it is added to the piece's start.
            const U32 chars = font->getBreakPos(text, utf8CharCount(text, piece->length), U32(point.x - piece->x), false);
            return S32(piece->start + utf8CharsToBytes(text, chars));
         }
      }
      return S32(line->textStart + line->textLength);
   }
   // Below the last line this is the index of the last byte, which is -1 for empty text;
   // clampedIndexAt raises that to 0.
   return S32(mTextLength) - 1;
}

const MLLine* GuiMLTextCtrl::getCursorLine()
{
   const MLLine* line = getLines();
   // Takes the first line whose end reaches the cursor, so a cursor on the border of two lines
   // belongs to the upper one: with a line at 0 of length 5, cursor 5 is still on it. The last
   // line is taken untested, and null means there are no lines.
   for (; line && line->next; line = line->next)
      if (line->textStart + line->textLength >= mCursor)
         break;
   return line;
}

// Turns the byte cursor into a vertical stroke as high as its line. The profile's cursor colour
// holds unless the cursor touches a piece, whose text colour then replaces it.
GuiMLTextCtrl::CursorPlace GuiMLTextCtrl::getCursorPlace()
{
   CursorPlace place;
   place.color = mProfile ? mProfile->mCursorColor : ColorI(0, 0, 0, 255);
   const MLLine* line = getCursorLine();
   if (!line)
   {
      place.top.set(0, 0);
      place.bottom.set(0, mProfile ? S32(mProfile->getFontHeight()) : 0);
      return place;
   }
   S32 x = 0;
   const MLPiece* piece = line->pieces;
   for (; piece; piece = piece->next)
   {
      // The cursor lies in bytes that no piece shows, such as markup, so it stands at the left
      // edge of the next visible piece.
      if (piece->start > mCursor)
      {
         x = piece->x;
         break;
      }
      if (mCursor <= piece->end())
      {
         const char* text = mText + piece->start;
         x = piece->x + S32(piece->style->font->get()->getStrNWidth(text, utf8CharCount(text, mCursor - piece->start)));
         place.color = piece->style->color;
         break;
      }
      // Past the last piece the cursor stands at its right edge; a line without pieces leaves x at
      // 0.
      if (!piece->next)
         x = piece->x + piece->width;
   }
   place.top.set(x, line->y);
   place.bottom.set(x, line->y + line->height);
   return place;
}

// ---- Text ----------------------------------------------------------------------------------

void GuiMLTextCtrl::reserve(U32 bytes)
{
   if (bytes + 1 <= mTextCapacity)
      return;
   // Rounds up to whole blocks with room for the NUL: 1024 bytes of text need 1025, and 1025 /
   // 1024 + 1 gives two blocks, 2048 bytes. The buffer never shrinks.
   const U32 capacity = ((bytes + 1) / TextBlock + 1) * TextBlock;
   char* grown = new char[capacity];
   Platform::memcpy(grown, mText, mTextLength + 1);
   delete[] mText;
   mText = grown;
   mTextCapacity = capacity;
}

U32 GuiMLTextCtrl::roomFor(const char* bytes, U32 count) const
{
   // Zero or a negative maxChars means no limit. Otherwise one byte is set aside: with maxChars 10
   // and 7 bytes of text the limit is 9 and the room 2.
   if (mMaxChars <= 0)
      return count;
   const U32 limit = U32(mMaxChars - 1);
   // Both values are unsigned, so text already over the limit must be caught before subtracting or
   // the room would wrap to a huge number.
   const U32 room = limit > mTextLength ? limit - mTextLength : 0;
   return count <= room ? count : utf8CutLength(bytes, room);
}

void GuiMLTextCtrl::setText(const char* text, U32 length)
{
   // The text never holds a NUL: it ends the given bytes.
   length = U32(strnlen(text, length));
   // Emptying the text first lets roomFor measure against the whole limit and leaves reserve just
   // the NUL to carry over.
   mTextLength = 0;
   mText[0] = 0;
   length = roomFor(text, length);
   reserve(length);
   Platform::memcpy(mText, text, length);
   mTextLength = length;
   mText[length] = 0;
   mCursor = 0;
   clearSelection();
   // The old offsets refer to text that is gone.
   mSelectionStart = mSelectionEnd = 0;
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::addText(const char* text, U32 length, bool reformat)
{
   length = roomFor(text, U32(strnlen(text, length)));
   reserve(mTextLength + length);
   Platform::memcpy(mText + mTextLength, text, length);
   mTextLength += length;
   mText[mTextLength] = 0;
   // The old layout can still be drawn after an append, since the bytes its pieces refer to have
   // not moved.
   if (!reformat)
      return;
   mCursor = 0;
   clearSelection();
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::insertChars(const char* bytes, U32 count, U32 position)
{
   const U32 asked = U32(strnlen(bytes, count));
   // Bytes that do not fit are dropped without a sound as long as at least one whole character
   // goes in.
   count = roomFor(bytes, asked);
   if (count == 0)
   {
      if (asked > 0)
         GuiSound::play(mDeniedSound);
      return;
   }
   position = std::min(position, mTextLength);
   reserve(mTextLength + count);
   // The ranges overlap, hence memmove; the extra byte carries the NUL along.
   Platform::memmove(mText + position + count, mText + position, mTextLength - position + 1);
   Platform::memcpy(mText + position, bytes, count);
   mTextLength += count;
   // A cursor right at the insertion point moves too, so typed text ends up before it.
   if (mCursor >= position)
      mCursor += count;
   mDirty = true;
}

void GuiMLTextCtrl::deleteChars(S32 start, S32 end)
{
   start = std::max(start, 0);
   end = std::min(end, S32(mTextLength) - 1);
   if (start > end)
      return;
   const U32 count = U32(end - start + 1);
   // The byte count covers the tail and its NUL. Deleting 2 to 4 from 10 bytes moves 6 bytes from
   // index 5: five of text and the NUL.
   Platform::memmove(mText + start, mText + end + 1, mTextLength - U32(end));
   mTextLength -= count;
   // A cursor behind the removed range moves back with its text, and one inside the range falls to
   // its start. After deleting 2 to 4, cursor 7 becomes 4 and cursor 4 becomes 2.
   if (mCursor > U32(end))
      mCursor -= count;
   else if (mCursor > U32(start))
      mCursor = U32(start);
   mDirty = true;
}

void GuiMLTextCtrl::copyToClipboard(S32 start, S32 end)
{
   start = std::max(start, 0);
   end = std::min(end, S32(mTextLength) - 1);
   if (start > end)
      return;
   const U32 count = U32(end - start + 1);
   // The range usually ends in the middle of the text, so it needs a terminated copy. The bytes
   // are taken as stored, with any markup between them.
   char* copy = new char[count + 1];
   Platform::memcpy(copy, mText + start, count);
   copy[count] = 0;
   GuiPlatform::services().setClipboard(copy);
   delete[] copy;
}

bool GuiMLTextCtrl::setCursorPosition(S32 index)
{
   if (index < 0)
   {
      mCursor = 0;
      return true;
   }
   // An index equal to the length is valid: the cursor then stands after the last byte.
   if (U32(index) <= mTextLength)
   {
      mCursor = U32(index);
      return false;
   }
   mCursor = mTextLength;
   return true;
}

void GuiMLTextCtrl::clearSelection()
{
   mSelectionActive = false;
}

// ---- Scrolling -----------------------------------------------------------------------------

GuiScrollCtrl* GuiMLTextCtrl::scrollParent() const
{
   // Looks at the direct parent alone; null when that is no scroll view, and the scrolling methods
   // then do nothing.
   return dynamic_cast<GuiScrollCtrl*>(getParent());
}

void GuiMLTextCtrl::scrollToTop()
{
   if (GuiScrollCtrl* view = scrollParent())
      view->scrollRectIntoView(0, 0, 0, 0);
}

void GuiMLTextCtrl::scrollToBottom()
{
   GuiScrollCtrl* view = scrollParent();
   if (!view)
      return;
   // The extent is right only after a reflow, which sets the height.
   ensureLayout();
   view->scrollRectIntoView(0, getExtent().y, 1, 1);
}

void GuiMLTextCtrl::scrollToTag(S32 id)
{
   GuiScrollCtrl* view = scrollParent();
   if (!view)
      return;
   // Tags are searched in list order, so the first of several with the same id wins.
   for (const MLLineTag* tag = getLineTags(); tag; tag = tag->next)
      if (tag->id == id)
      {
         view->scrollRectIntoView(0, tag->y, 1, 1);
         return;
      }
   Con::warnf("GuiMLTextCtrl::scrollToTag - tag id %d not found!", id);
}

void GuiMLTextCtrl::scrollCursorIntoView()
{
   GuiScrollCtrl* view = scrollParent();
   if (!view)
      return;
   const CursorPlace place = getCursorPlace();
   view->scrollRectIntoView(place.top.x, place.top.y, 1, place.bottom.y - place.top.y);
}

// ---- Drawing -------------------------------------------------------------------------------

void GuiMLTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   ensureLayout();
   Parent::onRender(offset, updateRect);
   for (const MLBitmap* bitmap = mLayout.bitmaps(); bitmap; bitmap = bitmap->next)
   {
      RectI area(offset + Point2I(bitmap->x, bitmap->y), Point2I(bitmap->width, bitmap->height));
      // intersect narrows the rectangle it is called on, so area serves just as the test and the
      // bitmap is drawn from its own unclipped position.
      if (!area.intersect(updateRect))
         continue;
      vgxClearBitmapModulation();
      vgxDrawBitmap(bitmap->bitmap->texture, offset + Point2I(bitmap->x, bitmap->y));
   }
   for (const MLLine* line = mLayout.lines(); line; line = line->next)
   {
      const RectI lineArea(offset.x, offset.y + line->y, getExtent().x, line->height);
      RectI visible = lineArea;
      if (!visible.intersect(updateRect))
         continue;
      // Filled before the pieces so that they are drawn on top of it.
      if (line->divValue)
         vgxDrawRectFill(lineArea, mProfile->mFillColorHL);
      for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
      {
         const U32 start = piece->start;
         const U32 end = piece->end();
         // mSelectionEnd is the last selected byte, while a piece's end lies one past its last
         // byte; that is why the comparisons differ and why 1 is added below. A selection of 12 to
         // 14 in a piece from 10 to 20 draws 10 to 12 plain, 12 to 15 selected and 15 to 20 plain.
         if (!mSelectionActive || mSelectionEnd < start || mSelectionStart >= end)
         {
            drawPiece(*line, *piece, start, end, false, offset);
            continue;
         }
         const U32 from = std::max(mSelectionStart, start);
         const U32 to = std::min(mSelectionEnd + 1, end);
         if (from > start)
            drawPiece(*line, *piece, start, from, false, offset);
         drawPiece(*line, *piece, from, to, true, offset);
         if (to < end)
            drawPiece(*line, *piece, to, end, false, offset);
      }
   }
   // Keeps the last text colour from tinting what is drawn after this control.
   vgxClearBitmapModulation();
}

// Draws the bytes from "from" up to but not including "to" of one piece. onRender may call it up
// to three times for a piece, so the position is found by measuring the part of the piece before
// "from".
void GuiMLTextCtrl::drawPiece(const MLLine& line, const MLPiece& piece, U32 from, U32 to, bool selected,
                              Point2I offset)
{
   GFont* font = piece.style->font->get();
   const char* pieceText = mText + piece.start;
   const char* text = mText + from;
   const U32 chars = utf8CharCount(text, to - from);
   const Point2I at(offset.x + piece.x + S32(font->getStrNWidth(pieceText, utf8CharCount(pieceText, from - piece.start))),
                    offset.y + piece.y);
   const ColorI* colorTable = mAllowColorChars ? mProfile->mFontColors : nullptr;
   const MLStyle& style = *piece.style;
   ColorI color = piece.link ? (piece.link->pressed ? style.linkColorHL : style.linkColor) : style.color;
   if (selected)
   {
      const S32 width = S32(font->getStrNWidth(text, chars));
      vgxDrawRectFill(RectI(at.x, offset.y + line.y, width + 1, line.height + 1), mProfile->mFillColorHL);
      color = mProfile->mFontColors[GuiFontColorHL];
   }
   else
   {
      // The control's alpha fades unselected text and its shadow; selected text keeps the
      // profile's highlight colour as it is and has no shadow.
      color.alpha = scaledAlpha(color.alpha, mAlpha);
      if (style.shadowOffset.x || style.shadowOffset.y)
      {
         ColorI shadow = style.shadowColor;
         shadow.alpha = scaledAlpha(shadow.alpha, mAlpha);
         vgxSetBitmapModulation(shadow.toColorF());
         vgxDrawTextN(font, at + style.shadowOffset, text, chars, colorTable);
      }
   }
   vgxSetBitmapModulation(color.toColorF());
   const U32 advance = vgxDrawTextN(font, at, text, chars, colorTable);
   // Just the run that reaches the piece's end adds the dots, so a piece split by the selection
   // gets them once.
   if (piece.ellipsis && to == piece.end())
      vgxDrawText(font, Point2I(at.x + S32(advance), at.y), "...", colorTable);
   if (piece.link && !piece.link->gameLink)
   {
      const S32 y = at.y + piece.baseline + 2;
      vgxDrawLine(at.x, y, at.x + S32(font->getStrNWidthPrecise(text, chars)), y, color);
   }
}

// ---- Input ---------------------------------------------------------------------------------

bool GuiMLTextCtrl::isControlLetter(const GuiEvent& event, char letter)
{
   // Relies on the letter key codes being consecutive: 'c' becomes KEY_A + 2.
   return (event.modifier & ModControl) && event.keyCode == KEY_A + (letter - 'a');
}

bool GuiMLTextCtrl::onKeyDown(const GuiEvent& event)
{
   if (isControlLetter(event, 'c'))
   {
      if (mSelectionActive)
         copyToClipboard(S32(mSelectionStart), S32(mSelectionEnd));
      // Ctrl+C counts as handled even with nothing selected, so it does not reach the parent.
      setUpdate();
      return true;
   }
   return Parent::onKeyDown(event);
}

U32 GuiMLTextCtrl::clampedIndexAt(const Point2I& canvasPoint)
{
   const S32 index = getTextIndexAt(globalToLocalCoord(canvasPoint));
   return U32(std::clamp(index, 0, S32(mTextLength)));
}

void GuiMLTextCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
      return;
   // A link pressed earlier and released elsewhere does not outlive the next press.
   mPressedLink = nullptr;
   const MLPiece* piece = findPieceAt(globalToLocalCoord(event.mousePoint));
   if (piece && !mIsEditable)
   {
      mouseLock();
      // Null for plain text, and the drag and release handlers then treat the gesture as a
      // selection. An editable control never presses links.
      mPressedLink = piece->link;
      if (mPressedLink)
         mPressedLink->pressed = true;
   }
   becomeFirstResponder();
   mouseLock();
   clearSelection();
   // The fixed end of a selection; dragging moves the other one.
   mDragAnchor = clampedIndexAt(event.mousePoint);
   mMouseDownPoint = event.mousePoint;
   mColumnValid = false;
   setUpdate();
}

void GuiMLTextCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mActive || !isMouseLocked())
      return;
   // A reflow drops the pressed link: it happens before the link is looked at.
   ensureLayout();
   if (mPressedLink)
   {
      const MLPiece* piece = findPieceAt(globalToLocalCoord(event.mousePoint));
      // The link looks pressed only while the mouse is over it, so the user can drag off to cancel
      // and back on to resume.
      mPressedLink->pressed = piece && piece->link == mPressedLink;
   }
   else
   {
      const U32 index = clampedIndexAt(event.mousePoint);
      // An empty range cannot be expressed with an included end: the end would fall one below the
      // start, and below zero at index 0.
      if (index == mDragAnchor)
         clearSelection();
      else
      {
         mSelectionActive = true;
         mSelectionStart = std::min(index, mDragAnchor);
         // Works in both directions: from anchor 5, dragging to 8 selects 5 to 7 and dragging to 2
         // selects 2 to 4.
         mSelectionEnd = std::max(index, mDragAnchor) - 1;
      }
      setCursorPosition(S32(index));
      // The reflow this brings about scrolls the cursor into view, so the view follows the drag.
      mDirty = true;
   }
   setUpdate();
}

void GuiMLTextCtrl::onMouseUp(const GuiEvent& event)
{
   if (!mActive || !isMouseLocked())
      return;
   mouseUnlock();
   // A reflow here drops the pressed link, and the release is then handled as a plain one.
   ensureLayout();
   if (mPressedLink && mPressedLink->pressed)
   {
      const MLPiece* piece = findPieceAt(globalToLocalCoord(event.mousePoint));
      if (piece && piece->link == mPressedLink)
      {
         mPressedLink->pressed = false;
         // A copy: the script may change the text or delete the control.
         const U32 length = mPressedLink->urlLength;
         char* url = new char[length + 1];
         Platform::memcpy(url, mText + mPressedLink->urlStart, length);
         url[length] = 0;
         // Cleared before the script runs, since the callback may free the layout the link lives
         // in. After the call only the local copy is touched, and the return skips the cursor and
         // parent handling.
         mPressedLink = nullptr;
         setUpdate();
         Con::executef(this, 2, "onURL", url);
         delete[] url;
         return;
      }
   }
   const Point2I moved = event.mousePoint - mMouseDownPoint;
   // Moving by (2, 2) is about 2.8 pixels and counts as a click, which drops a selection made by a
   // shaky hand; (3, 0) is exactly 3 and keeps it.
   if (std::sqrt(F32(moved.x * moved.x + moved.y * moved.y)) < ClickTolerance)
      clearSelection();
   mCursor = clampedIndexAt(event.mousePoint);
   mColumnValid = false;
   setUpdate();
   Parent::onMouseUp(event);
}
