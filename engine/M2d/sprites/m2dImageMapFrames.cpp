// How an image map finds its frames: the whole image, a grid of cells, or areas
// separated by a key colour.
#include "M2d/sprites/m2dImageMapDatablock.h"

#include "M2d/scene/m2dMath.h"
#include "console/console.h"
#include "core/color.h"
#include "core/powerOfTwo.h"
#include "math/mPoint.h"
#include "vgx/gBitmap.h"

#include <algorithm>
#include <cmath>

void m2dImageMapDatablock::calculateImageMap()
{
   mFrames.clear();
   setValid(false);
   if (mMode != Full && mMode != Key && mMode != Cell)
   {
      Con::warnf("m2dImageMapDatablock::calculateImageMap() - Invalid ImageMap Mode!");
      return;
   }
   if (!lock())
      return;
   const GBitmap* bitmap = mTexture->getBitmap();
   if (!mTexture->isValid() || !bitmap)
   {
      Con::warnf("m2dImageMapDatablock::calculateImageMap() - Unable to reference bitmap!");
      unlock();
      return;
   }
   mTextureWidth = mTexture->getWidth();
   mTextureHeight = mTexture->getHeight();
   mBitmapWidth = mTexture->getBitmapWidth();
   mBitmapHeight = mTexture->getBitmapHeight();
   mTexelWidth = 1.0f / F32(mTextureWidth);
   mTexelHeight = 1.0f / F32(mTextureHeight);
   if (nextPowerOfTwo(mBitmapWidth) != mBitmapWidth || nextPowerOfTwo(mBitmapHeight) != mBitmapHeight)
      Con::warnf("m2dImageMapDatablock(%s) - Non POT bitmap loaded padding with approx %d bytes of video ram!",
                 mTextureName,
                 S32((mTextureWidth - mBitmapWidth) * (mTextureHeight - mBitmapHeight) * bitmap->getBytesPerPixel()));

   switch (mMode)
   {
   case Full:
      calculateFullImageMap();
      break;
   case Cell:
      calculateCellImageMap();
      break;
   default:
      calculateKeyImageMap(*bitmap);
      break;
   }

   calculateInkedRegions(*bitmap);
   const S32 found = S32(mFrames.size());
   if (found == 0)
   {
      Con::warnf("m2dImageMapDatablock::calculateImageMap() - No frames have been acquired! (%s)", getName());
      unlock();
      return;
   }
   if (mImageCount != -1 && mImageCount > found)
      Con::warnf("m2dImageMapDatablock::calculateImageMap() - Failed to find the correct number of imageMap "
                 "elements! (Expected:%d / Found:%d)",
                 mImageCount, found);
   else if (mImageCount != -1 && mImageCount < found)
      Con::warnf("m2dImageMapDatablock::calculateImageMap() - Found more imageMap elements than expected! (%s [%s]) "
                 "(Expected:%d / Found:%d)",
                 getName(), getIdString(), mImageCount, found);
   unlock();
   setValid(true);
}

namespace
{
/// Whether a texel of the bitmap can be other than fully transparent.
bool isInked(const GBitmap& bitmap, U32 x, U32 y)
{
   const U8* texel = bitmap.getAddress(S32(x), S32(y));
   switch (bitmap.getFormat())
   {
   case GBitmap::RGBA: return texel[3] != 0;
   case GBitmap::Alpha:
   case GBitmap::Intensity: return texel[0] != 0;
   case GBitmap::RGB5551: return (texel[0] & 1) != 0;
   default: return true;
   }
}

/// The texels a sample between texture coordinates `from` and `to` (in texels) can
/// read, linearly filtered and clamped to the `size` texels of the axis.
void sampledTexels(F32 from, F32 to, U32 size, U32& first, U32& last)
{
   const F32 lowest = std::floor(from - 0.5f);
   const F32 highest = std::floor(to - 0.5f) + 1.0f;
   first = lowest <= 0.0f ? 0 : std::min(U32(lowest), size - 1);
   last = highest <= 0.0f ? 0 : std::min(U32(highest), size - 1);
}
} // namespace

