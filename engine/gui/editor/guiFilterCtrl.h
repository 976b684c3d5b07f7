#pragma once
// A curve editor: a few control points spread evenly over 0..1, each with a value the
// user drags up and down, drawn as a smooth spline through them. Scripts read and set
// the values and may run a command when the user lets go.
#include "core/tVector.h"
#include "gui/core/guiControl.h"

class GuiFilterCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiFilterCtrl();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// The curve's value at t (limited to 0..1); 0 with fewer than two points.
   F32 getFilterValue(F32 t) const;
   /// Evenly spaced values rising from 0 to 1 for the current point count.
   void identity();
   /// The points become these values (and their number the point count).
   void set(const Vector<F32>& values);
   const Vector<F32>& get() const { return mFilter; }

   DECLARE_CONOBJECT(GuiFilterCtrl);

private:
   /// The point count scripts set; a negative count means no points.
   S32 pointCount() const { return mControlPoints > 0 ? mControlPoints : 0; }
   /// Back to the identity when a script left the values and the count disagreeing;
   /// true when it had to.
   bool syncPointCount();
   /// The value of a point grabbed at local height y.
   F32 valueAtHeight(S32 y) const;

   S32 mControlPoints;
   S32 mCurKnot; ///< the point the last mouse-down grabbed; -1 none
   Vector<F32> mFilter;
};
