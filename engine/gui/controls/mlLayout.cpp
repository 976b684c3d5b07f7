/*
 * Turns markup text into lines of positioned pieces and placed bitmaps in one forward scan. Text
 * runs collect in a pending list; newlines, tabs, margins, bitmaps and justification first have
 * layoutPending place them, while font and colour tags need not, since each piece keeps its own
 * style. Placing fills the spans that the bands of the current line leave free; endLine then turns
 * the placed pieces into a line, moves down and drops the bands that have ended. Records hold byte
 * offsets into the text and pointers to cache entries, so both must outlive them.
 */
#include "gui/controls/mlLayout.h"

#include "console/console.h"
#include "core/unicode.h"
#include "gui/controls/mlResources.h"
#include "gui/controls/mlTags.h"
#include "platform/platform.h"
#include "vgx/gFont.h"

#include <algorithm>
#include <new>

namespace
{
/// The sentinel band at the right edge never ends.
constexpr S32 SentinelHeight = 0x7FFFFF;

GFont* fontOf(const MLPiece* piece)
{
   return piece->style->font->get();
}

/// Links node at the end of the singly linked list from head to tail.
template <class T>
void appendToList(T*& head, T*& tail, T* node)
{
   if (tail)
      tail->next = node;
   else
      head = node;
   tail = node;
}
} // namespace

// T{} nulls pointers and zeroes plain numbers and flags, which callers rely on: the sentinel's
// width, for one, is not set by hand. The pool frees its blocks without running destructors, so T
// must not own anything.
template <class T>
T* MLLayout::make()
{
   return new (mPool.alloc(sizeof(T))) T{};
}

// Pointers taken from lines(), bitmaps() or lineTags() die here. The reflow state still points
// into the freed pool; reflow sets those pointers anew before it uses them.
void MLLayout::clear()
{
   mPool.freeBlocks();
   mLines = mLastLine = nullptr;
   mBitmaps = mLastBitmap = nullptr;
   mLineTags = nullptr;
   mMaxY = 0;
}

void MLLayout::reflow(const char* text, U32 length, S32 width, S32 lineSpacing, const Defaults& defaults,
                      MLResourceCache& cache)
{
   clear();
   mText = text;
   mLength = length;
   mWidth = std::max(width, 0);
   mLineSpacing = lineSpacing;
   mCache = &cache;

   mStyle = make<MLStyle>();
   mStyle->color = mStyle->shadowColor = defaults.color;
   mStyle->linkColor = defaults.linkColor;
   mStyle->linkColorHL = defaults.linkColorHL;
   mStyle->font = defaults.font;

   mScan = 0;
   mLineCount = 0;
   mStopped = false;
   mCurX = mCurY = mMaxY = 0;
   mLeftMargin = 0;
   mRightMargin = mWidth;
   mJustify = JustifyLeft;
   mDivValue = 0;
   mClipX = 0;
   mLink = nullptr;
   mTabStops = nullptr;
   mTabCount = mNextTab = 0;
   mPending = mLastPending = nullptr;
   mLinePieces = mLastLinePiece = nullptr;
   mLineStart = 0;
   // A band of zero width, last in the list and not removed by endLine. It gives the final free
   // span an end, so the searches need no special case for a line without bitmaps.
   mSentinel = make<MLBitmap>();
   mSentinel->x = mWidth;
   mSentinel->height = SentinelHeight;
   mBands = mSentinel;

   while (mScan < mLength)
   {
      const char c = mText[mScan];
      MLTag tag;
      if (c == '\n')
      {
         ++mScan;
         layoutPending();
         endLine(mScan - 1);
         // The background lasts until a hard line break: lines ended by wrapping keep the value.
         mDivValue = 0;
      }
      else if (c == '\t')
      {
         ++mScan;
         layoutPending();
         // A tab uses up a stop even when the cursor is already past it. With stops at 50 and 100
         // and the cursor at 70, the first tab stays at 70 and the second goes to 100.
         if (mNextTab < mTabCount)
            mCurX = std::max(mCurX, mTabStops[mNextTab]);
         ++mNextTab;
      }
      else if (c == '<' && mlParseTag(mText + mScan, MLTagRules::Layout, &tag))
      {
         const U32 tagStart = mScan;
         mScan += tag.length;
         applyTag(tag, tagStart);
      }
      else
         addTextRun();
   }
   layoutPending();
   endLine(mLength);
}

