/*
 * Keeps a wrapped layout in step with the attached message vector, and draws and hit-tests from
 * that layout. Attaching makes the vector replay its lines through routeMessage, which lays out
 * each one, and later inserts and deletes arrive the same way. mMessages runs parallel to the
 * vector's lines, so the text itself is read from the vector by index when drawing or clicking.
 * Detaching, sleeping and removal go through unsubscribe, whose replayed deletions empty the
 * layout. A press stores the hit under the cursor, and a release on the same special word calls
 * the script.
 */
#include "gui/utility/guiMessageVectorCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "gui/containers/guiScrollCtrl.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <string>

IMPLEMENT_CONOBJECT(GuiMessageVectorCtrl);

GuiMessageVectorCtrl::GuiMessageVectorCtrl()
   : mLineSpacing(0), mLineContinuationIndent(10), mSpecialColor(0, 0, 255, 255), mMaxColorIndex(9),
     mMouseDown(false), mShadowColor(255, 255, 255, 255), mShadowOffset(0, 0)
{
   // Every slot gets a string table entry, since findSpecials walks the whole array whether or not
   // a field was set.
   for (const char*& match : mAllowedMatches)
      match = StringTable->insert("");
}

GuiMessageVectorCtrl::~GuiMessageVectorCtrl()
{
   unsubscribe();
}

void GuiMessageVectorCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMessageVectorCtrl));
   addField("lineContinuedIndex", TypeS32, Offset(mLineContinuationIndent, GuiMessageVectorCtrl));
   addField("allowedMatches", TypeString, Offset(mAllowedMatches, GuiMessageVectorCtrl),
            S32(MessageLayout::MaxAllowedMatches));
   addField("matchColor", TypeColorI, Offset(mSpecialColor, GuiMessageVectorCtrl));
   addField("maxColorIndex", TypeS32, Offset(mMaxColorIndex, GuiMessageVectorCtrl));
   addField("shadowColor", TypeColorI, Offset(mShadowColor, GuiMessageVectorCtrl));
   addField("shadowOffset", TypePoint2I, Offset(mShadowOffset, GuiMessageVectorCtrl));
}

//------------------------------------------------------------------------------
// Attaching

void GuiMessageVectorCtrl::routeMessage(void* key, MessageVector::MessageCode message, U32 argument)
{
   // The key is the view pointer that attach registered; a plain function pointer carries no
   // object of its own.
   GuiMessageVectorCtrl* view = static_cast<GuiMessageVectorCtrl*>(key);
   switch (message)
   {
   case MessageVector::LineInsertedMessage:
      view->lineInserted(argument);
      break;
   case MessageVector::LineDeletedMessage:
      view->lineDeleted(argument);
      break;
   case MessageVector::VectorDeletedMessage:
      view->vectorDeleted();
      break;
   }
}

bool GuiMessageVectorCtrl::attach(MessageVector* vector)
{
   if (!vector || !mAwake)
      return false;
   // Attaching the same vector again succeeds without a second replay.
   if (mVector == vector)
      return true;
   unsubscribe();
   // Must be set before registering: registerSpectator replays the existing lines at once, and
   // lineInserted reads them through mVector.
   mVector = vector;
   vector->registerSpectator(routeMessage, this);
   return true;
}

void GuiMessageVectorCtrl::detach()
{
   if (!mVector)
   {
      Con::warnf("GuiMessageVectorCtrl: double detach");
      return;
   }
   unsubscribe();
}

void GuiMessageVectorCtrl::unsubscribe()
{
   if (MessageVector* vector = mVector)
   {
      // The deletions are replayed from the last line to the first, so lineDeleted has taken each
      // message out of mMessages by the time the pointer is cleared.
      vector->unregisterSpectator(this);
      mVector = nullptr;
   }
}

// A view that leaves is never called again by its vector.
void GuiMessageVectorCtrl::onRemove()
{
   unsubscribe();
   Parent::onRemove();
}

bool GuiMessageVectorCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   return mProfile->getFont() != nullptr;
}

void GuiMessageVectorCtrl::onSleep()
{
   unsubscribe();
   Parent::onSleep();
}

void GuiMessageVectorCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // Every message is wrapped anew for the new width.
   if (MessageVector* vector = mVector)
   {
      // The local pointer keeps the vector at hand, because unsubscribe clears mVector. Without
      // that step attach would see the same vector and return early, leaving the old line breaks.
      unsubscribe();
      attach(vector);
   }
}

//------------------------------------------------------------------------------
// Lines

S32 GuiMessageVectorCtrl::lineHeight() const
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   return (font ? S32(font->getHeight()) : 0) + mLineSpacing;
}

