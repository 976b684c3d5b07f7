#pragma once
// A container that places its children in a grid of fixed column widths and one row
// height, in child order, row by row. It lays them out when it resizes (and after the
// inspector edits it), not when a child is added.
#include "gui/core/guiControl.h"

class GuiControlArrayControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiControlArrayControl();
   static void initPersistFields();

   void inspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;

   DECLARE_CONOBJECT(GuiControlArrayControl);

private:
   S32 mCols;
   Vector<S32> mColumnSizes; ///< -1 takes the rest of the width
   S32 mRowSize;
   S32 mRowSpacing;
   S32 mColSpacing;
};
