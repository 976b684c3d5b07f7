// Image maps: frames found in FULL, CELL and KEY mode from images the tests write,
// refused set-ups, the frame lookup, and the texture's locks and binding.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "console/objects/simBase.h"
#include "core/color.h"
#include "math/mPoint.h"
#include "platformSDL/glConstants.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace morvel::test;

namespace
{
// Declares image map datablocks through console script over small PNG images and compares their
// frames with fractions of the texture worked out by hand. The image has to be written before the
// datablock is declared, because registering it already reads the bitmap and finds the frames; a
// set-up that is refused leaves no object to find. Warnings are read from `capture` and graphics
// calls from `gl`, both cleared where a test needs only what follows. The texture itself is held
// only between lock() and the matching unlock().
class M2dImageMapTest : public TextureTest
{
protected:
   // declare() registers and looks up datablocks through Sim, so it must be running before a
   // test's first declaration.
   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }

   // The pattern is RGB, so these images carry no alpha.
   void writePattern(const char* name, U32 width, U32 height)
   {
      writeImage(std::string(name) + ".png", imagefiles::patternBitmap(width, height, GBitmap::RGB),
                 &GBitmap::writePNG);
   }

   /// A sheet of bands of 8 × 8 frames: key-coloured rows above, between and below the
   /// bands, key-coloured columns between the frames.
   void writeKeySheet(const char* name, U32 bands, U32 framesPerBand)
   {
      const ColorI key(255, 0, 255, 255);
      const ColorI paint(200, 200, 200, 255);
      GBitmap sheet(32, 32, false, GBitmap::RGBA);
      for (U32 y = 0; y < 32; ++y)
         for (U32 x = 0; x < 32; ++x)
         {
            // Band b fills rows 9b + 1 to 9b + 8 and frame f fills columns 9f to 9f + 7. Two bands
            // of three frames paint rows 1-8 and 10-17 in columns 0-7, 9-16 and 18-25; all the
            // rest, row 0 included, keeps the key colour.
            const bool inBand = y >= 1 && (y - 1) % 9 < 8 && (y - 1) / 9 < bands;
            const bool inFrame = x % 9 < 8 && x / 9 < framesPerBand;
            sheet.setColor(x, y, inBand && inFrame ? paint : key);
         }
      writeImage(std::string(name) + ".png", sheet, &GBitmap::writePNG);
   }

   /// The datablock the script declares, or null when it did not register.
   m2dImageMapDatablock* declare(const std::string& name, const std::string& fields)
   {
      // The fields go into the script as they are, so each needs its own semicolon and its quotes
      // escaped.
      Con::evaluate(("datablock m2dImageMapDatablock(" + name + ") { " + fields + " };").c_str());
      // The cast passes a null from the lookup through, which is how a refused datablock shows.
      return dynamic_cast<m2dImageMapDatablock*>(Sim::findObject(name.c_str()));
   }

   bool warned(const std::string& part) const { return capture.contains(part); }

   static void expectRegion(const m2dImageMapRegion& region, F32 minX, F32 minY, F32 maxX, F32 maxY)
   {
      EXPECT_FLOAT_EQ(region.minX, minX);
      EXPECT_FLOAT_EQ(region.minY, minY);
      EXPECT_FLOAT_EQ(region.maxX, maxX);
      EXPECT_FLOAT_EQ(region.maxY, maxY);
   }
};

TEST_F(M2dImageMapTest, CellModeFillsInTheCountsAndNumbersCellsRowByRow)
{
   writePattern("grid", 256, 256);
   m2dImageMapDatablock* grid = declare("Grid", "mode = CELL; textureName = \"grid\"; cellWidth = 64; cellHeight = 32;");
   ASSERT_NE(grid, nullptr);
   EXPECT_TRUE(grid->isValid());
   // The script gave no counts: 256 / 64 makes 4 columns and 256 / 32 makes 8 rows, so 32 cells.
   EXPECT_EQ(grid->getCellCountX(), 4);
   EXPECT_EQ(grid->getCellCountY(), 8);
   EXPECT_EQ(grid->getImageCount(), 32);
   EXPECT_EQ(Con::evaluate("return Grid.getImageMapFrameCount();"), std::string("32"));
   // With 4 cells to a row, frame 5 is column 1 of row 1. It starts at texel (64, 32) and ends at
   // (128, 64), each divided by 256.
   expectRegion(grid->getImageMapRegion(5), 0.25f, 0.125f, 0.5f, 0.25f);
   EXPECT_EQ(Con::evaluate("return Grid.cellCountX SPC Grid.imageCount;"), std::string("4 32"));
   EXPECT_EQ(Con::evaluate("return Grid.getImageMapMode() SPC Grid.getImageMapBitmapSize();"),
             std::string("CELL 256 256"));
   EXPECT_EQ(Con::evaluate("return Grid.getImageMapFrameSize(5);"), std::string("0.250000 0.125000"));
   EXPECT_FALSE(warned("Non POT"));
   // Finding the frames took no lock and kept no texture.
   EXPECT_EQ(grid->getLockCount(), 0u);
   EXPECT_FALSE(grid->getImageMapTexture().isValid());
}

