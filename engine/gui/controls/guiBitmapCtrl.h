#pragma once
// Shows one image file stretched over the control (optionally mirrored) or tiled from
// a scrollable start point, tinted by a blend colour.
#include "gui/core/guiControl.h"
#include "vgx/gTexManager.h"

class GuiBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiBitmapCtrl();
   static void initPersistFields();

   void inspectPostApply() override;
   bool onWake() override;
   void onSleep() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   /// Loads the image (kept until the next sleep); an empty name drops it.
   void setBitmap(const char* name);
   const TextureHandle& getTexture() const { return mTextureHandle; }
   /// The tiling start: the point plus half the image, each coordinate wrapped into
   /// 0..255.
   void setValue(S32 x, S32 y);
   const Point2I& getStartPoint() const { return mStartPoint; }
   void setBlendColor(const ColorI& color) { mBlendColor = color; }
   const ColorI& getBlendColor() const { return mBlendColor; }

   DECLARE_CONOBJECT(GuiBitmapCtrl);

protected:
   const char* mBitmapName;
   TextureHandle mTextureHandle;
   Point2I mStartPoint;
   bool mWrap;
   bool mFlipX;
   bool mFlipY;
   ColorI mBlendColor;
};