void m2dImageMapDatablock::calculateInkedRegions(const GBitmap& bitmap)
{
   mInkedRegions = mFrames;
   mInkedOvals.setSize(mFrames.size());
   const F32 cornerReach = std::sqrt(2.0f);
   for (U32 i = 0; i < mFrames.size(); ++i)
   {
      // Until the texels are known: the ellipse through the frame's corners.
      const m2dImageMapRegion& frame = mFrames[i];
      mInkedOvals[i] = {(frame.minX + frame.maxX) * 0.5f, (frame.minY + frame.maxY) * 0.5f,
                        (frame.maxX - frame.minX) * 0.5f * cornerReach, (frame.maxY - frame.minY) * 0.5f * cornerReach};
   }
   // Texels made from the bitmap one for one: not scaled down, no padding.
   const U32 width = mTextureWidth;
   const U32 height = mTextureHeight;
   if (width == 0 || height == 0 || bitmap.getWidth() != width || bitmap.getHeight() != height ||
       mTexture->getDownloadedWidth() != width || mTexture->getDownloadedHeight() != height)
      return;
   for (U32 i = 0; i < mInkedRegions.size(); ++i)
   {
      m2dImageMapRegion& inked = mInkedRegions[i];
      m2dImageMapOval& oval = mInkedOvals[i];
      U32 firstX, lastX, firstY, lastY;
      sampledTexels(inked.minX * F32(width), inked.maxX * F32(width), width, firstX, lastX);
      sampledTexels(inked.minY * F32(height), inked.maxY * F32(height), height, firstY, lastY);
      U32 minX = lastX + 1, maxX = 0, minY = lastY + 1, maxY = 0;
      for (U32 y = firstY; y <= lastY; ++y)
         for (U32 x = firstX; x <= lastX; ++x)
            if (isInked(bitmap, x, y))
            {
               minX = std::min(minX, x);
               maxX = std::max(maxX, x);
               minY = std::min(minY, y);
               maxY = std::max(maxY, y);
            }
      if (minX > maxX)
      {
         const F32 centreX = (inked.minX + inked.maxX) * 0.5f;
         const F32 centreY = (inked.minY + inked.maxY) * 0.5f;
         inked = {centreX, centreY, centreX, centreY};
         oval = {centreX, centreY, 0.0f, 0.0f};
         continue;
      }
      // A sample reads the texels within half a texel of it on each side.
      inked.minX = std::max(inked.minX, (F32(minX) - 0.5f) / F32(width));
      inked.maxX = std::min(inked.maxX, (F32(maxX) + 1.5f) / F32(width));
      inked.minY = std::max(inked.minY, (F32(minY) - 0.5f) / F32(height));
      inked.maxY = std::min(inked.maxY, (F32(maxY) + 1.5f) / F32(height));
      // The smaller of two circles, in texels, that hold the square of samples reading
      // each inked texel: about the middle of the inked texels, and about the frame's.
      const Point2F centres[2] = {Point2F(F32(minX + maxX + 1) * 0.5f, F32(minY + maxY + 1) * 0.5f),
                                  Point2F(oval.centreX * F32(width), oval.centreY * F32(height))};
      F32 reachesSquared[2] = {0.0f, 0.0f};
      for (U32 y = minY; y <= maxY; ++y)
         for (U32 x = minX; x <= maxX; ++x)
            if (isInked(bitmap, x, y))
               for (U32 c = 0; c < 2; ++c)
               {
                  const F32 across = std::fabs(F32(x) + 0.5f - centres[c].x) + 1.0f;
                  const F32 down = std::fabs(F32(y) + 0.5f - centres[c].y) + 1.0f;
                  reachesSquared[c] = std::max(reachesSquared[c], across * across + down * down);
               }
      const U32 best = reachesSquared[1] < reachesSquared[0] ? 1 : 0;
      const F32 reach = std::sqrt(reachesSquared[best]);
      oval = {centres[best].x / F32(width), centres[best].y / F32(height), reach / F32(width), reach / F32(height)};
   }
}