TEST_F(M2dImageMapTest, FullModeCoversThePaddedBitmapAndCountsThePadding)
{
   writePattern("odd", 100, 50);
   m2dImageMapDatablock* odd = declare("Odd", "mode = FULL; textureName = \"odd\";");
   ASSERT_NE(odd, nullptr);
   EXPECT_EQ(odd->getImageMapFrameCount(), 1u);
   // The 100 x 50 image is padded to 128 x 64, and the frame covers the image alone: 100 / 128 and
   // 50 / 64 are both 0.78125.
   expectRegion(odd->getImageMapRegion(0), 0.0f, 0.0f, 0.78125f, 0.78125f);
   EXPECT_TRUE(warned("m2dImageMapDatablock(" + std::string(Con::evaluate("return Odd.textureName;")) +
                      ") - Non POT bitmap loaded padding with approx 1176 bytes of video ram!"));
   // In FULL mode the size is reported as the whole image, 1 by 1, although the region stops at
   // 0.78125.
   EXPECT_EQ(Con::evaluate("return Odd.getImageMapFrameSize(0);"), std::string("1.000000 1.000000"));
}

TEST_F(M2dImageMapTest, TheInkedRegionAndOvalOfAFrameReachPastItsInkedTexels)
{
   // A 16 x 16 sheet of four 8 x 8 cells, transparent but for the texels named; a
   // sample reads the texels within half a texel of it, so ink in a neighbouring cell's
   // edge counts too. The oval, a circle in texels about the middle of the inked texels
   // or the frame's, holds the square of samples round each (a texel on either side of
   // its centre).
   struct Case
   {
      const char* what;
      std::vector<Point2I> inked;
      GBitmap::BitmapFormat format;
      S32 frame;
      m2dImageMapRegion expected;
      /// In texels.
      m2dImageMapOval oval;
   };
   const F32 texel = 1.0f / 16.0f;
   // The samples round one texel form a square reaching 1 to each side of its centre, so the
   // circle round it has a radius of the square root of 2.
   const F32 root2 = std::sqrt(2.0f);
   // Texel (2, 3) has its centre at (2.5, 3.5), so its region runs from 1.5 to 3.5 and 2.5 to 4.5.
   // Regions are cut to the frame but ovals are not: ink at (7, 7) reaches 8.5, past the edge at
   // 8. For the arc, a circle about the ink's middle (4, 2) needs hypot(4.5, 2.5), about 5.15,
   // while one about the frame's middle needs about 4.74. Ink at (9, 2) reaches back only to 8.5,
   // so frame 0 gets an empty region at its middle. Without alpha, frame 1 reads texels 7 to 15
   // across and 0 to 8 down.
   const Case cases[] = {
      {"one texel", {{2, 3}}, GBitmap::RGBA, 0, {1.5f * texel, 2.5f * texel, 3.5f * texel, 4.5f * texel},
       {2.5f, 3.5f, root2, root2}},
      {"ink at the cell's edges", {{0, 0}, {7, 7}}, GBitmap::RGBA, 0, {0.0f, 0.0f, 0.5f, 0.5f},
       {4, 4, 4.5f * root2, 4.5f * root2}},
      {"ink in a row", {{1, 2}, {6, 2}}, GBitmap::RGBA, 0, {0.5f * texel, 1.5f * texel, 7.5f * texel, 3.5f * texel},
       {4, 2.5f, std::hypot(3.5f, 1.0f), std::hypot(3.5f, 1.0f)}},
      // About the frame's middle, the circle is smaller.
      {"an arc round the middle", {{0, 3}, {7, 3}, {3, 0}, {4, 0}}, GBitmap::RGBA, 0, {0, 0, 0.5f, 4.5f * texel},
       {4, 4, std::hypot(4.5f, 1.5f), std::hypot(4.5f, 1.5f)}},
      {"the neighbour's edge", {{8, 2}}, GBitmap::RGBA, 0, {7.5f * texel, 1.5f * texel, 0.5f, 3.5f * texel},
       {8.5f, 2.5f, root2, root2}},
      {"beyond the neighbour's edge", {{9, 2}}, GBitmap::RGBA, 0, {0.25f, 0.25f, 0.25f, 0.25f}, {4, 4, 0, 0}},
      {"nothing inked", {}, GBitmap::RGBA, 3, {0.75f, 0.75f, 0.75f, 0.75f}, {12, 12, 0, 0}},
      // Every texel a sample of the frame reads, the neighbours' edges too.
      {"no alpha", {}, GBitmap::RGB, 1, {0.5f, 0.0f, 1.0f, 0.5f}, {11.5f, 4.5f, 5 * root2, 5 * root2}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      GBitmap sheet(16, 16, false, c.format);
      for (U32 y = 0; y < 16; ++y)
         for (U32 x = 0; x < 16; ++x)
         {
            const bool inked = std::find(c.inked.begin(), c.inked.end(), Point2I(S32(x), S32(y))) != c.inked.end();
            // Alpha alone marks ink; the colour is the same for every texel.
            sheet.setColor(x, y, ColorI(90, 90, 90, inked ? 255 : 0));
         }
      // `c` refers into the array, so the subtraction gives the case's index, and each case gets
      // its own image and datablock name.
      const std::string name = std::string("ink") + std::to_string(&c - cases);
      writeImage(name + ".png", sheet, &GBitmap::writePNG);
      m2dImageMapDatablock* map =
         declare(name, "mode = CELL; textureName = \"" + name + "\"; cellWidth = 8; cellHeight = 8;");
      ASSERT_NE(map, nullptr);
      expectRegion(map->getInkedRegion(c.frame), c.expected.minX, c.expected.minY, c.expected.maxX,
                   c.expected.maxY);
      const m2dImageMapOval& oval = map->getInkedOval(c.frame);
      // Ovals are stored as fractions of the texture. One factor serves both axes because the
      // sheet is square.
      EXPECT_FLOAT_EQ(oval.centreX, c.oval.centreX * texel);
      EXPECT_FLOAT_EQ(oval.centreY, c.oval.centreY * texel);
      EXPECT_FLOAT_EQ(oval.radiusX, c.oval.radiusX * texel);
      EXPECT_FLOAT_EQ(oval.radiusY, c.oval.radiusY * texel);
   }
}

TEST_F(M2dImageMapTest, KeyModeFindsFramesBandByBandShrunkByOnePixel)
{
   writeKeySheet("sheet", 2, 3);
   m2dImageMapDatablock* sheet = declare("Sheet", "mode = KEY; textureName = \"sheet\";");
   ASSERT_NE(sheet, nullptr);
   // Stops here on a wrong count, since a frame out of range would answer with frame zero's
   // region.
   ASSERT_EQ(sheet->getImageMapFrameCount(), 6u);
   const F32 texel = 1.0f / 32.0f;
   for (U32 band = 0; band < 2; ++band)
      for (U32 column = 0; column < 3; ++column)
      {
         SCOPED_TRACE(testing::Message() << "band " << band << " frame " << column);
         const F32 left = F32(column * 9), top = F32(1 + band * 9);
         // Each 8 x 8 frame loses one texel on every side. Frame 4, in band 1 and column 1, starts
         // at (9, 10), so its region runs from 10 to 16 across and 11 to 17 down, in 32nds.
         expectRegion(sheet->getImageMapRegion(S32(band * 3 + column)), (left + 1) * texel, (top + 1) * texel,
                      (left + 7) * texel, (top + 7) * texel);
      }
}

TEST_F(M2dImageMapTest, AnInsetThatWouldLeaveNothingIsSkippedForThatAxis)
{
   writePattern("strip", 4, 4);
   m2dImageMapDatablock* strip =
      declare("Strip", "mode = CELL; textureName = \"strip\"; cellWidth = 1; cellHeight = 2; inset = 0.5;");
   ASSERT_NE(strip, nullptr);
   // Frame 1 is the cell from x 1 to 2 and y 0 to 2. An inset of 0.5 from both sides would use up
   // its width of 1, so x stays 0.25 to 0.5; the height of 2 shrinks to 0.5 to 1.5, or 0.125 to
   // 0.375 of 4 texels.
   expectRegion(strip->getImageMapRegion(1), 0.25f, 0.125f, 0.5f, 0.375f);
}

TEST_F(M2dImageMapTest, AnUnexpectedFrameCountWarnsButTheMapIsValid)
{
   writeKeySheet("pair", 1, 2);
   writeKeySheet("six", 2, 3);
   // The sheet has one band of two frames, one fewer than asked for.
   m2dImageMapDatablock* pair = declare("Pair", "mode = KEY; textureName = \"pair\"; imageCount = 3;");
   ASSERT_NE(pair, nullptr);
   EXPECT_TRUE(pair->isValid());
   EXPECT_TRUE(warned("m2dImageMapDatablock::calculateImageMap() - Failed to find the correct number of imageMap "
                      "elements! (Expected:3 / Found:2)"));
   // Two bands of three give six frames against four expected. This warning also names the
   // datablock and its id, so the text is built from the object.
   m2dImageMapDatablock* six = declare("Six", "mode = KEY; textureName = \"six\"; imageCount = 4;");
   ASSERT_NE(six, nullptr);
   EXPECT_TRUE(warned(std::string("m2dImageMapDatablock::calculateImageMap() - Found more imageMap elements than "
                                  "expected! (Six [") +
                      six->getIdString() + "]) (Expected:4 / Found:6)"));
}

TEST_F(M2dImageMapTest, AFrameOutOfRangeWarnsAndGivesFrameZero)
{
   writePattern("quad", 64, 64);
   m2dImageMapDatablock* quad = declare("Quad", "mode = CELL; textureName = \"quad\"; cellWidth = 32; cellHeight = 32;");
   ASSERT_NE(quad, nullptr);
   for (S32 frame : {7, -1})
   {
      // The check below wants exactly one line, so each pass starts with none.
      capture.clear();
      expectRegion(quad->getImageMapRegion(frame), 0.0f, 0.0f, 0.5f, 0.5f);
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"m2dImageMapDatablock::getImageMapRegion() - Invalid Frame (" +
                                                          std::to_string(frame) + ")!  Only 4 frames available."});
   }
   capture.clear();
   // The size lookup falls back in the same way: frame zero is 32 of 64 texels each way, hence
   // 0.5.
   EXPECT_EQ(Con::evaluate("return Quad.getImageMapFrameSize(9);"), std::string("0.500000 0.500000"));
   EXPECT_TRUE(warned("Invalid Frame (9)!"));
}