void MLLayout::addTextRun()
{
   // A "<" that is no tag starts a run of plain text like any other character.
   U32 end = mScan + 1;
   while (end < mLength && mText[end] != '\t' && mText[end] != '\n' && mText[end] != '<')
      ++end;
   // Margins that leave no room could take no piece, and layoutPending would end lines until the
   // height bound. Such text is scanned over and dropped.
   if (mLeftMargin < mRightMargin)
   {
      GFont* font = mStyle->font->get();
      MLPiece* piece = make<MLPiece>();
      piece->start = mScan;
      piece->length = end - mScan;
      piece->baseline = font->getBaseline();
      piece->descent = font->getDescent();
      piece->style = mStyle;
      piece->link = mLink;
      mStyle->used = true;
      appendToList(mPending, mLastPending, piece);
   }
   mScan = end;
}

// A colour tag followed directly by a font tag makes at most one copy, since no text used the
// style in between. The copy keeps previous, so it takes the old style's place on the stack.
MLStyle* MLLayout::styleToChange()
{
   if (mStyle->used)
   {
      MLStyle* copy = make<MLStyle>();
      *copy = *mStyle;
      copy->used = false;
      mStyle = copy;
   }
   return mStyle;
}

void MLLayout::applyTag(const MLTag& tag, U32 tagStart)
{
   const MLArg& arg = tag.args[0];
   switch (tag.kind)
   {
   case MLTagKind::Break:
      layoutPending();
      // The line ends where the tag starts, as a newline's line ends at the newline.
      endLine(tagStart);
      mDivValue = 0;
      break;
   case MLTagKind::Font:
      if (MLFontEntry* font = mCache->findFont(arg.text, arg.length, U32(tag.args[1].toInt())))
         styleToChange()->font = font;
      break;
   case MLTagKind::LineTag: addLineTag(arg.toInt()); break;
   case MLTagKind::Color: styleToChange()->color = mlColorFromArg(arg); break;
   case MLTagKind::ShadowColor: styleToChange()->shadowColor = mlColorFromArg(arg); break;
   case MLTagKind::LinkColor: styleToChange()->linkColor = mlColorFromArg(arg); break;
   case MLTagKind::LinkColorHL: styleToChange()->linkColorHL = mlColorFromArg(arg); break;
   case MLTagKind::Shadow: styleToChange()->shadowOffset.set(arg.toInt(), tag.args[1].toInt()); break;
   case MLTagKind::Bitmap: placeBitmap(arg, false); break;
   case MLTagKind::BitmapBreak: placeBitmap(arg, true); break;
   case MLTagKind::StylePush:
   {
      MLStyle* pushed = make<MLStyle>();
      *pushed = *mStyle;
      pushed->used = false;
      pushed->previous = mStyle;
      mStyle = pushed;
      break;
   }
   case MLTagKind::StylePop:
      if (mStyle->previous)
         mStyle = mStyle->previous;
      break;
   case MLTagKind::SBreak:
      layoutPending();
      endLinesBesideBitmaps();
      break;
   case MLTagKind::JustLeft:
   case MLTagKind::JustRight:
   case MLTagKind::JustCenter:
      layoutPending();
      mJustify = tag.kind == MLTagKind::JustLeft    ? JustifyLeft
                 : tag.kind == MLTagKind::JustRight ? JustifyRight
                                                    : JustifyCenter;
      break;
   case MLTagKind::Link:
      mLink = make<MLLink>();
      mLink->urlStart = U32(arg.text - mText);
      mLink->urlLength = arg.length;
      mLink->gameLink = arg.startsWith("gamelink");
      break;
   case MLTagKind::LinkEnd: mLink = nullptr; break;
   case MLTagKind::LMargin:
   case MLTagKind::LMarginPercent:
      layoutPending();
      setLeftMargin(tag.kind == MLTagKind::LMargin ? arg.toInt() : S32(S64(mWidth) * arg.toInt() / 100));
      break;
   case MLTagKind::RMargin:
   case MLTagKind::RMarginPercent:
      layoutPending();
      setRightMargin(tag.kind == MLTagKind::RMargin ? arg.toInt() : S32(S64(mWidth) * arg.toInt() / 100));
      break;
   case MLTagKind::Clip:
   {
      layoutPending();
      const S32 pixels = arg.toInt();
      // Zero stands for no clipping. At x 30 a clip of 50 ends at 80, or at the right margin if
      // that comes first.
      mClipX = pixels == 0 ? 0 : S32(std::min<S64>(S64(mCurX) + pixels, mRightMargin));
      break;
   }
   case MLTagKind::ClipEnd:
      layoutPending();
      mClipX = 0;
      break;
   case MLTagKind::Div: mDivValue = arg.toInt(); break;
   case MLTagKind::Tab: setTabStops(arg); break;
   }
}

