// The image map atlas: images laid out on one texture with their edges repeated round
// them, frames that sample the very texels of their own textures, the image maps it
// leaves off, a layout made again without the image maps deleted since, and pixels
// copied again when a texture is filled anew.
#include "M2d/sprites/m2dImageMapAtlas.h"
#include "console/objects/simBase.h"
#include "platformSDL/glConstants.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace morvel::test;

namespace
{
class M2dImageMapAtlasTest : public TextureTest
{
protected:
   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }

   /// An image map of a patterned image of that size and format, locked (as its users
   /// hold it while they draw it); `fields` add to FULL mode.
   m2dImageMapDatablock* declare(const std::string& name, U32 width, U32 height,
                                 GBitmap::BitmapFormat format = GBitmap::RGBA,
                                 const std::string& fields = "mode = FULL;")
   {
      writeImage(name + ".png", imagefiles::patternBitmap(width, height, format), &GBitmap::writePNG);
      Con::evaluate(("datablock m2dImageMapDatablock(" + name + ") { textureName = \"" + name + "\"; " + fields +
                     " };")
                       .c_str());
      auto* imageMap = dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name.c_str()));
      EXPECT_NE(imageMap, nullptr);
      if (imageMap)
      {
         EXPECT_TRUE(imageMap->lock());
      }
      return imageMap;
   }

   /// The last texture uploaded: its side and its RGBA texels.
   std::pair<U32, std::vector<double>> uploaded() const
   {
      for (size_t i = gl.calls.size(); i-- > 0;)
         if (gl.calls[i].name == "glTexImage2D")
         {
            EXPECT_EQ(gl.calls[i].arg(3), gl.calls[i].arg(4)) << "square";
            return {U32(gl.calls[i].arg(3)), gl.calls[i].data};
         }
      return {0, {}};
   }

   /// A linearly filtered sample of one channel at texel coordinates (x, y) (texel
   /// centres at halves), clamped to `clampWidth` x `clampHeight` texels when not 0.
   template <class Texel>
   static double sample(double x, double y, U32 clampWidth, U32 clampHeight, Texel&& texel)
   {
      const double left = std::floor(x - 0.5), top = std::floor(y - 0.5);
      const double fx = x - 0.5 - left, fy = y - 0.5 - top;
      const auto at = [&](double tx, double ty) {
         if (clampWidth)
         {
            tx = std::clamp(tx, 0.0, double(clampWidth - 1));
            ty = std::clamp(ty, 0.0, double(clampHeight - 1));
         }
         return texel(S32(tx), S32(ty));
      };
      return (1 - fx) * (1 - fy) * at(left, top) + fx * (1 - fy) * at(left + 1, top) +
             (1 - fx) * fy * at(left, top + 1) + fx * fy * at(left + 1, top + 1);
   }

   /// Samples across each frame of the image map, its edges included, read from the
   /// atlas's uploaded texels and from the image map's own texture clamped to its edges.
   void expectSameSamples(const m2dImageMapAtlas& atlas, const m2dImageMapDatablock& imageMap)
   {
      const auto [side, texels] = uploaded();
      ASSERT_EQ(texels.size(), size_t(side) * side * 4);
      const GBitmap& own = *imageMap.getImageMapTexture().getBitmap();
      // An RGB texture samples as opaque.
      const auto ownTexel = [&](S32 x, S32 y, U32 c) {
         return c < own.getBytesPerPixel() ? double(own.getAddress(x, y)[c]) : 255.0;
      };
      const U32 width = own.getWidth();
      const U32 height = own.getHeight();
      for (U32 frame = 0; frame < imageMap.getImageMapFrameCount(); ++frame)
      {
         const m2dImageMapRegion& region = imageMap.getImageMapRegion(S32(frame));
         const m2dImageMapRegion onAtlas = atlas.frameRegion(imageMap, S32(frame));
         for (U32 i = 0; i <= 16; ++i)
            for (U32 j = 0; j <= 16; ++j)
               for (U32 c = 0; c < 4; ++c)
               {
                  const double a = i / 16.0, b = j / 16.0;
                  const auto lerp = [](F32 from, F32 to, double at) { return from + (to - from) * at; };
                  const double ownSample =
                     sample(lerp(region.minX, region.maxX, a) * width, lerp(region.minY, region.maxY, b) * height,
                            width, height, [&](S32 x, S32 y) { return ownTexel(x, y, c); });
                  const double atlasSample = sample(lerp(onAtlas.minX, onAtlas.maxX, a) * side,
                                                    lerp(onAtlas.minY, onAtlas.maxY, b) * side, 0, 0,
                                                    [&](S32 x, S32 y) { return texels[(size_t(y) * side + x) * 4 + c]; });
                  ASSERT_EQ(atlasSample, ownSample) << "frame " << frame << " at " << a << ", " << b << " channel " << c;
               }
      }
   }
};