void m2dImageMapDatablock::addFrame(F32 minX, F32 minY, F32 maxX, F32 maxY)
{
   m2dImageMapRegion region{minX * mTexelWidth, minY * mTexelHeight, maxX * mTexelWidth, maxY * mTexelHeight};
   // An inset that would leave exactly nothing of an axis is skipped for that axis.
   const F32 insetX = mInset * mTexelWidth;
   const F32 insetY = mInset * mTexelHeight;
   if (m2dIsNotZero(region.maxX - region.minX - 2.0f * insetX))
   {
      region.minX += insetX;
      region.maxX -= insetX;
   }
   if (m2dIsNotZero(region.maxY - region.minY - 2.0f * insetY))
   {
      region.minY += insetY;
      region.maxY -= insetY;
   }
   mFrames.push_back(region);
}

void m2dImageMapDatablock::calculateFullImageMap()
{
   mImageCount = 1;
   addFrame(0.0f, 0.0f, F32(mBitmapWidth), F32(mBitmapHeight));
}

void m2dImageMapDatablock::calculateCellImageMap()
{
   mImageCount = -1;
   if (mCellWidth < 1 || mBitmapWidth < U32(mCellWidth))
   {
      Con::warnf("m2dImageMapDatablock::calculateCellImageMap() - Invalid Cell Width of %d (%s)", mCellWidth,
                 getIdString());
      return;
   }
   if (mCellHeight < 1 || mBitmapHeight < U32(mCellHeight))
   {
      Con::warnf("m2dImageMapDatablock::calculateCellImageMap() - Invalid Cell Height of %d (%s)", mCellHeight,
                 getIdString());
      return;
   }
   if (mCellCountX == -1)
      mCellCountX = S32(mBitmapWidth / U32(mCellWidth));
   if (mCellCountY == -1)
      mCellCountY = S32(mBitmapHeight / U32(mCellHeight));
   // In 64 bits: a large count times a large cell wraps in 32 and would pass.
   const S64 spanX = S64(mCellCountX) * mCellWidth;
   const S64 spanY = S64(mCellCountY) * mCellHeight;
   if (mCellCountX < 1 || spanX > S64(mBitmapWidth))
   {
      Con::warnf("m2dImageMapDatablock::calculateCellImageMap() - Invalid Cell CountX/Width of %dx%d=%lld [only %d "
                 "width] (%s)",
                 mCellCountX, mCellWidth, (long long)spanX, S32(mBitmapWidth), getIdString());
      return;
   }
   if (mCellCountY < 1 || spanY > S64(mBitmapHeight))
   {
      Con::warnf("m2dImageMapDatablock::calculateCellImageMap() - Invalid Cell CountY/Height of %dx%d=%lld [only %d "
                 "height] (%s)",
                 mCellCountY, mCellHeight, (long long)spanY, S32(mBitmapHeight), getIdString());
      return;
   }
   mImageCount = mCellCountX * mCellCountY;
   for (S32 row = 0; row < mCellCountY; ++row)
      for (S32 column = 0; column < mCellCountX; ++column)
         addFrame(F32(column * mCellWidth), F32(row * mCellHeight), F32((column + 1) * mCellWidth),
                  F32((row + 1) * mCellHeight));
}

void m2dImageMapDatablock::calculateKeyImageMap(const GBitmap& bitmap)
{
   // A pixel the bitmap cannot name a colour for reads as transparent black.
   auto colourAt = [&bitmap](U32 x, U32 y) {
      ColorI colour(0, 0, 0, 0);
      bitmap.getColor(x, y, colour);
      return colour;
   };
   const U32 width = mBitmapWidth;
   const U32 height = mBitmapHeight;
   const ColorI key = colourAt(0, 0);
   U32 row = 0;
   while (row < height)
   {
      // Key rows separate the bands.
      while (row < height && colourAt(0, row) == key)
         ++row;
      if (row == height)
         break;
      // Inside a band, key columns separate the frames; each frame reaches down to
      // the first key pixel below its left edge.
      U32 x = 0;
      while (x < width)
      {
         if (colourAt(x, row) == key)
         {
            ++x;
            continue;
         }
         const U32 left = x;
         while (x < width && colourAt(x, row) != key)
            ++x;
         U32 bottom = row;
         while (bottom < height && colourAt(left, bottom) != key)
            ++bottom;
         addFrame(F32(left + 1), F32(row + 1), F32(x) - 1.0f, F32(bottom) - 1.0f);
      }
      while (row < height && colourAt(0, row) != key)
         ++row;
   }
}
