#pragma once
// The style records and cursors that controls share, and the event record that every
// mouse and key handler of a control receives.
#include "console/objects/simBase.h"
#include "core/color.h"
#include "core/resManager.h"
#include "core/tVector.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "vgx/gTexManager.h"

#include <initializer_list>

class AudioProfile;
class GBitmap;
class GFont;

/// What a control's mouse and key handlers are given.
struct GuiEvent
{
   U16 ascii = 0;
   U8 modifier = 0; ///< the input records' modifier bits
   U8 keyCode = 0;
   Point2I mousePoint = {0, 0}; ///< canvas coordinates
   U8 mouseClickCount = 0;
};

/// A named mouse cursor image with its hot spot.
class GuiCursor : public SimObject
{
   typedef SimObject Parent;

public:
   GuiCursor();
   bool onAdd() override;
   static void initPersistFields();

   const char* getBitmapName() const { return mBitmapName; }
   Point2I getHotSpot() const { return mHotSpot; }
   Point2I getExtent() const { return mExtent; }
   /// Draws the image with its upper-left corner at the point (callers subtract the
   /// hot spot); the texture is loaded on first use.
   void render(const Point2I& position);

   DECLARE_CONOBJECT(GuiCursor);

private:
   const char* mBitmapName;
   Point2I mHotSpot;
   Point2I mExtent;
   TextureHandle mTextureHandle;
};

/// A cursor looked up by its object name, and the member that keeps it.
struct GuiNamedCursor
{
   const char* name;
   SimObjectPtr<GuiCursor>* slot;
};

/// Once any slot is empty, looks every name up again and fills the slots whose cursor
/// exists (the script may define them late); true when all were there.
bool findGuiCursors(std::initializer_list<GuiNamedCursor> wanted);

/// The shared style of controls: colours, border, font, bitmap and flags. The font
/// and bitmap are held only while the profile is referenced.
class GuiControlProfile : public SimObject
{
   typedef SimObject Parent;

public:
   enum Justification : S32
   {
      LeftJustify = 0,
      RightJustify = 1,
      CenterJustify = 2,
   };
   static constexpr U32 FontColorCount = 10;

   GuiControlProfile();
   ~GuiControlProfile() override;
   bool onAdd() override;
   /// A profile that controls or profile fields still hold is freed when the last lets go.
   void destroySelf() override;
   static void initPersistFields();

   /// Adds a reference; the first loads the font and the bitmap.
   void incRefCount();
   /// Drops a reference; the last releases the font and the bitmap.
   void decRefCount();
   S32 getRefCount() const { return mRefCount; }

   /// Controls that point at the profile hold it: a profile deleted while held is
   /// unregistered at once and freed by the last letGo.
   void hold();
   void letGo();

   /// The number of sub-images of the bitmap, cut along the separator colour of its
   /// upper-left pixel; built once and kept. 0 on failure.
   S32 constructBitmapArrayRects();
   /// True when the bitmap array has at least `cells` sub-images; an error otherwise,
   /// naming the control class that needs them.
   bool hasBitmapCells(S32 cells, const char* userClass);
   const Vector<RectI>& getBitmapArrayRects() const { return mBitmapArrayRects; }
   /// The bitmap texture, empty while unreferenced or when it failed to load.
   const TextureHandle& getTexture() const { return mTextureHandle; }

   /// The loaded font, null while unreferenced or when it failed.
   GFont* getFont() const;
   /// Text measured with the profile's font; 0 without one.
   U32 getStringWidth(const char* text) const;
   /// The font's height; 0 without one.
   U32 getFontHeight() const;

   // Style, read directly by controls.
   bool mTabable;
   bool mCanKeyFocus;
   bool mModal;
   bool mOpaque;
   ColorI mFillColor;
   ColorI mFillColorHL;
   ColorI mFillColorNA;
   S32 mBorder;
   S32 mBorderThickness;
   ColorI mBorderColor;
   ColorI mBorderColorHL;
   ColorI mBorderColorNA;
   ColorI mBevelColorHL;
   ColorI mBevelColorLL;
   const char* mFontType;
   S32 mFontSize;
   ColorI mFontColors[FontColorCount];
   S32 mAlignment;
   bool mAutoSizeWidth;
   bool mAutoSizeHeight;
   bool mReturnTab;
   bool mNumbersOnly;
   bool mMouseOverSelected;
   ColorI mCursorColor;
   Point2I mTextOffset;
   const char* mBitmapName;
   SimObjectPtr<AudioProfile> mSoundButtonDown;
   SimObjectPtr<AudioProfile> mSoundButtonOver;

   DECLARE_CONOBJECT(GuiControlProfile);

private:
   /// Copies every style field from another profile.
   void copyStyle(const GuiControlProfile& from);

   S32 mRefCount;
   S32 mHolders;
   bool mOrphaned; ///< deleted while held; freed by the last letGo
   Resource<GFont> mFont;
   TextureHandle mTextureHandle; ///< keeps its bitmap in memory, held while referenced
   Vector<RectI> mBitmapArrayRects;
};

/// Moves a hold (GuiControlProfile::hold) from the profile `held` names to `profile`;
/// either may be null.
void moveProfileHold(GuiControlProfile*& held, GuiControlProfile* profile);

/// Frames and bevelled boxes drawn in a profile's colours.
void renderBorder(const RectI& bounds, const GuiControlProfile* profile);
void renderRaisedBox(const RectI& bounds, const GuiControlProfile* profile);
void renderSlightlyRaisedBox(const RectI& bounds, const GuiControlProfile* profile);
void renderLoweredBox(const RectI& bounds, const GuiControlProfile* profile);
void renderSlightlyLoweredBox(const RectI& bounds, const GuiControlProfile* profile);

/// The console type of profile fields ("GuiProfile"): a pointer-sized reference that
/// counts as a reference of the profile.
namespace GuiProfileType
{
void registerType();
}
