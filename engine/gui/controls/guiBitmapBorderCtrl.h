#pragma once
// A resizable frame cut from the profile's bitmap array (four corners and four
// edges), drawn over the control's children.
#include "gui/core/guiControl.h"
#include "vgx/gTexManager.h"

class GuiBitmapBorderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// Cells the frame needs: the corners and the edges.
   static constexpr S32 FrameCells = 8;

   bool onWake() override;
   void onSleep() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   DECLARE_CONOBJECT(GuiBitmapBorderCtrl);

private:
   TextureHandle mTextureHandle;
};
