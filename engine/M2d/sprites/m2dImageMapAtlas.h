#pragma once
// Several image maps' textures laid side by side on one texture, so that quads of
// different image maps can share a draw. Each image keeps its texels one for one, framed
// by a texel of its own edge repeated, so a frame drawn from the atlas is filtered from
// the same texels as from the image map's own texture clamped to its edges. The image
// maps stay what they are for everyone else: the atlas copies their pixels and keeps
// only a weak reference to each.
//
// The texture is made for the current GL context when it is first needed and again
// whenever the context or the images on it changed; it is deleted with the atlas while
// that context lasts, and otherwise goes with its context.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "console/objects/simObject.h"

#include <memory>
#include <vector>

class GBitmap;

class m2dImageMapAtlas
{
 public:
   /// Larger than this the atlas does not grow: an image that would not fit beside the
   /// others stays off it.
   static constexpr U32 MaxSide = 1024;

   m2dImageMapAtlas();
   ~m2dImageMapAtlas();
   /// The atlas `holder` names while anyone holds it, else a new one it then names: the
   /// drawers of one atlas each hold it, and the last one to go takes it (and its
   /// texture) along.
   static std::shared_ptr<m2dImageMapAtlas> shared(std::weak_ptr<m2dImageMapAtlas>& holder);
   m2dImageMapAtlas(const m2dImageMapAtlas&) = delete;
   m2dImageMapAtlas& operator=(const m2dImageMapAtlas&) = delete;

   /// Puts the image map's texture on the atlas when it is not there yet; true when it
   /// is on it. An image map whose texture has no kept RGBA or RGB bitmap of the
   /// texture's own size (unlocked, scaled or padded on its way to GL), is filtered to
   /// the nearest texel, or does not fit, stays off. Laying the atlas out again moves
   /// the other images: ask for the regions (frameRegion) after every image map to
   /// draw is included.
   bool include(m2dImageMapDatablock& imageMap);
   /// The frame's region on the atlas of an image map that include accepted, as the
   /// image map's own getImageMapRegion gives it on its texture.
   m2dImageMapRegion frameRegion(const m2dImageMapDatablock& imageMap, S32 frame) const;
   /// The same for any region of the image map's texture.
   m2dImageMapRegion region(const m2dImageMapDatablock& imageMap, const m2dImageMapRegion& own) const;

   /// The atlas's texture, made or filled again now when it is missing or out of date
   /// (which binds it); 0 while nothing is on the atlas. Called before any quad of the
   /// atlas waits to be drawn.
   U32 readyTexture();
   /// The texture readyTexture made (0 before), bound with both axes clamped to the edge.
   U32 getTextureGLName() const { return mGLName; }
   void bindTexture() const;

   U32 getSide() const { return mSide; }

 private:
   struct Image
   {
      SimObjectPtr<m2dImageMapDatablock> imageMap;
      /// The texture its pixels were copied from and which filling of that texture's
      /// pixels they are: another of either means they are stale.
      const TextureObject* source = nullptr;
      U32 sourceContents = 0;
      U32 width = 0;
      U32 height = 0;
      /// Its first texel on the atlas (inside its frame of repeated edge texels).
      U32 x = 0;
      U32 y = 0;
   };
   /// The image map as it is to go on the atlas now, not placed yet.
   static Image imageOf(m2dImageMapDatablock* imageMap, const TextureHandle& texture);
   const Image* find(const m2dImageMapDatablock& imageMap) const;
   /// Places the images on the smallest square that takes them all; false (nothing
   /// changed) when none up to MaxSide does.
   bool layOut(std::vector<Image>& images, U32& side) const;
   /// Copies the images' pixels onto a new bitmap of the laid-out size.
   void fill();

   std::vector<Image> mImages;
   U32 mSide = 0;
   std::unique_ptr<GBitmap> mPixels;
   U32 mGLName = 0;
   /// The context the GL name was made in, and whether it holds the pixels of now.
   U32 mContext = 0;
   bool mUploaded = false;
};
