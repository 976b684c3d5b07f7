/*
 * Packs the pixels of several image maps into one square RGBA bitmap and serves it as a single
 * clamped, linearly filtered GL texture. include decides whether an image map can take part and,
 * when something new or changed arrives, lays out the whole set again and has fill copy the
 * pixels. Regions are derived from the current placement and side, so they hold only until the
 * next layout. The upload is put off: fill only marks the pixels as not uploaded, and readyTexture
 * sends them to GL, so it must run after the last include and before bindTexture.
 */
#include "M2d/sprites/m2dImageMapAtlas.h"

#include "core/powerOfTwo.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glStateCache.h"
#include "vgx/gBitmap.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace
{
/// The repeated edge round each image: a sample half a texel beyond the image's edge
/// reads it, as a clamped texture reads its edge texel.
constexpr U32 Border = 1;

/// The kept bitmap of the image map's texture when its texels are that bitmap's one for
/// one and linearly filtered; null otherwise. An RGB texture samples as fully opaque,
/// which its texels copied with an alpha of 255 do too.
const GBitmap* copyableBitmap(const TextureHandle& texture)
{
   const GBitmap* bitmap = texture.getBitmap();
   // The bitmap is tested first, so the texture object is dereferenced only for a handle that has
   // a bitmap.
   if (!bitmap || (bitmap->getFormat() != GBitmap::RGBA && bitmap->getFormat() != GBitmap::RGB) ||
       texture.getObject()->filterNearest)
      return nullptr;
   const U32 width = bitmap->getWidth();
   const U32 height = bitmap->getHeight();
   // Both the texture's size and the size downloaded to GL must equal the bitmap's, or coordinates
   // on the texture would not land on the same texels of the copy.
   if (width == 0 || height == 0 || texture.getWidth() != width || texture.getHeight() != height ||
       texture.getDownloadedWidth() != width || texture.getDownloadedHeight() != height)
      return nullptr;
   return bitmap;
}
} // namespace

m2dImageMapAtlas::m2dImageMapAtlas() = default;

m2dImageMapAtlas::~m2dImageMapAtlas()
{
   // A name made in an earlier context is not deleted, since the same number may belong to another
   // texture in the current one.
   if (mGLName && mContext == GLStateCache::contextCount())
   {
      const GLuint name = mGLName;
      glDeleteTextures(1, &name);
   }
}

std::shared_ptr<m2dImageMapAtlas> m2dImageMapAtlas::shared(std::weak_ptr<m2dImageMapAtlas>& holder)
{
   // lock gives null both for a holder never set and for one whose atlas is gone, so either case
   // makes a new atlas.
   std::shared_ptr<m2dImageMapAtlas> atlas = holder.lock();
   if (!atlas)
   {
      atlas = std::make_shared<m2dImageMapAtlas>();
      holder = atlas;
   }
   return atlas;
}

// x and y stay 0 here; layOut fills them in. The contents count is taken along with the pointer so
// that include can notice a texture refilled in place.
m2dImageMapAtlas::Image m2dImageMapAtlas::imageOf(m2dImageMapDatablock* imageMap, const TextureHandle& texture)
{
   Image image;
   image.imageMap = imageMap;
   image.source = texture.getObject();
   image.sourceContents = texture.getObject() ? texture.getObject()->contents : 0;
   image.width = texture.getWidth();
   image.height = texture.getHeight();
   return image;
}

const m2dImageMapAtlas::Image* m2dImageMapAtlas::find(const m2dImageMapDatablock& imageMap) const
{
   for (const Image& image : mImages)
      if (image.imageMap.getObject() == &imageMap)
         return &image;
   return nullptr;
}

bool m2dImageMapAtlas::include(m2dImageMapDatablock& imageMap)
{
   const TextureHandle texture = imageMap.getImageMapTexture();
   const Image* known = find(imageMap);
   // The recorded source is a bare pointer that may outlive its texture. It is compared with the
   // live object before its contents are read, so the order of these tests matters.
   if (known && known->source && known->source == texture.getObject() &&
       known->sourceContents == known->source->contents)
      return true;
   if (!copyableBitmap(texture))
      return false;
   // The images still to be had, this one with its current pixels among them.
   std::vector<Image> images;
   for (const Image& image : mImages)
   {
      // The weak reference is null once the datablock is gone, and such images drop out here. The
      // image map being included is skipped too, as it is added afresh below and would otherwise
      // take two places.
      m2dImageMapDatablock* other = image.imageMap.getObject();
      if (!other || other == &imageMap)
         continue;
      const TextureHandle otherTexture = other->getImageMapTexture();
      if (copyableBitmap(otherTexture))
         images.push_back(imageOf(image.imageMap, otherTexture));
   }
   images.push_back(imageOf(&imageMap, texture));
   U32 side = 0;
   // The layout works on the local list, so a failure leaves the images, side and pixels of the
   // atlas as they were.
   if (!layOut(images, side))
      return false;
   // fill reads both the list and the side, so they are set before it runs.
   mImages = std::move(images);
   mSide = side;
   fill();
   return true;
}