void MLLayout::addLineTag(S32 id)
{
   for (const MLLineTag* tag = mLineTags; tag; tag = tag->next)
      if (tag->id == id)
      {
         Con::warnf("GuiMLTextCtrl - can't add duplicate line tags!");
         return;
      }
   MLLineTag* tag = make<MLLineTag>();
   tag->id = id;
   tag->y = mCurY;
   tag->next = mLineTags;
   mLineTags = tag;
}

void MLLayout::setTabStops(const MLArg& arg)
{
   // One stop more than there are commas: "50,100,150" gives 3. The parser has refused empty
   // entries, so each number starts right after a comma.
   mTabCount = 1;
   for (U32 i = 0; i < arg.length; ++i)
      mTabCount += arg.text[i] == ',';
   mTabStops = static_cast<S32*>(mPool.alloc(S32(mTabCount * sizeof(S32))));
   const char* at = arg.text;
   for (U32 i = 0; i < mTabCount; ++i)
   {
      mTabStops[i] = Platform::atoi(at);
      // The last number is not scanned for a comma, as that search would run on into the text
      // behind the argument.
      while (*at != ',' && i + 1 < mTabCount)
         ++at;
      ++at;
   }
   mNextTab = 0;
}

// Values outside the width become its last pixel: with a width of 200, both -5 and 200 give 199.
void MLLayout::setLeftMargin(S32 value)
{
   const S32 old = mLeftMargin;
   // Compared unsigned: a negative margin is past the width too.
   mLeftMargin = U32(value) >= U32(mWidth) ? mWidth - 1 : value;
   // A cursor still at the old margin follows the new one, even to the left; one that has moved on
   // is only pushed right when it lies before the margin.
   if (mCurX == old)
      mCurX = mLeftMargin;
   mCurX = std::max(mCurX, mLeftMargin);
}

void MLLayout::setRightMargin(S32 value)
{
   mRightMargin = value;
   if (mLeftMargin >= mWidth)
      mRightMargin = mWidth;
   if (mClipX > mRightMargin)
      mClipX = mRightMargin;
}

void MLLayout::layoutPending()
{
   while (mPending)
   {
      // On a fresh line with no bitmap beside it every later line looks the same: a
      // piece that fits nowhere here fits nowhere, so its first character is placed
      // anyway instead of ending lines forever.
      const bool freshLine = !mLinePieces && mBands == mSentinel && mCurX == mLeftMargin;
      if (fitIntoFreeSpans(freshLine))
         return;
      // An empty line ends before the text still waiting, not after the scanned tags.
      endLine(mLinePieces ? mScan : mPending->start);
   }
}

// Walks the bands, sorted by x, and offers the gaps between them to fitSpan. With a width of 300
// and a bitmap from 100 to 150, a cursor at 0 gets the spans 0 to 100 and 150 to 300. False means
// that the line has to be ended.
bool MLLayout::fitIntoFreeSpans(bool freshLine)
{
   for (MLBitmap* band = mBands; band; band = band->nextBand)
   {
      const S32 bandEnd = band->x + band->width;
      if (bandEnd <= mCurX)
         continue;
      if (mCurX >= band->x)
      {
         mCurX = bandEnd;
         continue;
      }
      S32 spanEnd = std::min(band->x, mRightMargin);
      if (mClipX)
         spanEnd = std::min(spanEnd, mClipX);
      if (mCurX < spanEnd)
      {
         fitSpan(spanEnd - mCurX, freshLine && band == mSentinel);
         if (!mPending)
            return true;
      }
      mCurX = std::max(mCurX, bandEnd);
   }
   return false;
}

