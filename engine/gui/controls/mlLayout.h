#pragma once
// The layout of a markup text for a width (the reflow): lines of positioned text
// pieces, floating bitmaps that text flows around, link records and named scroll
// positions. Records live in a pool emptied at the start of every reflow; the drawing,
// hit tests and cursor queries of the markup controls read them.
#include "core/color.h"
#include "core/dataChunker.h"
#include "math/mPoint.h"

class MLResourceCache;
struct MLBitmapEntry;
struct MLFontEntry;
struct MLTag;
struct MLArg;

struct MLStyle
{
   ColorI color;
   ColorI shadowColor;
   ColorI linkColor;
   ColorI linkColorHL;
   Point2I shadowOffset;
   MLFontEntry* font;
   bool used;             ///< a text piece refers to it: changes go to a copy
   MLStyle* previous;     ///< the style stack
};

struct MLLink
{
   bool pressed;
   U32 urlStart;
   U32 urlLength;
   bool gameLink;         ///< drawn without underline
};

struct MLPiece
{
   U32 start;             ///< byte index into the text
   U32 length;            ///< bytes
   S32 x;
   S32 y;                 ///< top
   S32 width;
   S32 baseline;
   S32 descent;
   MLStyle* style;
   bool ellipsis;         ///< "..." drawn after it
   MLLink* link;
   MLPiece* next;

   U32 end() const { return start + length; }
};

struct MLLine
{
   S32 y;
   S32 height;
   S32 divValue;          ///< non-zero lines get a background
   U32 textStart;
   U32 textLength;
   MLPiece* pieces;
   MLLine* next;
};

/// A placed bitmap; while text lines are beside it, also a band (obstacle) of the band
/// list.
struct MLBitmap
{
   S32 x;
   S32 y;
   S32 width;
   S32 height;
   MLBitmap* nextBand;
   MLBitmapEntry* bitmap; ///< null for the sentinel band
   MLBitmap* next;
};

struct MLLineTag
{
   S32 id;
   S32 y;
   MLLineTag* next;
};

class MLLayout
{
public:
   /// Bounds of one layout; text that would pass them is not laid out (a console
   /// warning says so), which keeps the records and every y far from overflow.
   static constexpr S32 MaxHeight = 1 << 20;
   static constexpr U32 MaxLines = 1 << 16;

   /// What the text starts with: colours and the font, from the control's profile.
   struct Defaults
   {
      ColorI color;
      ColorI linkColor;
      ColorI linkColorHL;
      MLFontEntry* font;
   };

   MLLayout() = default;
   MLLayout(const MLLayout&) = delete;
   MLLayout& operator=(const MLLayout&) = delete;

   /// Lays out the text (length bytes, terminated after them) for the width. Fonts and
   /// bitmaps named by tags come from the cache.
   void reflow(const char* text, U32 length, S32 width, S32 lineSpacing, const Defaults& defaults,
               MLResourceCache& cache);
   /// Drops every record.
   void clear();

   const MLLine* lines() const { return mLines; }
   const MLBitmap* bitmaps() const { return mBitmaps; }
   const MLLineTag* lineTags() const { return mLineTags; }
   /// The laid-out height: the greatest y reached.
   S32 height() const { return mMaxY; }

private:
   enum Justify : U8
   {
      JustifyLeft = 0,
      JustifyRight = 1,
      JustifyCenter = 2,
   };

   template <class T>
   T* make();
   void applyTag(const MLTag& tag, U32 tagStart);
   /// The current style, replaced by a copy first when text already uses it.
   MLStyle* styleToChange();
   void addLineTag(S32 id);
   void setTabStops(const MLArg& arg);
   void setLeftMargin(S32 value);
   void setRightMargin(S32 value);
   void addTextRun();
   void layoutPending();
   /// Fits pending pieces into the free spans of the current line; true when none remain.
   bool fitIntoFreeSpans(bool freshLine);
   /// Fits pending pieces into a span of width pixels at the current x.
   void fitSpan(S32 width, bool forceOne);
   void placeBitmap(const MLArg& name, bool belowBitmaps);
   void endLine(U32 textIndex);
   void endLinesBesideBitmaps();
   /// Ends the layout at a bound: everything not yet placed is dropped.
   void stopAtLimit();

   ChunkAllocator mPool;
   MLLine* mLines = nullptr;
   MLLine* mLastLine = nullptr;
   MLBitmap* mBitmaps = nullptr;
   MLBitmap* mLastBitmap = nullptr;
   MLLineTag* mLineTags = nullptr;

   // Reflow state.
   const char* mText = nullptr;
   U32 mLength = 0;
   S32 mWidth = 0;
   S32 mLineSpacing = 0;
   MLResourceCache* mCache = nullptr;
   MLStyle* mStyle = nullptr;
   U32 mScan = 0;
   U32 mLineCount = 0;
   /// A bound was reached: nothing more is laid out.
   bool mStopped = false;
   S32 mCurX = 0;
   S32 mCurY = 0;
   S32 mMaxY = 0;
   S32 mLeftMargin = 0;
   S32 mRightMargin = 0;
   Justify mJustify = JustifyLeft;
   S32 mDivValue = 0;
   S32 mClipX = 0;
   MLLink* mLink = nullptr;
   S32* mTabStops = nullptr;
   U32 mTabCount = 0;
   U32 mNextTab = 0;
   MLPiece* mPending = nullptr;
   MLPiece* mLastPending = nullptr;
   MLPiece* mLinePieces = nullptr;
   MLPiece* mLastLinePiece = nullptr;
   U32 mLineStart = 0;
   MLBitmap* mBands = nullptr;
   MLBitmap* mSentinel = nullptr;
};
