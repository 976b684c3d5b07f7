#pragma once
// The one-line text entry field: a text label that takes key focus and edits its
// UTF-8 text with a cursor, mouse and keyboard selections, the clipboard, one level
// of undo, insert and overwrite modes, a history of entered lines, a password mode,
// numbers-only input, tab completion through script, and script hooks for changes,
// Return, Escape and leaving the field. Indices into the text are byte offsets that
// always fall on character starts.
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/textEditHistory.h"

class AudioProfile;
class GFont;

class GuiTextEditCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   GuiTextEditCtrl();
   ~GuiTextEditCtrl() override;
   static void initPersistFields();

   bool onAdd() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onLoseFirstResponder() override;
   bool onKeyDown(const GuiEvent& event) override;
   void setText(const char* text) override;

   /// Draws the text, the selection and (when focused) the cursor in a rectangle of
   /// canvas coordinates, scrolling the text so the cursor stays visible.
   virtual void drawText(const RectI& drawRect, bool focused);

   /// Copies the text into a buffer of at least MaxTextBytes + 1 bytes (null: nothing).
   void copyText(char* destination) const;
   S32 getCursorPos() const { return mCursorPos; }
   /// Clamped to the text and moved back to the start of the character it falls in.
   void setCursorPos(S32 position);
   S32 getSelectionStart() const { return mBlockStart; }
   S32 getSelectionEnd() const { return mBlockEnd; }
   bool isInsertMode() const { return mInsertOn; }
   bool isCursorShown() const { return mCursorOn; }
   S32 getTextX() const { return mTextOffset.x; }
   const TextEditHistory& getHistory() const { return mHistory; }

   /// How many text edits are awake; the input method is on while any is.
   static U32 getAwakeCount() { return smAwakeCount; }

   DECLARE_CONOBJECT(GuiTextEditCtrl);

protected:
   /// Where a point falls along the text.
   enum HitMark : S32
   {
      HitBeforeStart = -1,
      HitAfterEnd = -2,
   };
   /// A byte index of the text, or a HitMark for a point left or right of the control.
   S32 hitTest(Point2I canvasPoint);

   /// The changed flag, the command with $ThisControl, the bound variable.
   void notifyChanged();
   void saveUndoState();
   void swapWithUndo();
   void deleteSelection();
   void clearSelection() { mBlockStart = mBlockEnd = 0; }
   bool hasSelection() const { return mBlockEnd > 0; }
   /// The most bytes the text may hold: maxLength up to the buffer; a negative
   /// maxLength means the buffer.
   S32 lengthLimit() const;
   void playDeniedSound();
   void addToHistory(bool movePosition);

   // Key handling, by the groups the modifiers select.
   bool handleShiftKey(const GuiEvent& event, S32 length, bool& handled);
   bool handleCtrlKey(const GuiEvent& event, S32 length, bool& handled);
   bool handlePlainKey(const GuiEvent& event, S32 length, bool& handled);
   bool handleOtherKey(const GuiEvent& event);
   bool typeCharacter(U16 character);
   void paste();
   void copySelection(bool cut);
   void clearLine();
   void historyStep(S32 direction);

   /// The text as drawn: itself, or one mask character per character in password mode.
   /// Returns the shown bytes; shownIndex maps a text index into them.
   U32 buildShownText(char* shown, U32 size) const;
   S32 shownIndex(S32 textIndex) const;
   /// Draws bytes [from, to) of the shown text at a point, with the shadow first;
   /// returns the pen advance.
   S32 drawPiece(GFont* font, const char* shown, S32 from, S32 to, Point2I at, const ColorI& colour);

   const char* mValidateCommand;
   const char* mEscapeCommand;
   SimObjectPtr<AudioProfile> mDeniedSound;

   U32 mBlinkCounter;
   U32 mBlinkTime;
   bool mCursorOn;
   bool mInsertOn;
   bool mDragHit;
   bool mTabComplete;
   S32 mScrollDir;
   S32 mMouseDragStart;
   Point2I mTextOffset;
   bool mTextOffsetReset;
   ColorI mShadowColor;
   Point2I mShadowOffset;

   char mUndoText[MaxTextBytes + 1];
   S32 mUndoBlockStart;
   S32 mUndoBlockEnd;
   S32 mUndoCursorPos;

   S32 mBlockStart;
   S32 mBlockEnd;
   S32 mCursorPos;
   bool mChanged;

   S32 mHistorySize;
   TextEditHistory mHistory;
   bool mPasswordText;
   const char* mPasswordMask;
   bool mSinkAllKeyEvents;

private:
   void releaseAwakeCount();

   static U32 smAwakeCount;
};
