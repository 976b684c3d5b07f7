#pragma once
// m2dImageMapDatablock: one texture file cut into frames, rectangles in texture
// coordinates that sprites, scrollers, particles and tile maps draw. The frames are
// found once, when the datablock registers: the whole image (FULL), a regular grid of
// cells (CELL) or areas separated by a key colour (KEY). Users lock the texture while
// they show it and bind it with the wrap mode they need.
#include "M2d/scene/m2dBaseDatablock.h"
#include "core/tVector.h"
#include "vgx/gTexManager.h"

#include <memory>

class GBitmap;

/// A frame: min x, min y, max x, max y, 0 to 1 across the texture.
struct m2dImageMapRegion
{
   F32 minX = 0.0f;
   F32 minY = 0.0f;
   F32 maxX = 0.0f;
   F32 maxY = 0.0f;
};

/// An ellipse in texture coordinates: its centre and its half-axes along x and y.
struct m2dImageMapOval
{
   F32 centreX = 0.0f;
   F32 centreY = 0.0f;
   F32 radiusX = 0.0f;
   F32 radiusY = 0.0f;
};

class m2dImageMapDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   enum ImageMapMode : S32
   {
      Full = 0,
      Key = 1,
      Cell = 2,
      Unset = 3,
   };

   m2dImageMapDatablock() : m2dBaseDatablock(false) {}
   ~m2dImageMapDatablock() override;

   /// Registers only an image map whose frames were found.
   bool onAdd() override;
   static void initPersistFields();

   /// The first lock loads the texture (a missing file still locks, with no texture);
   /// false without a texture manager.
   bool lock();
   /// The last unlock lets the texture go.
   void unlock();
   U32 getLockCount() const { return mLockCount; }
   /// A new reference to the texture; empty while unlocked.
   TextureHandle getImageMapTexture() const;
   /// The held texture's GL name; 0 without one.
   U32 getTextureGLName() const;
   /// Binds the held texture with each axis clamped or repeating; nothing without one.
   void bindTexture(bool clampX, bool clampY) const;

   /// Finds the frames by the mode; the datablock is valid when it found some.
   void calculateImageMap();
   /// The frame's region; an out-of-range frame warns and gives frame 0.
   const m2dImageMapRegion& getImageMapRegion(S32 frame) const;
   /// The part of the frame's region whose samples can be other than fully transparent
   /// when the texture is drawn clamped to its edges: outside it, a quad drawn with the
   /// frame leaves the pixels under it as they are. The whole region where the texels'
   /// alpha is not known; a point at its centre for a frame transparent throughout. An
   /// out-of-range frame gives frame 0's.
   const m2dImageMapRegion& getInkedRegion(S32 frame) const;
   /// An ellipse (a circle in texels) round the same samples, often much tighter than
   /// the region for round pictures: round the region where the texels' alpha is not
   /// known, of radius 0 at the frame's centre for a frame transparent throughout. An
   /// out-of-range frame gives frame 0's.
   const m2dImageMapOval& getInkedOval(S32 frame) const;
   U32 getImageMapFrameCount() const { return mFrames.size(); }
   ImageMapMode getImageMapMode() const { return mMode; }
   /// The mode as script names it ("FULL", "KEY", "CELL"); empty while unset.
   const char* getImageMapModeName() const;
   U32 getBitmapWidth() const { return mBitmapWidth; }
   U32 getBitmapHeight() const { return mBitmapHeight; }
   U32 getTextureWidth() const { return mTextureWidth; }
   U32 getTextureHeight() const { return mTextureHeight; }
   S32 getImageCount() const { return mImageCount; }
   S32 getCellCountX() const { return mCellCountX; }
   S32 getCellCountY() const { return mCellCountY; }

   DECLARE_CONOBJECT(m2dImageMapDatablock);

private:
   void calculateFullImageMap();
   void calculateCellImageMap();
   void calculateKeyImageMap(const GBitmap& bitmap);
   /// Each frame's inked region and oval, from the bitmap the texture was made of.
   void calculateInkedRegions(const GBitmap& bitmap);
   /// Adds the frame of a rectangle in pixels (texel sizes apart), shrunk by the inset.
   void addFrame(F32 minX, F32 minY, F32 maxX, F32 maxY);

   // Script-visible fields.
   ImageMapMode mMode = Unset;
   const char* mTextureName = "";
   S32 mImageCount = -1;
   S32 mCellWidth = 1;
   S32 mCellHeight = 1;
   S32 mCellCountX = -1;
   S32 mCellCountY = -1;
   F32 mInset = 0.0f;

   Vector<m2dImageMapRegion> mFrames;
   Vector<m2dImageMapRegion> mInkedRegions;
   Vector<m2dImageMapOval> mInkedOvals;
   std::unique_ptr<TextureHandle> mTexture;
   U32 mTextureWidth = 0;
   U32 mTextureHeight = 0;
   U32 mBitmapWidth = 0;
   U32 mBitmapHeight = 0;
   F32 mTexelWidth = 0.0f;
   F32 mTexelHeight = 0.0f;
   U32 mLockCount = 0;
};