// Moves pieces from the pending list to a local one while they fit, then spends the free width on
// justification and adds them to the line. Without clipping, what does not fit stays pending; with
// clipping it is dropped and, where there is room, an ellipsis marks the cut.
void MLLayout::fitSpan(S32 width, bool forceOne)
{
   MLPiece* placed = nullptr;
   MLPiece* lastPlaced = nullptr;
   MLPiece* lastWhole = nullptr; // clipping: the last piece placed whole in this span
   S32 used = 0;
   auto place = [&](MLPiece* piece) {
      mPending = piece->next;
      if (!mPending)
         mLastPending = nullptr;
      piece->next = nullptr;
      if (lastPlaced)
         lastPlaced->next = piece;
      else
         placed = piece;
      lastPlaced = piece;
      used += piece->width;
   };
   auto swallow = [&](MLPiece* piece) {
      mPending = piece->next;
      if (!mPending)
         mLastPending = nullptr;
      if (!lastWhole)
         return;
      // The clipped run ends here: the last whole piece shows that it goes on.
      GFont* font = fontOf(lastWhole);
      const char* text = mText + lastWhole->start;
      const S32 room = lastWhole->width - S32(font->getStrWidth("..."));
      const U32 chars = room > 0 ? font->getBreakPos(text, utf8CharCount(text, lastWhole->length), U32(room), false) : 0;
      if (chars > 0)
      {
         lastWhole->length = utf8CharsToBytes(text, chars);
         lastWhole->ellipsis = true;
      }
      lastWhole = nullptr;
   };

   // A forced character may be wider than the span; stopping once used exceeds width keeps the
   // unsigned room below from wrapping around.
   while (mPending && used <= width)
   {
      MLPiece* piece = mPending;
      GFont* font = fontOf(piece);
      const char* text = mText + piece->start;
      // The font measures in characters while pieces count bytes, so results are converted before
      // they touch start or length.
      const U32 chars = utf8CharCount(text, piece->length);
      const U32 room = U32(width - used);
      if (!mClipX)
      {
         U32 n = font->getBreakPos(text, chars, room, true);
         if (n == 0 && forceOne && !placed)
            n = 1;
         const U32 bytes = utf8CharsToBytes(text, n);
         // A break inside a word is taken only when this span holds nothing yet; otherwise the
         // piece waits, so that the word may fit unbroken in the next span or line.
         const bool insideWord = n > 0 && n < chars && text[bytes - 1] != ' ';
         if (n == 0 || (insideWord && placed))
            break;
         piece->width = S32(font->getStrNWidthPrecise(text, n));
         if (n < chars)
         {
            // The rest waits for the next span or line, in the same style.
            MLPiece* rest = make<MLPiece>();
            *rest = *piece;
            // With start 10, length 20 and 8 bytes placed, the piece keeps bytes 10 to 17 and the
            // rest starts at 18 with length 12.
            rest->start += bytes;
            rest->length -= bytes;
            piece->length = bytes;
            piece->next = rest;
            if (mLastPending == piece)
               mLastPending = rest;
            place(piece);
            break;
         }
         place(piece);
         continue;
      }
      const U32 n = font->getBreakPos(text, chars, room, false);
      if (n == 0)
      {
         swallow(piece);
         continue;
      }
      if (n == chars)
      {
         piece->width = S32(font->getStrNWidthPrecise(text, n));
         place(piece);
         lastWhole = piece;
         continue;
      }
      // Only part of the piece fits, so it is cut again to leave room for the dots: in 100 pixels
      // with dots 12 wide, the text gets 88.
      const S32 dotsRoom = S32(room) - S32(font->getStrWidth("..."));
      const U32 shown = dotsRoom > 0 ? font->getBreakPos(text, chars, U32(dotsRoom), false) : 0;
      if (shown == 0)
      {
         swallow(piece);
         continue;
      }
      piece->length = utf8CharsToBytes(text, shown);
      piece->width = S32(room);
      piece->ellipsis = true;
      place(piece);
      lastWhole = nullptr;
   }

   // Justification works per span, not per line: with 200 pixels of which 50 are used, centring
   // shifts by 75 and right justification by 150. A forced character wider than the span is not
   // shifted.
   if (used < width)
   {
      if (mJustify == JustifyCenter)
         mCurX += (width - used) / 2;
      else if (mJustify == JustifyRight)
         mCurX += width - used;
   }
   for (MLPiece* piece = placed; piece;)
   {
      MLPiece* next = piece->next;
      piece->x = mCurX;
      mCurX += piece->width;
      piece->next = nullptr;
      appendToList(mLinePieces, mLastLinePiece, piece);
      piece = next;
   }
}

