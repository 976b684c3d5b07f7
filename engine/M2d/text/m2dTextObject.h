#pragma once
// m2dTextObject: one line of text in a scene, anchored at the object's position and
// drawn at screen-pixel size whatever the camera's zoom, with an optional drop shadow,
// banner and border. The object's size follows the laid-out text so that picking,
// mounting and the banner cover exactly what is shown; a text wider than the maximum
// is shortened with "...". Font sizes grow on the larger screen resolutions.
#include "M2d/scene/m2dSceneObject.h"
#include "core/resManager.h"
#include "platformSDL/displayDevice.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

class m2dSceneWindow;
struct m2dCameraView;
class VgxQuadBatch;

class m2dTextObject : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   enum Alignment : S32
   {
      AlignLeft = 0,
      AlignRight = 1,
      AlignCenter = 2,
   };

   m2dTextObject();
   ~m2dTextObject() override;
   static void initPersistFields();
   /// Any script field change lays the text out again before the next draw.
   void onStaticModified(const char* fieldName) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   const void* getRenderRunKey() override;
   bool getRenderFootprint(VgxDrawBox& box) override;
   void renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count, const RectF& view) override;

   void setText(const char* text);
   const char* getText() const { return mText; }
   const char* getDisplayText() const { return mDisplayText; }
   /// Keeps the current font when the face cannot be made.
   void setFont(const char* faceName);
   /// Applies the resolution rule; without a font for the result nothing is drawn.
   void setFontSize(S32 size);
   S32 getFontSizeInUse() const { return mFontSizeInUse; }
   bool hasFont() const { return bool(mFont); }
   void setFontColor(const ColorF& colour) { mFontColour = colour; }
   void setShadowColor(const ColorF& colour) { mShadowColour = colour; }
   void setBannerColor(const ColorF& colour) { mBannerColour = colour; }
   void setBorderColor(const ColorF& colour) { mBorderColour = colour; }
   const ColorF& getFontColor() const { return mFontColour; }
   void setShadowOffset(const Point2I& offset) { mShadowOffset = offset; }
   const Point2I& getShadowOffset() const { return mShadowOffset; }
   Alignment getAlignment() const { return mAlignment; }

   /// Measures the text and sizes the object; stays dirty (and changes nothing else)
   /// until the object is in a scene with a rendering window and has a text and a font.
   void layout();
   bool isLayoutDirty() const { return mLayoutDirty; }
   S32 getTextWidth() const { return mTextWidth; }
   S32 getTextHeight() const { return mTextHeight; }
   /// World units of the full text and of the font's height; 0 without a window, text
   /// or font.
   F32 getTextSizeX() const;
   F32 getTextSizeY() const;
   /// Lays out, then the object's width in window pixels; 0 without a window.
   F32 getCanvasSizeX();

   /// Where the display text starts, in pixels, for an anchor and the aligned width.
   static Point2I textOrigin(Alignment alignment, const Point2F& anchor, S32 textWidth, S32 textHeight);

   DECLARE_CONOBJECT(m2dTextObject);

private:
   /// The window rendering the object's scene, or null.
   m2dSceneWindow* getRenderWindow() const;
   /// Lays out and fits the font as the window asks; the window, or null when nothing
   /// is to be drawn.
   m2dSceneWindow* readyToDraw();
   /// Where the display text starts, in text pixels, under the camera.
   Point2I drawOrigin(const m2dCameraView& camera) const;
   /// Shortens the text to fit the maximum width at the window's x scale.
   void shortenToFit(F32 scaleX);
   void drawText(VgxQuadBatch& glyphs, const ColorF& colour, const Point2I& at);
   /// Where the display text's glyphs land drawn at (0, 0), and their sheet: measured
   /// again only when the display text or the font has changed.
   const VgxTextCover& textCover();

   const char* mText = nullptr;
   const char* mDisplayText = nullptr;
   S32 mTextWidth = 0;
   S32 mTextHeight = 0;
   bool mLayoutDirty = false;
   Resource<GFont> mFont;
   const char* mFontName;
   S32 mFontSizeInUse = 14;
   S32 mRequestedFontSize = 14;
   Resolution mResolution;
   F32 mMaxWidth = 10.0f;
   bool mHasMaxWidth = false;
   ColorF mFontColour = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   ColorF mShadowColour = ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   ColorF mBannerColour = ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   ColorF mBorderColour = ColorF(0.0f, 0.0f, 0.0f, 0.0f);
   Point2I mShadowOffset = Point2I(0, 0);
   Alignment mAlignment = AlignCenter;
   VgxTextCover mTextCover;
   /// The display text mTextCover measures (texts are interned: the same text is the
   /// same pointer); null when it measures nothing or the font changed since.
   const char* mTextCoverOf = nullptr;
};

/// The pixel size loaded for a requested size: raised by a fifth at 1024 x 768 and by
/// two fifths at 1280 x 1024, rounded up to an even number.
S32 m2dFittedFontSize(S32 requested, const Resolution& resolution);
