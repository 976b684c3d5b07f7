#pragma once
// A rich text view: markup text (colours, fonts, shadows, links, floating bitmaps,
// margins, tab stops) laid out for the control's width. The control grows to the
// laid-out height and normally sits in a scroll view, which it asks to scroll. It
// draws a mouse selection that can be copied and reports released links to script
// ("onURL"). The text operations here are what the editable variant builds on.
#include "gui/controls/mlLayout.h"
#include "gui/controls/mlResources.h"
#include "gui/core/guiControl.h"

class AudioProfile;
class GuiScrollCtrl;

class GuiMLTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiMLTextCtrl();
   ~GuiMLTextCtrl() override;
   static void initPersistFields();

   bool onAdd() override;
   void inspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// Lays the text out for the current width, grows or shrinks the control to the
   /// laid-out height, calls "onResize" and scrolls the cursor into view. Nothing
   /// without a profile font.
   virtual void reflow();

   // ---- Text ----
   /// Replaces the text (length bytes, up to a NUL); within maxChars - 1 bytes.
   void setText(const char* text, U32 length);
   /// Appends within maxChars - 1 bytes; without reformat the layout is left as it is
   /// until the next reflow.
   void addText(const char* text, U32 length, bool reformat);
   /// Inserts bytes at the position; the denied sound plays when none fit.
   void insertChars(const char* bytes, U32 count, U32 position);
   /// Removes bytes start to end, both included, clamped to the text.
   void deleteChars(S32 start, S32 end);
   /// Puts bytes start to end, both included (clamped), on the clipboard.
   void copyToClipboard(S32 start, S32 end);
   /// True when the index had to be clamped to 0 .. length.
   bool setCursorPosition(S32 index);
   const char* getText() const { return mText; }
   U32 getTextLength() const { return mTextLength; }
   U32 getCursorPosition() const { return mCursor; }

   // ---- Layout queries (local coordinates; each reflows first when needed) ----
   const MLLine* getLines();
   const MLBitmap* getBitmaps();
   const MLLineTag* getLineTags();
   const MLPiece* findPieceAt(const Point2I& point);
   /// Text index under the point (may be -1 or the length: callers clamp).
   S32 getTextIndexAt(const Point2I& point);
   struct CursorPlace
   {
      Point2I top;
      Point2I bottom;
      ColorI color;
   };
   CursorPlace getCursorPlace();
   /// The line holding the cursor (the last line when the cursor lies past them all).
   const MLLine* getCursorLine();

   // ---- Scrolling through a parent scroll view ----
   void scrollToTag(S32 id);
   void scrollToTop();
   void scrollToBottom();
   void scrollCursorIntoView();

   // ---- Selection ----
   bool hasSelection() const { return mSelectionActive; }
   U32 getSelectionStart() const { return mSelectionStart; }
   U32 getSelectionEnd() const { return mSelectionEnd; }

   void setAlpha(F32 alpha) { mAlpha = alpha; }
   /// Run by script: only while awake.
   void forceReflow();
   bool isDirty() const { return mDirty; }

   DECLARE_CONOBJECT(GuiMLTextCtrl);

protected:
   /// Either Ctrl key held with the letter's key (lower case letter).
   static bool isControlLetter(const GuiEvent& event, char letter);
   /// The reflow when the layout is out of date.
   void ensureLayout();
   void freeResources();
   GuiScrollCtrl* scrollParent() const;
   void clearSelection();
   /// Text index under a canvas point, clamped to the text.
   U32 clampedIndexAt(const Point2I& canvasPoint);
   /// Makes room for at least bytes + 1 bytes, in whole 1024-byte blocks.
   void reserve(U32 bytes);
   /// How many of count bytes fit within maxChars, cut at a character start.
   U32 roomFor(const char* bytes, U32 count) const;

   void drawPiece(const MLLine& line, const MLPiece& piece, U32 from, U32 to, bool selected, Point2I offset);

   bool mIsEditable;
   F32 mAlpha;
   bool mDirty;
   MLLayout mLayout;
   MLResourceCache mResources;
   MLLink* mPressedLink;
   U32 mCursor;
   char* mText;
   U32 mTextLength;
   U32 mTextCapacity;
   S32 mMaxChars;
   const char* mInitialText;
   bool mSelectionActive;
   U32 mSelectionStart;
   U32 mSelectionEnd;
   bool mColumnValid;
   S32 mColumn;
   U32 mDragAnchor;
   Point2I mMouseDownPoint;
   S32 mLineSpacing;
   bool mAllowColorChars;
   SimObjectPtr<AudioProfile> mDeniedSound;
};
