#pragma once
// A button drawn only as outlines: one inset outline while hovered, a double outline
// while pressed or on. No caption and no fill.
#include "gui/controls/guiButtonBaseCtrl.h"

class GuiBorderButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   void onRender(Point2I offset, const RectI& updateRect) override;

   DECLARE_CONOBJECT(GuiBorderButtonCtrl);
};