bool m2dImageMapAtlas::layOut(std::vector<Image>& images, U32& side) const
{
   // Shelves of images, the tallest first, left to right.
   std::vector<U32> order(images.size());
   std::iota(order.begin(), order.end(), 0u);
   // With the tallest first, the first image of a shelf sets its height and the later ones fit
   // under it. The sort runs on indices, which leaves the list itself in its order.
   std::stable_sort(order.begin(), order.end(),
                    [&](U32 a, U32 b) { return images[a].height > images[b].height; });
   U32 widest = 0;
   for (const Image& image : images)
      widest = std::max({widest, image.width + 2 * Border, image.height + 2 * Border});
   // The search starts at the smallest power of two that holds the largest single image with its
   // border. Three 64x64 images take 66 texels each: at 128 only one fits per shelf and the second
   // shelf would end at 132, so 256 is tried, where all three share one shelf of 198.
   for (U32 trial = nextPowerOfTwo(widest); trial <= MaxSide; trial *= 2)
   {
      U32 x = 0, shelfY = 0, shelfHeight = 0;
      bool fits = true;
      for (U32 index : order)
      {
         Image& image = images[index];
         const U32 width = image.width + 2 * Border;
         const U32 height = image.height + 2 * Border;
         // The image opens a new shelf below the current one when it would pass the right edge.
         if (x + width > trial)
         {
            shelfY += shelfHeight;
            x = shelfHeight = 0;
         }
         if (shelfY + height > trial)
         {
            fits = false;
            break;
         }
         // The stored position is that of the image proper, one texel inside its frame; a failed
         // trial's positions are overwritten by the next trial.
         image.x = x + Border;
         image.y = shelfY + Border;
         x += width;
         shelfHeight = std::max(shelfHeight, height);
      }
      if (fits)
      {
         side = trial;
         return true;
      }
   }
   return false;
}

void m2dImageMapAtlas::fill()
{
   mPixels = std::make_unique<GBitmap>(mSide, mSide, false, GBitmap::RGBA);
   std::memset(mPixels->getBits(), 0, size_t(mSide) * mSide * mPixels->getBytesPerPixel());
   for (const Image& image : mImages)
   {
      const TextureHandle texture = image.imageMap->getImageMapTexture();
      // The dereference relies on include having just passed each listed image map through
      // copyableBitmap. The handle above is held in a local because the bitmap is borrowed from
      // it.
      const GBitmap& source = *copyableBitmap(texture);
      const U32 sourceBytes = source.getBytesPerPixel();
      // Each texel of the image and its border from the image's nearest texel.
      for (S32 y = -S32(Border); y < S32(image.height + Border); ++y)
         for (S32 x = -S32(Border); x < S32(image.width + Border); ++x)
         {
            // For an image 64 wide, x runs from -1 to 64, and those two ends read columns 0 and
            // 63.
            const S32 fromX = std::clamp(x, 0, S32(image.width) - 1);
            const S32 fromY = std::clamp(y, 0, S32(image.height) - 1);
            U8* texel = mPixels->getAddress(S32(image.x) + x, S32(image.y) + y);
            // Alpha is set before the copy: an RGB source writes three bytes and leaves the 255,
            // an RGBA source overwrites it with its own.
            texel[3] = 255;
            std::memcpy(texel, source.getAddress(fromX, fromY), sourceBytes);
         }
   }
   mUploaded = false;
}

m2dImageMapRegion m2dImageMapAtlas::frameRegion(const m2dImageMapDatablock& imageMap, S32 frame) const
{
   return region(imageMap, imageMap.getImageMapRegion(frame));
}

m2dImageMapRegion m2dImageMapAtlas::region(const m2dImageMapDatablock& imageMap, const m2dImageMapRegion& own) const
{
   const Image* image = find(imageMap);
   if (!image)
      return own;
   // Power-of-two textures on a power-of-two atlas: the scale is exact.
   const F32 scaleX = F32(image->width) / F32(mSide);
   const F32 scaleY = F32(image->height) / F32(mSide);
   const F32 offsetX = F32(image->x) / F32(mSide);
   const F32 offsetY = F32(image->y) / F32(mSide);
   return {own.minX * scaleX + offsetX, own.minY * scaleY + offsetY, own.maxX * scaleX + offsetX,
           own.maxY * scaleY + offsetY};
}

U32 m2dImageMapAtlas::readyTexture()
{
   if (!mPixels)
      return 0;
   const U32 context = GLStateCache::contextCount();
   if (mGLName && mContext == context && mUploaded)
      return mGLName;
   // An existing name is kept when only the pixels changed; the upload below replaces its image,
   // whatever the new side is.
   if (!mGLName || mContext != context)
   {
      GLuint name = 0;
      glGenTextures(1, &name);
      mGLName = name;
      mContext = context;
   }
   glBindTexture(GL_TEXTURE_2D, mGLName);
   U32 format, pixelType, internalFormat;
   TextureManager::chooseGLFormats(mPixels.get(), &format, &pixelType, &internalFormat);
   glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), GLsizei(mSide), GLsizei(mSide), 0, format, pixelType,
                mPixels->getBits());
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
   // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which
   // the texture would be incomplete.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
   mUploaded = true;
   bindTexture();
   return mGLName;
}

void m2dImageMapAtlas::bindTexture() const
{
   glBindTexture(GL_TEXTURE_2D, mGLName);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(textureWrapMode(true)));
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(textureWrapMode(true)));
}
