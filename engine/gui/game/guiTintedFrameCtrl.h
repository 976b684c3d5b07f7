#pragma once
// The base of the pool's framed dialogs: a frame cut from the profile's bitmap array,
// drawn with the children over it under one blend colour that tints and fades them
// all. Not a script class itself; the dialog and the quest frame are.
#include "core/color.h"
#include "gui/core/guiControl.h"
#include "vgx/gTexManager.h"

class GuiTintedFrameCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// Fails when the profile's bitmap has fewer cells than the frame needs.
   bool onWake() override;
   void onSleep() override;
   /// Nothing at all, children included, without the texture and the cells.
   void onRender(Point2I offset, const RectI& updateRect) override;

   void setBlendColour(const ColorI& colour) { mBlendColour = colour; }
   const ColorI& getBlendColour() const { return mBlendColour; }

protected:
   explicit GuiTintedFrameCtrl(S32 frameCells);

   /// Draws the frame from mTexture and mCells over bounds.
   virtual void renderFrame(const RectI& bounds) = 0;

   const S32 mFrameCells;
   TextureHandle mTexture;
   Vector<RectI> mCells;
   ColorI mBlendColour;
};
