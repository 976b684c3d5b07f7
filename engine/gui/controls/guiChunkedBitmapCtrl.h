#pragma once
// Shows an image larger than one texture (backgrounds, splash screens), stretched
// over the control or tiled at its own size, named by a file or by the bound variable.
#include "gui/core/guiControl.h"
#include "vgx/gChunkedTexManager.h"

class GuiChunkedBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiChunkedBitmapCtrl();
   static void initPersistFields();

   bool onWake() override;
   void onSleep() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   /// Stores the name; an awake control sleeps and wakes again to load it.
   void setBitmap(const char* name);
   /// Draws the whole image stretched into the region, chunk by chunk.
   void renderRegion(const Point2I& position, const Point2I& size);

   DECLARE_CONOBJECT(GuiChunkedBitmapCtrl);

private:
   const char* mBitmapName;
   ChunkedTextureHandle mTexHandle;
   bool mUseVariable;
   bool mTile;
};
