#pragma once
// A container that stacks its children vertically at its own width, each at its own
// height with a gap after it, and makes its own height their sum. Children are placed
// again whenever one is added or resized and whenever the stack resizes or wakes.
#include "gui/core/guiControl.h"

class GuiStackControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiStackControl();
   static void initPersistFields();

   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   bool onWake() override;

   /// Places the children and sizes the stack (nothing while placing already).
   void stackChildren();

   DECLARE_CONOBJECT(GuiStackControl);

private:
   /// From the top; the stack becomes as high as its children and gaps.
   void stackFromTop();
   /// Upward from the stack's bottom edge in child order; the stack keeps its size.
   void stackUpFromBottom();

   bool mStacking;
   bool mStackFromBottom;
   F32 mPadding;
};