TEST_F(M2dImageMapTest, RefusedSetUpsDoNotRegister)
{
   writePattern("wide", 256, 16);
   writePattern("long", 4096, 1);
   // Each case lists parts of the warnings in the order they must come. A count given by the
   // script is multiplied by the cell size and must be positive and fit the image, so 5 x 64 = 320
   // is refused for a width of 256, and so are 0 and -2.
   const struct
   {
      const char* fields;
      std::vector<std::string> warnings;
   } cases[] = {
      {"textureName = \"wide\";", {"m2dImageMapDatablock::calculateImageMap() - Invalid ImageMap Mode!"}},
      {"mode = FULL; textureName = \"missing\";",
       {"Could not locate texture", "m2dImageMapDatablock::calculateImageMap() - Unable to reference bitmap!"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 64; cellHeight = 16; cellCountX = 5;",
       {"Invalid Cell CountX/Width of 5x64=320 [only 256 width]"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 64; cellHeight = 8; cellCountY = 3;",
       {"Invalid Cell CountY/Height of 3x8=24 [only 16 height]"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 0; cellHeight = 16;", {"Invalid Cell Width of 0"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 257; cellHeight = 16;", {"Invalid Cell Width of 257"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = -4; cellHeight = 16;", {"Invalid Cell Width of -4"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 16; cellHeight = 17;", {"Invalid Cell Height of 17"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 16; cellHeight = 16; cellCountX = 0;",
       {"Invalid Cell CountX/Width of 0x16=0"}},
      {"mode = CELL; textureName = \"wide\"; cellWidth = 16; cellHeight = 16; cellCountY = -2;",
       {"Invalid Cell CountY/Height of -2x16=-32"}},
      // The product wraps to 0 in 32 bits.
      {"mode = CELL; textureName = \"long\"; cellWidth = 4096; cellHeight = 1; cellCountX = 1048576;",
       {"Invalid Cell CountX/Width of 1048576x4096=4294967296 [only 4096 width]"}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.fields);
      capture.clear();
      // One name serves all the cases because none of them registers.
      EXPECT_EQ(declare("Refused", c.fields), nullptr);
      size_t from = 0;
      const std::vector<std::string> texts = capture.texts();
      for (const std::string& warning : c.warnings)
      {
         // The search goes on from just after the last match, so the warnings must come in order,
         // though other lines may stand between them.
         auto found = std::find_if(texts.begin() + from, texts.end(),
                                   [&](const std::string& text) { return text.find(warning) != std::string::npos; });
         ASSERT_NE(found, texts.end()) << warning;
         from = size_t(found - texts.begin()) + 1;
      }
   }
}

TEST_F(M2dImageMapTest, TheTextureIsHeldWhileLockedAndBoundWithTheWrapModeAsked)
{
   writePattern("tiles", 16, 16);
   m2dImageMapDatablock* tiles = declare("Tiles", "mode = FULL; textureName = \"tiles\";");
   ASSERT_NE(tiles, nullptr);
   gl.clear();
   // With no lock held there is no texture, and binding makes no graphics calls at all.
   tiles->bindTexture(true, true);
   EXPECT_TRUE(gl.calls.empty());

   // Locks are counted: after two of them, the first unlock() must leave the texture in place.
   ASSERT_TRUE(tiles->lock());
   ASSERT_TRUE(tiles->lock());
   EXPECT_EQ(tiles->getLockCount(), 2u);
   const U32 name = tiles->getImageMapTexture().getGLName();
   EXPECT_NE(name, 0u);
   tiles->unlock();
   EXPECT_TRUE(tiles->getImageMapTexture().isValid());

   // A clamped axis uses GL_CLAMP_TO_EDGE where the driver offers it and GL_CLAMP where it does
   // not; the other axis repeats.
   const struct
   {
      bool edgeClampOffered, clampX, clampY;
      GLenum wrapS, wrapT;
   } cases[] = {
      {true, true, false, GL_CLAMP_TO_EDGE, GL_REPEAT},
      {false, false, true, GL_REPEAT, GL_CLAMP},
   };
   for (const auto& c : cases)
   {
      gGLCaps.textureEdgeClamp = c.edgeClampOffered;
      gl.clear();
      tiles->bindTexture(c.clampX, c.clampY);
      // The texture must be bound before its wrap modes are set, as glTexParameteri acts on the
      // bound texture. Stopping on a wrong sequence also keeps the indexing below within the
      // recorded calls.
      ASSERT_EQ(gl.sequence(), (std::vector<std::string>{"glBindTexture", "glTexParameteri", "glTexParameteri"}));
      EXPECT_EQ(gl.calls[0].arg(0), GL_TEXTURE_2D);
      EXPECT_EQ(gl.calls[0].arg(1), name);
      EXPECT_EQ(gl.calls[1].arg(1), GL_TEXTURE_WRAP_S);
      EXPECT_EQ(gl.calls[1].arg(2), c.wrapS);
      EXPECT_EQ(gl.calls[2].arg(1), GL_TEXTURE_WRAP_T);
      EXPECT_EQ(gl.calls[2].arg(2), c.wrapT);
   }

   // The second unlock() matches the last lock, so the texture is let go.
   tiles->unlock();
   EXPECT_EQ(tiles->getLockCount(), 0u);
   EXPECT_FALSE(tiles->getImageMapTexture().isValid());
   // One unlock() too many leaves the count at 0 instead of taking it below.
   tiles->unlock();
   EXPECT_EQ(tiles->getLockCount(), 0u);
}
} // namespace
