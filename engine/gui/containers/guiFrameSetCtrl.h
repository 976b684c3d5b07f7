#pragma once
// A grid of frames laid out by column and row offsets, one child control in each frame
// (row by row), with dividers between the frames that the user drags within limits
// set by the frames' minimum sizes. Children beyond the frames are parked outside the
// visible area.
#include "gui/core/guiControl.h"

class GuiFrameSetCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// What a point on the frame set touches.
   enum Hit : S32
   {
      VerticalDivider = 0,   ///< in front of a column
      HorizontalDivider = 1, ///< in front of a row
      DividerCrossing = 2,
      NoDivider = 3,
   };

   /// Per child, in child order.
   struct FrameSetting
   {
      S32 borderEnable;  ///< stored only
      S32 borderMovable; ///< alwaysOff locks the dividers beside the frame
      Point2I minExtent;
   };

   GuiFrameSetCtrl();
   static void initPersistFields();

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   /// Optional even spreading, minimum-size correction, then child placement.
   void layoutFrames(bool balance);
   /// The divider under a local point, with the indices of its column and row offsets.
   Hit findDividerAt(const Point2I& point, S32& column, S32& row) const;
   /// The child control at index and its setting; false when there is none.
   bool getFrameSetting(S32 index, GuiControl*& control, FrameSetting*& setting);
   bool findFrameCursors();

   Vector<S32>& columnOffsets() { return mColumnOffsets; }
   Vector<S32>& rowOffsets() { return mRowOffsets; }
   Hit getHit() const { return mCurHitRegion; }

   DECLARE_CONOBJECT(GuiFrameSetCtrl);

private:
   /// Calls visit(child index, column, row) for every control child that lies in a
   /// frame, in placement order.
   template <class Visit>
   void forEachFrame(Visit visit);
   /// Re-checks the grabbed divider against locked frames: it may become a plain column
   /// or row divider, or no longer move at all (false).
   bool dividerMayMove();
   void dropDivider();
   /// Drag range of the divider in front of offset index of offsets; minima come
   /// from the frames on either side (x of the minimum extents for columns, y for rows).
   void dragLimits(bool columns, S32 index, S32& low, S32& high);
   bool dividersLocked() const;

   Vector<S32> mColumnOffsets;
   Vector<S32> mRowOffsets;
   SimObjectPtr<GuiCursor> mMoveCursor;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   S32 mBorderWidth;
   ColorI mBorderColor;
   S32 mBorderEnable;
   S32 mBorderMovable;
   Vector<FrameSetting> mFrameSettings;
   bool mAutoBalance;
   S32 mFudgeFactor;
   Hit mCurHitRegion;
   Point2I mLocOnDivider;
   S32 mCurVerticalHit;
   S32 mCurHorizontalHit;
};