// Takes the first gap from the cursor on that is wide enough, ending lines until there is one. The
// cursor stays put; the text that follows flows around the new band.
void MLLayout::placeBitmap(const MLArg& name, bool belowBitmaps)
{
   layoutPending();
   MLBitmapEntry* entry = mCache->findBitmap(name.text, name.length);
   if (!entry)
      return;
   const S32 width = S32(entry->texture.getBitmapWidth());
   const S32 height = S32(entry->texture.getBitmapHeight());
   // Spans never reach past the sentinel at the width: a bitmap wider than what lies
   // between the left margin and there would look for room forever.
   const S32 reach = std::min(mRightMargin, mWidth);
   if (mLeftMargin >= mRightMargin || width > reach - mLeftMargin)
      return;
   if (belowBitmaps)
      endLinesBesideBitmaps();

   while (!mStopped)
   {
      S32 x = mCurX;
      MLBitmap** link = &mBands;
      for (MLBitmap* band = mBands; band; link = &band->nextBand, band = band->nextBand)
      {
         const S32 spanEnd = std::min(band->x, mRightMargin);
         if (spanEnd - x >= width)
         {
            if (S64(mCurY) + height > MaxHeight)
            {
               stopAtLimit();
               return;
            }
            if (mJustify == JustifyCenter)
               x += (spanEnd - x - width) / 2;
            else if (mJustify == JustifyRight)
               x = spanEnd - width;
            MLBitmap* placement = make<MLBitmap>();
            placement->x = x;
            placement->y = mCurY;
            placement->width = width;
            placement->height = height;
            placement->bitmap = entry;
            // Linked in before the band that ends the gap, which keeps the list sorted by x, as
            // the searches require.
            placement->nextBand = band;
            *link = placement;
            appendToList(mBitmaps, mLastBitmap, placement);
            mMaxY = std::max(mMaxY, mCurY + height);
            return;
         }
         x = std::max(x, band->x + band->width);
      }
      endLine(mScan);
   }
}

void MLLayout::endLinesBesideBitmaps()
{
   while (mBands != mSentinel)
      endLine(mScan);
}

void MLLayout::endLine(U32 textIndex)
{
   if (mStopped)
      return;
   S32 baseline = 0;
   S32 descent = 0;
   // Pieces of different fonts share one baseline. With baseline and descent of 12 and 3 next to
   // 20 and 5, the line is 25 high and the smaller piece starts 8 below its top.
   for (const MLPiece* piece = mLinePieces; piece; piece = piece->next)
   {
      baseline = std::max(baseline, piece->baseline);
      descent = std::max(descent, piece->descent);
   }
   const S64 height = mLinePieces ? S64(baseline) + descent : S64(mStyle->font->get()->getHeight());
   // Lines always move down, whatever the spacing: bands beside them must end.
   const S64 advance = std::max<S64>(1, height + mLineSpacing);
   if (mLineCount == MaxLines || S64(mCurY) + std::max(height, advance) > MaxHeight)
   {
      stopAtLimit();
      return;
   }

   mClipX = 0;
   MLLine* line = make<MLLine>();
   line->y = mCurY;
   line->height = S32(height);
   line->divValue = mDivValue;
   line->textStart = mLineStart;
   line->textLength = textIndex > mLineStart ? textIndex - mLineStart : 0;
   line->pieces = mLinePieces;
   if (mLinePieces)
   {
      for (MLPiece* piece = mLinePieces; piece; piece = piece->next)
         piece->y = S32(S64(line->y) + baseline - piece->baseline);
      // The placed pieces decide the range here and textIndex is ignored, because text already
      // scanned may still be waiting for the next line.
      line->textStart = std::min(line->textStart, mLinePieces->start);
      line->textLength = mLastLinePiece->end() - line->textStart;
      mLineStart = mLastLinePiece->end();
   }
   else
      mLineStart = std::max(mLineStart, textIndex);
   appendToList(mLines, mLastLine, line);
   ++mLineCount;
   mLinePieces = mLastLinePiece = nullptr;

   mCurX = mLeftMargin;
   mNextTab = 0;
   mCurY = S32(mCurY + advance);
   // Drops the bands that end at or above the new y. A bitmap at 0 with height 30 still stands
   // beside lines at 12 and 24 and is gone at 36.
   MLBitmap** link = &mBands;
   while (*link)
   {
      MLBitmap* band = *link;
      if (band != mSentinel && band->y + band->height <= mCurY)
         *link = band->nextBand;
      else
         link = &band->nextBand;
   }
   mMaxY = std::max(mMaxY, mCurY);
}

// Also ends the loops that may be running: mScan at the end stops reflow, an empty pending list
// stops layoutPending, the lone sentinel stops endLinesBesideBitmaps and mStopped stops
// placeBitmap.
void MLLayout::stopAtLimit()
{
   Con::warnf("GuiMLTextCtrl - the text is too long to lay out; the rest is not shown.");
   mStopped = true;
   mPending = mLastPending = nullptr;
   mLinePieces = mLastLinePiece = nullptr;
   mBands = mSentinel;
   mScan = mLength;
}
