#pragma once
// A framed window inside the canvas: a title bar with the text and close, maximize and
// minimize buttons, a frame drawn from 23 cells of the profile's bitmap, a filled
// client area and the children inside. The title bar drags it, the right and bottom
// edges resize it, maximizing fills the parent, minimizing parks a short title bar
// along the parent's bottom edge, Ctrl+Tab cycles focus between windows and Tab stays
// inside the window.
#include "gui/controls/guiTextCtrl.h"

class GuiWindowCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   /// Cells of the profile bitmap the frame is drawn from.
   static constexpr S32 FrameCellCount = 23;
   /// Parking slots a parent offers minimized windows.
   static constexpr S32 MinimizeSlotCount = 32;

   GuiWindowCtrl();
   static void initPersistFields();

   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   GuiControl* findHitControl(const Point2I& pt, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true) override;
   bool onKeyDown(const GuiEvent& event) override;
   void setControlProfile(GuiControlProfile* profile) override;

   /// Lays out the three title buttons from cell 0 and the profile's justification.
   void placeTitleButtons();
   /// Finds the five resize cursors by name; true when all exist.
   bool findFrameCursors();
   /// The parking slot; true while minimized and visible.
   bool getMinimizedSlot(S32& slot) const;

   S32 getTitleHeight() const { return mTitleHeight; }
   S32 getFocusOrder() const { return mFocusOrder; }
   bool isMinimized() const { return mMinimized; }
   bool isMaximized() const { return mMaximized; }
   const RectI& getCloseButton() const { return mCloseButton; }
   const RectI& getMinimizeButton() const { return mMinimizeButton; }
   const RectI& getMaximizeButton() const { return mMaximizeButton; }

   DECLARE_CONOBJECT(GuiWindowCtrl);

private:
   /// Windows among the parent's children, in child order.
   Vector<GuiWindowCtrl*> siblingWindows() const;
   /// Resizes to the stored rectangle, moved inside the parent.
   void restore(const Point2I& parentExtent);
   void minimize(const Point2I& parentExtent);
   /// Draws cell index at its natural size.
   void drawCell(S32 index, Point2I at);
   /// Draws cell index stretched over destination, one pixel cut from two opposite
   /// sides so no separator colour is sampled.
   void drawCellStretched(S32 index, const RectI& destination, bool cutSides);
   const RectI& cell(S32 index) const { return (*mCells)[index]; }

   bool mResizeWidth;
   bool mResizeHeight;
   bool mCanMove;
   bool mCanClose;
   bool mCanMinimize;
   bool mCanMaximize;
   bool mPressClose;
   bool mPressMinimize;
   bool mPressMaximize;
   Point2I mMinSize;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mNESWCursor;
   SimObjectPtr<GuiCursor> mNWSECursor;
   const char* mCloseCommand;
   S32 mTitleHeight;
   S32 mResizeRightWidth;
   S32 mResizeBottomHeight;
   S32 mCloseButtonPos;
   bool mMouseMovingWin;
   bool mMouseResizeWidth;
   bool mMouseResizeHeight;
   bool mMinimized;
   bool mMaximized;
   Point2I mMouseDownPosition;
   RectI mOrigBounds;
   RectI mStandardBounds;
   RectI mCloseButton;
   RectI mMinimizeButton;
   RectI mMaximizeButton;
   S32 mMinimizeIndex;
   S32 mFocusOrder;
   ColorI mBlendColor;
   const Vector<RectI>* mCells;
   TextureHandle mTextureHandle;
};