TEST_F(M2dImageMapAtlasTest, FramesSampleTheSameTexelsOnTheAtlasAsOnTheirOwnClampedTextures)
{
   m2dImageMapDatablock* cells = declare("Cells", 32, 32, GBitmap::RGBA, "mode = CELL; cellWidth = 16; cellHeight = 16;");
   m2dImageMapDatablock* small = declare("Small", 16, 16);
   m2dImageMapDatablock* wide = declare("Wide", 64, 16);
   m2dImageMapDatablock* opaque = declare("Opaque", 16, 16, GBitmap::RGB);
   ASSERT_TRUE(cells && small && wide && opaque);
   m2dImageMapAtlas atlas;
   EXPECT_EQ(atlas.readyTexture(), 0u) << "nothing on it yet";
   for (m2dImageMapDatablock* imageMap : {cells, small, wide, opaque})
      EXPECT_TRUE(atlas.include(*imageMap));
   gl.clear();
   const U32 name = atlas.readyTexture();
   EXPECT_NE(name, 0u);
   EXPECT_EQ(uploaded().first, 128u) << "the 66-texel wide image with its edges needs more than 64";
   EXPECT_EQ(lastParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
   EXPECT_EQ(lastParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
   for (m2dImageMapDatablock* imageMap : {cells, small, wide, opaque})
   {
      SCOPED_TRACE(imageMap->getName());
      expectSameSamples(atlas, *imageMap);
   }
   // Made once; bound clamped to the edge.
   gl.clear();
   gGLCaps.textureEdgeClamp = true;
   EXPECT_EQ(atlas.readyTexture(), name);
   atlas.bindTexture();
   EXPECT_EQ(gl.sequence(), (std::vector<std::string>{"glBindTexture", "glTexParameteri", "glTexParameteri"}));
   EXPECT_EQ(gl.calls[0].arg(1), name);
   EXPECT_EQ(lastParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
   EXPECT_EQ(lastParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
}

TEST_F(M2dImageMapAtlasTest, ImageMapsWhoseTexelsItCannotCopyOneForOneStayOff)
{
   m2dImageMapDatablock* kept = declare("Kept", 16, 16);
   m2dImageMapDatablock* alpha = declare("AlphaOnly", 16, 16, GBitmap::Alpha);
   m2dImageMapDatablock* nearest = declare("Nearest", 16, 16);
   m2dImageMapDatablock* huge = declare("Huge", 1024, 16);
   m2dImageMapDatablock* unlocked = declare("Unlocked", 16, 16);
   ASSERT_TRUE(kept && alpha && nearest && huge && unlocked);
   nearest->getImageMapTexture().setFilterNearest();
   unlocked->unlock();
   m2dImageMapAtlas atlas;
   ASSERT_TRUE(atlas.include(*kept));
   const m2dImageMapRegion before = atlas.frameRegion(*kept, 0);
   for (m2dImageMapDatablock* imageMap : {alpha, nearest, huge, unlocked})
      EXPECT_FALSE(atlas.include(*imageMap)) << imageMap->getName();
   const m2dImageMapRegion after = atlas.frameRegion(*kept, 0);
   EXPECT_EQ(std::vector<F32>({after.minX, after.minY, after.maxX, after.maxY}),
             std::vector<F32>({before.minX, before.minY, before.maxX, before.maxY}));
   EXPECT_EQ(atlas.getSide(), 32u);
}

TEST_F(M2dImageMapAtlasTest, TheLayoutIsMadeAgainWithoutTheImageMapsDeletedSince)
{
   m2dImageMapDatablock* first = declare("First", 64, 64);
   m2dImageMapDatablock* second = declare("Second", 64, 64);
   m2dImageMapDatablock* third = declare("Third", 16, 16);
   ASSERT_TRUE(first && second && third);
   m2dImageMapAtlas atlas;
   ASSERT_TRUE(atlas.include(*first));
   ASSERT_TRUE(atlas.include(*second));
   EXPECT_EQ(atlas.getSide(), 256u) << "two images of 66 texels";
   gl.clear();
   atlas.readyTexture();
   EXPECT_EQ(uploaded().first, 256u);
   // Asked again, nothing changes.
   EXPECT_TRUE(atlas.include(*first));
   gl.clear();
   atlas.readyTexture();
   EXPECT_TRUE(gl.calls.empty());

   // Without the second image the first and the third fit on half the side.
   second->deleteObject();
   ASSERT_TRUE(atlas.include(*third));
   gl.clear();
   atlas.readyTexture();
   EXPECT_EQ(uploaded().first, 128u);
   expectSameSamples(atlas, *first);
   expectSameSamples(atlas, *third);
}
TEST_F(M2dImageMapAtlasTest, AnImageIsCopiedAgainWhenItsTextureIsFilledAnew)
{
   // Either way the image map keeps the very same texture object, with other pixels.
   const std::pair<const char*, std::function<void(TextureHandle&)>> fillings[] = {
      {"its kept bitmap changed and sent again",
       [](TextureHandle& texture) {
          GBitmap& bitmap = *texture.getBitmap();
          std::memset(bitmap.getBits(), 0x5a, size_t(bitmap.getWidth()) * bitmap.getHeight() * 4);
          texture.refresh();
       }},
      {"registered again under its name",
       [](TextureHandle& texture) {
          const TextureObject& object = *texture.getObject();
          GBitmap* other = new GBitmap(imagefiles::patternBitmap(16, 16, GBitmap::RGBA));
          std::memset(other->getBits(), 0xa5, 8 * 16 * 4);
          EXPECT_EQ(TextureManager::registerTexture(object.texFileName, other, object.type, object.clamp), &object);
       }},
   };
   for (size_t i = 0; i < std::size(fillings); ++i)
   {
      const auto& [how, fill] = fillings[i];
      SCOPED_TRACE(how);
      m2dImageMapDatablock* image = declare("Changing" + std::to_string(i), 16, 16);
      m2dImageMapDatablock* steady = declare("Steady" + std::to_string(i), 16, 16);
      ASSERT_TRUE(image && steady);
      m2dImageMapAtlas atlas;
      ASSERT_TRUE(atlas.include(*image));
      ASSERT_TRUE(atlas.include(*steady));
      atlas.readyTexture();
      TextureHandle texture = image->getImageMapTexture();
      fill(texture);
      ASSERT_EQ(image->getImageMapTexture().getObject(), texture.getObject());
      EXPECT_TRUE(atlas.include(*image));
      gl.clear();
      atlas.readyTexture();
      ASSERT_EQ(uploaded().first, 64u) << "sent again";
      expectSameSamples(atlas, *image);
      expectSameSamples(atlas, *steady);
      image->deleteObject();
      steady->deleteObject();
   }
}
} // namespace
