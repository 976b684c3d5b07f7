#pragma once
// Picks a real value in a range by dragging a thumb along a track with tick marks;
// horizontal or vertical by its shape, snapping to the ticks while Shift is held.
// Every change runs altCommand, the release runs command.
#include "gui/core/guiControl.h"

class GuiSliderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiSliderCtrl();
   static void initPersistFields();

   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void setScriptValue(const char* value) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;

   /// Clamps and stores the value, moves the thumb, writes the bound variable and,
   /// unless quiet, runs altCommand.
   void setValue(F32 value, bool quiet);
   F32 getValue() const { return mValue; }
   const RectI& getThumb() const { return mThumb; }
   bool isShowingValue() const { return mShowValue; }

   DECLARE_CONOBJECT(GuiSliderCtrl);

private:
   bool takesMouse() const { return mActive && mAwake && mVisible; }
   F32 valueUnder(const GuiEvent& event) const;
   void renderValueText(Point2I offset, const RectI& thumbBox);

   Point2F mRange;
   S32 mTicks;
   F32 mValue;
   RectI mThumb;
   bool mShowValue;
};
