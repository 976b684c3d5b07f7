#pragma once
// Buttons drawn as one of four images sharing a base name: "_n" normal, "_h"
// highlighted, "_d" depressed and "_i" inactive, missing ones standing in for each
// other. Without a usable image they draw as the text button. The text variant draws
// its caption over the image.
#include "gui/controls/guiButtonCtrl.h"
#include "vgx/gTexManager.h"

class GuiBitmapButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   GuiBitmapButtonCtrl();
   static void initPersistFields();

   void inspectPostApply() override;
   bool onWake() override;
   void onSleep() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   /// Stores the base name; the images change only while awake.
   void setBitmap(const char* name);

   DECLARE_CONOBJECT(GuiBitmapButtonCtrl);

protected:
   /// The image for the current state; empty when there is none.
   const TextureHandle& stateTexture() const;

   const char* mBitmapName;
   TextureHandle mTextureNormal;
   TextureHandle mTextureHilight;
   TextureHandle mTextureDepressed;
   TextureHandle mTextureInactive;
};

class GuiBitmapButtonTextCtrl : public GuiBitmapButtonCtrl
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   void onRender(Point2I offset, const RectI& updateRect) override;

   DECLARE_CONOBJECT(GuiBitmapButtonTextCtrl);
};
