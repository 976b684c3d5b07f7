#pragma once
// The text button: a caption over a nine-piece frame cut from the profile's bitmap
// array (five sets of nine cells: normal, hovered, pressed, inactive, focused), or a
// bevelled box when the array has fewer cells.
#include "gui/controls/guiButtonBaseCtrl.h"

class GuiButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   /// Cells of one frame set and of all five.
   static constexpr S32 CellsPerSet = 9;
   static constexpr S32 FrameCells = 5 * CellsPerSet;

   GuiButtonCtrl();
   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   DECLARE_CONOBJECT(GuiButtonCtrl);
};