void GuiMessageVectorCtrl::renumberAndResize(U32 from)
{
   U32 line = from > 0 ? mMessages[from - 1].firstLine + U32(mMessages[from - 1].lines.size()) : 0;
   for (U32 i = from; i < mMessages.size(); ++i)
   {
      mMessages[i].firstLine = line;
      line += U32(mMessages[i].lines.size());
   }
   // An empty view still keeps the height of one line.
   resize(getPosition(), Point2I(getExtent().x, S32(std::max<U32>(line, 1)) * lineHeight()));
}

void GuiMessageVectorCtrl::lineInserted(U32 index)
{
   MessageVector* vector = mVector;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   // An index past the end of mMessages would break its pairing with the vector's lines, so such a
   // message is dropped.
   if (!vector || !font || index > mMessages.size() || index >= vector->getNumLines())
      return;
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   // Has to be measured before renumberAndResize makes the view taller; afterwards the old bottom
   // would no longer count as the bottom.
   const bool atBottom = scroll && scroll->getChildPos().y + scroll->getChildExtent().y <=
                                      scroll->getContentPos().y + scroll->getContentExtent().y;

   const char* text = vector->getLine(index).message;
   LaidOutMessage message;
   message.specials = MessageLayout::findSpecials(text, mAllowedMatches);
   message.lines = MessageLayout::wrapText(text, font, getExtent().x, mLineContinuationIndent);
   // One segment list is stored per physical line, so segments[j] belongs to lines[j].
   for (const MessageLayout::Range& line : message.lines)
      message.segments.push_back(MessageLayout::splitBySpecials(line, message.specials));
   mMessages.insert(mMessages.begin() + index, std::move(message));
   renumberAndResize(index);

   if (atBottom)
      scroll->scrollToOffset(0, 2147483647);
}

void GuiMessageVectorCtrl::lineDeleted(U32 index)
{
   if (index >= mMessages.size())
      return;
   // MessageVector::deleteLine frees the text before it tells its spectators, so only the stored
   // layout is touched here.
   mMessages.erase(mMessages.begin() + index);
   renumberAndResize(index);
}

void GuiMessageVectorCtrl::vectorDeleted()
{
   // Cleared without unregistering: the vector is being removed and drops its spectators itself
   // once all have been told.
   mVector = nullptr;
   mMessages.clear();
   resize(getPosition(), Point2I(getExtent().x, lineHeight()));
}

//------------------------------------------------------------------------------
// Drawing

void GuiMessageVectorCtrl::drawLine(const char* text, const std::vector<MessageLayout::Segment>& segments,
                                    Point2I at, ColorI& running)
{
   GFont* font = mProfile->getFont();
   const ColorF fontColor = mProfile->mFontColors[0].toColorF();
   const bool shadow = mShadowOffset.x != 0 || mShadowOffset.y != 0;
   const S32 underlineY = at.y + font->getBaseline() + 1;
   for (const MessageLayout::Segment& segment : segments)
   {
      // An empty physical line still carries one segment, whose end lies before its start.
      if (segment.start > segment.end)
         break;
      const char* bytes = text + segment.start;
      // Segments count bytes and end inclusively, while the draw call takes characters. Bytes 4 to
      // 9 are 6 bytes, but only 5 characters if one of them takes two bytes.
      const U32 units = utf8CharCount(bytes, U32(segment.end - segment.start + 1));
      if (segment.special < 0)
      {
         if (shadow)
         {
            vgxSetBitmapModulation(mShadowColor.toColorF());
            vgxDrawTextN(font, at + mShadowOffset, bytes, units);
         }
         // Colour codes carry over to the following segments and lines of the message.
         vgxSetBitmapModulation(running.toColorF());
         vgxSetTextAnchorColor(fontColor);
         // The returned width moves the pen, so the next segment starts where this one ended.
         at.x += S32(vgxDrawTextN(font, at, bytes, units, mProfile->mFontColors, U32(mMaxColorIndex)));
         vgxGetBitmapModulation(&running);
         continue;
      }
      vgxGetBitmapModulation(&running);
      if (shadow)
      {
         vgxSetBitmapModulation(mShadowColor.toColorF());
         vgxSetTextAnchorColor(fontColor);
         vgxDrawTextN(font, at + mShadowOffset, bytes, units);
      }
      vgxSetBitmapModulation(mSpecialColor.toColorF());
      vgxSetTextAnchorColor(fontColor);
      const S32 width = S32(vgxDrawTextN(font, at, bytes, units));
      // Puts back the modulation read before the special word was drawn, so neither the shadow
      // colour nor the match colour leaks into the text after it.
      vgxSetBitmapModulation(running.toColorF());
      vgxDrawLine(at.x, underlineY, at.x + width, underlineY, mSpecialColor);
      at.x += width;
   }
}

void GuiMessageVectorCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   MessageVector* vector = mVector;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (!vector || !font)
      return;
   const S32 height = lineHeight();
   const S32 updateTop = updateRect.point.y;
   const S32 updateBottom = updateRect.point.y + updateRect.extent.y;
   // Both counts bound the loop because the layout comes from one list and the text from the
   // other.
   for (U32 m = 0; m < mMessages.size() && m < vector->getNumLines(); ++m)
   {
      const LaidOutMessage& message = mMessages[m];
      const char* text = vector->getLine(m).message;
      ColorI running = mProfile->mFontColors[0];
      for (U32 j = 0; j < message.lines.size(); ++j)
      {
         const Point2I at = offset + Point2I(j == 0 ? 0 : mLineContinuationIndent, S32(message.firstLine + j) * height);
         // Skips lines that lie wholly above or below the update rectangle.
         if (at.y >= updateBottom || at.y + S32(font->getHeight()) < updateTop)
            continue;
         drawLine(text, message.segments[j], at, running);
      }
   }
   vgxClearBitmapModulation();
}

//------------------------------------------------------------------------------
// Mouse

GuiMessageVectorCtrl::Hit GuiMessageVectorCtrl::hitTest(Point2I local) const
{
   const Hit none;
   MessageVector* vector = mVector;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   const S32 height = lineHeight();
   // The height is checked as well because a negative line spacing can bring it to zero or below,
   // and it is the divisor below.
   if (!vector || !font || height < 1 || mMessages.empty() || local.x < 0 || local.y < 0 ||
       local.x >= getExtent().x || local.y >= getExtent().y)
      return none;
   const U32 physical = U32(local.y / height);
   // The last message whose first line is not below the point's line.
   const auto after = std::upper_bound(mMessages.begin(), mMessages.end(), physical,
                                       [](U32 line, const LaidOutMessage& m) { return line < m.firstLine; });
   const U32 index = U32(after - mMessages.begin()) - 1;
   const LaidOutMessage& message = mMessages[index];
   const U32 line = physical - message.firstLine;
   if (line >= message.lines.size() || index >= vector->getNumLines())
      return none;
   S32 x = 0;
   if (line > 0)
   {
      x = mLineContinuationIndent;
      // A point in the indent of a continuation line hits no text.
      if (local.x < x)
         return none;
   }
   const char* text = vector->getLine(index).message;
   for (const MessageLayout::Segment& segment : message.segments[line])
   {
      if (segment.start > segment.end)
         return none;
      const char* bytes = text + segment.start;
      x += S32(font->getStrNWidth(bytes, utf8CharCount(bytes, U32(segment.end - segment.start + 1))));
      // Widths add up from the left, so the first segment whose right edge lies beyond the point
      // is the one under it. Plain text gives a hit too, with special -1.
      if (local.x < x)
         return Hit{S32(index), segment.special};
   }
   return none;
}

void GuiMessageVectorCtrl::onMouseDown(const GuiEvent& event)
{
   // Goes null if the view is deleted, which is checked after each call that may run other
   // handlers.
   SimObjectPtr<GuiMessageVectorCtrl> self = this;
   Parent::onMouseDown(event);
   if (self.isNull())
      return;
   mouseLock(); // the control under the cursor hears it leave
   if (self.isNull())
      return;
   mMouseDown = true;
   mPressed = hitTest(globalToLocalCoord(event.mousePoint));
}

void GuiMessageVectorCtrl::onMouseUp(const GuiEvent& event)
{
   SimObjectPtr<GuiMessageVectorCtrl> self = this;
   Parent::onMouseUp(event);
   if (self.isNull())
      return;
   mouseUnlock(); // the control under the cursor hears it enter
   if (self.isNull())
      return;
   const bool wasDown = mMouseDown;
   const Hit pressed = mPressed;
   // The press is forgotten before any further test, so a release that reports nothing cannot
   // leave it behind for the next one.
   mMouseDown = false;
   mPressed = Hit();
   if (!wasDown)
      return;
   const Hit released = hitTest(globalToLocalCoord(event.mousePoint));
   MessageVector* vector = mVector;
   // Hits compare by message and special index, so pressing on one half of a wrapped word and
   // releasing on the other half still counts as a click.
   if (released.special < 0 || !(released == pressed) || !vector)
      return;
   const MessageLayout::Special& special = mMessages[released.message].specials[released.special];
   // The end is inclusive, hence the added one: bytes 4 to 11 give 8 characters. The word is a
   // copy, so it outlives a change to the vector made by the script.
   const std::string word(vector->getLine(released.message).message + special.start, special.end - special.start + 1);
   // The script may delete this view: nothing of it is touched after the call.
   Con::executef(this, 2, "urlClickCallback", word.c_str());
}
