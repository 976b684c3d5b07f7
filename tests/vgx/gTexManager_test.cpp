/*
 * Runs the texture manager and its chunked counterpart against a recording GL, where gl keeps the
 * calls made and the texture names still alive. Tests register generated bitmaps, or write small
 * images to a temporary directory and look them up by name, then check the recorded arguments, the
 * handles' sizes and reference counts, and the console messages. Preferences set by script and the
 * gGLCaps fields steer the results, so loops set them again for each row. Recorded calls pile up,
 * so gl.clear() has to come before a step whose calls are counted or read by index.
 */
#include "vgx/gChunkedTexManager.h"
#include "vgx/gPalette.h"
#include "vgx/textureTestSupport.h"

#include <algorithm>
#include <memory>

using namespace morvel::test;
using imagefiles::pattern;

namespace
{
// uploads() filters the whole record since the last gl.clear(). A test that registers a second
// texture without clearing would find the first texture's levels at the front of the list.
class TextureManagerTest : public TextureTest
{
protected:
   /// The glTexImage2D calls of the last upload, by level.
   std::vector<GLCall> uploads() const { return gl.named("glTexImage2D"); }
};
} // namespace

// Asks chooseGLFormats directly, so no texture is registered. The format and type describe the
// bitmap's own pixels, while the preferences only change the internal format: RGB goes from
// GL_RGB8 to GL_RGB5, but is still sent as GL_RGB bytes.
TEST_F(TextureManagerTest, FormatsFollowTheBitmapAndThePreferences)
{
   const struct
   {
      GBitmap::BitmapFormat format;
      const char* prefs;
      bool mips;
      GLenum glFormat, glType, internal;
   } cases[] = {
      {GBitmap::RGB, "", false, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8},
      {GBitmap::RGBA, "", false, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8},
      {GBitmap::RGB, "$pref::OpenGL::force16BitTexture = 1;", false, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB5},
      {GBitmap::RGBA, "$pref::OpenGL::force16BitTexture = 1;", false, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA4},
      {GBitmap::Alpha, "$pref::OpenGL::force16BitTexture = 1;", false, GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA},
      {GBitmap::Luminance, "", false, GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE},
      {GBitmap::Intensity, "", false, 0x8049, GL_UNSIGNED_BYTE, 0x8049},
      {GBitmap::RGB5551, "", false, GL_RGBA, 0x8034, GL_RGB5_A1},
      {GBitmap::Palettized, "", false, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_COLOR_INDEX8_EXT},
      // Compression only for mipmapped RGB(A), before the 16-bit choice.
      {GBitmap::RGB, "$pref::OpenGL::allowCompression = 1;", true, GL_RGB, GL_UNSIGNED_BYTE, 0x84ED},
      {GBitmap::RGBA, "$pref::OpenGL::allowCompression = 1; $pref::OpenGL::force16BitTexture = 1;", true, GL_RGBA,
       GL_UNSIGNED_BYTE, 0x84EE},
      {GBitmap::RGB, "$pref::OpenGL::allowCompression = 1;", false, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8},
   };
   // The capability is on for all rows, so in the compression rows only the preference and the mip
   // levels decide. The last row allows compression but has no mips and therefore still expects
   // GL_RGB8.
   gGLCaps.arbTextureCompression = true;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.format << " " << c.prefs);
      // Preferences outlive a row, so both are reset before the row's own script runs. Otherwise
      // force16BitTexture from the third row would leak into the later ones.
      Con::evaluate("$pref::OpenGL::force16BitTexture = 0; $pref::OpenGL::allowCompression = 0;");
      Con::evaluate(c.prefs);
      GBitmap bitmap(8, 8, c.mips, c.format);
      U32 format, type, internal;
      TextureManager::chooseGLFormats(&bitmap, &format, &type, &internal);
      EXPECT_EQ(format, c.glFormat);
      EXPECT_EQ(type, c.glType);
      EXPECT_EQ(internal, c.internal);
   }
}

// Each side grows to the next power of two, 300 to 512 and 200 to 256. The handle reports the
// padded size through getWidth and the image's own size through getBitmapWidth.
TEST_F(TextureManagerTest, NonPowerOfTwoBitmapIsUploadedPaddedWithItsEdgesRepeated)
{
   TextureHandle handle(TextureManager::registerTexture("pad", newPattern(300, 200), BitmapTexture, false));
   EXPECT_EQ(handle.getWidth(), 512u);
   EXPECT_EQ(handle.getHeight(), 256u);
   EXPECT_EQ(handle.getBitmapWidth(), 300u);
   EXPECT_EQ(handle.getBitmapHeight(), 200u);
   EXPECT_EQ(handle.getBitmap(), nullptr); // type 0 lets go of it
   ASSERT_EQ(uploads().size(), 1u);
   const GLCall upload = uploads()[0];
   // Arguments count from zero in the order of glTexImage2D: 1 is the level, 2 the internal
   // format, 3 the width, 4 the height and 6 the pixel format.
   EXPECT_EQ(upload.arg(3), 512);
   EXPECT_EQ(upload.arg(4), 256);
   // Rows are 512 RGB pixels with no gap, so pixel (10, 20) starts at (20 * 512 + 10) * 3 = 30750.
   // The stride is the padded width, not the bitmap's 300.
   auto at = [&](U32 x, U32 y, U32 c) { return U8(upload.data[(y * 512 + x) * 3 + c]); };
   for (U32 c = 0; c < 3; c++)
   {
      EXPECT_EQ(at(10, 20, c), pattern(10, 20, c));
      // Columns 300 to 511 take the value of column 299. For channel 0 that is 299 * 37 + 20 * 11
      // = 11283, which is 19 as a byte.
      EXPECT_EQ(at(511, 20, c), pattern(299, 20, c));  // right column repeated
      EXPECT_EQ(at(10, 255, c), pattern(10, 199, c));  // bottom row repeated
      // Past both edges, x is held at 299 and y at 199, so the corner block has the one colour of
      // the last pixel.
      EXPECT_EQ(at(400, 230, c), pattern(299, 199, c)); // the corner
   }
}

TEST_F(TextureManagerTest, PaddedMipmappedTextureGetsACompleteChain)
{
   TextureHandle handle(TextureManager::registerTexture("npot", newPattern(6, 3), MeshTexture, false));
   // 8 x 4 padded: levels 8x4, 4x2, 2x1, 1x1, every one sent.
   std::vector<GLCall> levels = uploads();
   ASSERT_EQ(levels.size(), 4u);
   for (U32 i = 0; i < 4; i++)
   {
      EXPECT_EQ(levels[i].arg(1), i);
      // The shorter side reaches 1 first and must stay there: at level 3 the height is 4 >> 3 = 0,
      // raised to 1, which keeps the last level 1 x 1.
      EXPECT_EQ(levels[i].arg(3), std::max(8u >> i, 1u));
      EXPECT_EQ(levels[i].arg(4), std::max(4u >> i, 1u));
   }
   // A mipmapping filter needs the complete chain down to 1 x 1, since GL treats a texture with
   // levels missing as incomplete.
   EXPECT_EQ(lastParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

// A reduction drops the largest levels and renumbers the rest from GL level 0. Sky textures follow
// their own setting, mesh textures the general one, and detail textures neither.
TEST_F(TextureManagerTest, MipReductionsSkipLevelsAndAreCapped)
{
   // Both settings are made before any registration. The 9 is out of range on purpose, to reach
   // the clamping checked with the mesh texture below.
   Con::evaluate("setOpenGLSkyMipReduction(2); setOpenGLMipReduction(9);");
   TextureHandle sky(TextureManager::registerTexture("sky", newPattern(256, 256), SkyTexture, false));
   std::vector<GLCall> levels = uploads();
   ASSERT_FALSE(levels.empty());
   EXPECT_EQ(levels[0].arg(1), 0);  // level 2 of the bitmap is GL level 0
   EXPECT_EQ(levels[0].arg(3), 64); // 256 >> 2
   EXPECT_EQ(levels.size(), 7u);    // 64 down to 1
   EXPECT_EQ(sky.getDownloadedWidth(), 64u);
   EXPECT_EQ(sky.getDownloadedHeight(), 64u);

   gl.clear();
   // General reduction clamped to 5, then to the last of the four levels of an 8 x 8.
   TextureHandle mesh(TextureManager::registerTexture("mesh", newPattern(8, 8), MeshTexture, false));
   // An 8 x 8 bitmap has levels 8, 4, 2 and 1. The 9 becomes 5, then 3, the index of the last
   // level, so a single 1 x 1 upload remains instead of none.
   ASSERT_EQ(uploads().size(), 1u);
   EXPECT_EQ(uploads()[0].arg(3), 1);
   EXPECT_EQ(mesh.getDownloadedWidth(), 1u);

   gl.clear();
   // Types without reduction send every level.
   TextureHandle detail(TextureManager::registerTexture("detail", newPattern(8, 8), DetailTexture, false));
   EXPECT_EQ(uploads().size(), 4u);
   EXPECT_EQ(detail.getDownloadedWidth(), 8u);
}

// The minifying filter depends on the texture type and the trilinear preference, not just on the
// bitmap having levels: a BitmapTexture with mips still gets GL_LINEAR, and a BumpTexture is
// trilinear without the preference. Clamping uses GL_CLAMP_TO_EDGE where the driver offers it and
// GL_CLAMP otherwise.
TEST_F(TextureManagerTest, FiltersAndWrapModes)
{
   const struct
   {
      U32 type;
      bool mips;
      const char* prefs;
      bool clamp, edgeClamp;
      GLenum minFilter, wrap;
   } cases[] = {
      {BitmapTexture, false, "", false, false, GL_LINEAR, GL_REPEAT},
      {BitmapTexture, true, "", true, true, GL_LINEAR, GL_CLAMP_TO_EDGE},
      {MeshTexture, true, "", true, false, GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP},
      {MeshTexture, true, "$pref::OpenGL::textureTrilinear = 1;", false, false, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT},
      {BumpTexture, true, "", false, false, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT},
      {MeshTexture, false, "", false, false, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT}, // extruded
      {TerrainTexture, false, "", false, false, GL_LINEAR, GL_REPEAT},             // no levels added
   };
   U32 serial = 0;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(serial);
      Con::evaluate("$pref::OpenGL::textureTrilinear = 0;");
      Con::evaluate(c.prefs);
      gGLCaps.textureEdgeClamp = c.edgeClamp;
      gl.clear();
      GBitmap* bitmap = newPattern(8, 8);
      if (c.mips)
         bitmap->extrudeMipLevels();
      // The manager does not take over a terrain bitmap, so the test frees it; for the other types
      // the pointer stays null to avoid a second delete. It is declared before the handle and so
      // is destroyed after it.
      std::unique_ptr<GBitmap> callerOwned(c.type == TerrainTexture ? bitmap : nullptr);
      // A fresh name per row gives each row its own texture. Mesh textures stay registered after
      // their handle is gone, so a repeated name could meet an object from an earlier row.
      const std::string name = "filter" + std::to_string(serial++);
      TextureHandle handle(TextureManager::registerTexture(name.c_str(), bitmap, c.type, c.clamp));
      EXPECT_EQ(lastParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
      EXPECT_EQ(lastParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
      EXPECT_EQ(lastParameter(GL_TEXTURE_WRAP_S), c.wrap);
      EXPECT_EQ(lastParameter(GL_TEXTURE_WRAP_T), c.wrap);
   }

   // Anisotropy on mipmapped textures, as a fraction of the driver's maximum.
   gGLCaps.anisotropicFiltering = true;
   gGLCaps.maxAnisotropy = 8;
   Con::evaluate("setOpenGLAnisotropy(0.5);");
   // Nothing has been registered since the setting changed, so the script call itself must send
   // the parameter to live textures, here the mesh textures still held from the loop. The value is
   // 0.5 * 8 = 4.
   EXPECT_EQ(lastParameter(GL_TEXTURE_MAX_ANISOTROPY_EXT), 4.0);
   // Clearing the record makes sure the next 4.0 comes from the registration and not from the
   // script call above.
   gl.clear();
   TextureHandle aniso(TextureManager::registerTexture("aniso", newPattern(8, 8), MeshTexture, false));
   EXPECT_EQ(lastParameter(GL_TEXTURE_MAX_ANISOTROPY_EXT), 4.0);

   // Nearest filtering and clamping changed on a live texture.
   gl.clear();
   aniso.setFilterNearest();
   aniso.setClamp(true);
   EXPECT_EQ(lastParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
   EXPECT_EQ(lastParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
   // GL_CLAMP is expected because the last row of the loop left textureEdgeClamp false.
   EXPECT_EQ(lastParameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
}

// Luminance 200 is sent as 200 / 2 = 100 for a BumpTexture. The inverted type subtracts first, so
// it sends (255 - 200) / 2 = 27, rounded down.
TEST_F(TextureManagerTest, BumpTypesHalveAndInvertLevelZero)
{
   for (U32 type : {U32(BumpTexture), U32(InvertedBumpTexture)})
   {
      gl.clear();
      GBitmap* bitmap = new GBitmap(2, 2, false, GBitmap::Luminance);
      bitmap->getBits(0)[0] = 200;
      TextureHandle handle(TextureManager::registerTexture("bump", bitmap, type, false));
      ASSERT_FALSE(uploads().empty());
      EXPECT_EQ(uploads()[0].data[0], type == BumpTexture ? 100 : (255 - 200) / 2);
   }
}

// The same two pixels are sent as RGBA colours or as palette indices, depending on
// gGLCaps.palettedTexture.
TEST_F(TextureManagerTest, PalettedBitmapIsExpandedWithoutThePalettedExtension)
{
   // Builds a new bitmap on each call, because registering hands the bitmap to the manager and it
   // cannot be used for the second texture.
   auto paletted = [] {
      GBitmap* bitmap = new GBitmap(2, 1, false, GBitmap::Palettized);
      GPalette* palette = new GPalette;
      palette->setPaletteType(GPalette::RGBA);
      palette->getColors()[0] = ColorI(10, 20, 30, 40);
      palette->getColors()[1] = ColorI(50, 60, 70, 80);
      bitmap->setPalette(palette);
      // The indices run 1, 0, against the palette's order, so the expanded data must begin with
      // the second colour, 50 60 70 80. Copying the palette straight through would fail.
      bitmap->getBits(0)[0] = 1;
      bitmap->getBits(0)[1] = 0;
      return bitmap;
   };
   TextureHandle expanded(TextureManager::registerTexture("pal", paletted(), BitmapTexture, false));
   ASSERT_EQ(uploads().size(), 1u);
   EXPECT_EQ(uploads()[0].arg(6), GL_RGBA);
   EXPECT_EQ(uploads()[0].arg(2), GL_RGBA8);
   EXPECT_EQ(uploads()[0].data, (std::vector<double>{50, 60, 70, 80, 10, 20, 30, 40}));
   EXPECT_EQ(gl.count("glColorTableEXT"), 0u);

   gl.clear();
   gGLCaps.palettedTexture = true;
   TextureHandle indexed(TextureManager::registerTexture("pal2", paletted(), BitmapTexture, false));
   EXPECT_EQ(gl.count("glColorTableEXT"), 1u);
   ASSERT_EQ(uploads().size(), 1u);
   EXPECT_EQ(uploads()[0].arg(6), GL_COLOR_INDEX);
   EXPECT_EQ(uploads()[0].arg(2), GL_COLOR_INDEX8_EXT);
}

// An object is shared when name, type and clamp all agree, and the name is compared without regard
// to case.
TEST_F(TextureManagerTest, LookupsShareByNameTypeAndClamp)
{
   writeImage("ui/button.png", imagefiles::patternBitmap(4, 4, GBitmap::RGB), &GBitmap::writePNG);
   TextureHandle a("ui/button", BitmapTexture, false);
   TextureHandle b("UI/Button", BitmapTexture, false);
   TextureHandle clamped("ui/button", BitmapTexture, true);
   TextureHandle kept("ui/button", BitmapKeepTexture, false);
   ASSERT_TRUE(a.isValid());
   EXPECT_EQ(a.getObject(), b.getObject());
   EXPECT_NE(a.getObject(), clamped.getObject());
   EXPECT_NE(a.getObject(), kept.getObject());
   // Only a and b count here; the clamped and the kept handle each refer to an object of their
   // own.
   EXPECT_EQ(a.getObject()->refCount, 2);
   EXPECT_NE(kept.getBitmap(), nullptr);

   TextureHandle missing("ui/nothing");
   EXPECT_FALSE(missing.isValid());
   EXPECT_TRUE(capture.contains("Could not locate texture: ui/nothing"));
   EXPECT_EQ(TextureManager::loadTexture("", BitmapTexture, false), nullptr);
   EXPECT_EQ(TextureManager::loadTexture(nullptr, BitmapTexture, false), nullptr);

   // The last handle frees the texture and its GL name.
   const U32 name = clamped.getGLName();
   ASSERT_NE(name, 0u);
   clamped.unlock();
   EXPECT_EQ(gl.liveTextures.count(name), 0u);
   // Assignment to the held object keeps the count.
   a = b;
   EXPECT_EQ(a.getObject()->refCount, 2);
}

TEST_F(TextureManagerTest, NamesOutsideTheGameFoldersAreRefused)
{
   // Each name finds the image unless it is refused.
   writeImage("ui/button.png", imagefiles::patternBitmap(4, 4, GBitmap::RGB), &GBitmap::writePNG);
   // The last component of the temporary directory's path, needed to build a name that climbs out
   // of the directory and comes straight back in.
   const std::string scratch = tempDir.path().substr(tempDir.path().rfind('/') + 1);
   // One name leaves the folder and returns, one has ".." in the middle but stays inside, and one
   // is the full path. The refusal depends on the form of the name, not on where it ends up.
   const std::string names[] = {"../" + scratch + "/ui/button", "ui/../ui/button", tempDir / "ui/button"};
   for (const std::string& name : names)
   {
      capture.clear();
      TextureHandle handle(name.c_str());
      EXPECT_FALSE(handle.isValid()) << name;
      EXPECT_TRUE(capture.contains("TextureManager: refusing to load '" + name + "'")) << name;
   }
}

// A mesh texture carries a hold that keeps it registered with no handles left. Clearing the holds
// frees those without handles and leaves the others to ordinary reference counting.
TEST_F(TextureManagerTest, HeldTexturesStayUntilHoldsAreCleared)
{
   TextureObject* object = TextureManager::registerTexture("held", newPattern(4, 4), MeshTexture, false);
   {
      TextureHandle handle(object);
   }
   // The only handle went out of scope with the inner block, yet the object is still in the
   // manager's list.
   EXPECT_EQ(TextureManager::getFirst(), object);
   TextureHandle locked(TextureManager::registerTexture("locked", newPattern(4, 4), MeshTexture, false));
   // The result is the number of textures freed: "held" goes, while "locked" still has a handle
   // and is not counted.
   EXPECT_EQ(Con::evaluate("return clearTextureHolds();"), std::string("1"));
   // The locked one lost its hold and goes with its last handle.
   EXPECT_FALSE(locked.getObject()->holding);
   locked.unlock();
   EXPECT_EQ(TextureManager::getFirst(), nullptr);
}

// A name without an extension is tried with several, may pick up a separate alpha image, and is
// looked for in parent directories. loadBitmapInstance gives the bitmap to the caller, hence the
// unique_ptrs.
TEST_F(TextureManagerTest, ExtensionSearch)
{
   const GBitmap rgb = imagefiles::patternBitmap(4, 2, GBitmap::RGB);
   writeImage("ui/button.jpg", rgb, &GBitmap::writeJPEG);
   writeImage("ui/button.alpha.jpg", imagefiles::patternBitmap(4, 2, GBitmap::Alpha), &GBitmap::writeJPEG);
   writeImage("ui/odd.jpg", rgb, &GBitmap::writeJPEG);
   // The alpha image is 3 x 2 against a colour image of 4 x 2. On such a mismatch the alpha is
   // left out and the colour image is still returned, as plain RGB.
   writeImage("ui/odd.alpha.jpg", imagefiles::patternBitmap(3, 2, GBitmap::Alpha), &GBitmap::writeJPEG);
   writeImage("art/deep.png", rgb, &GBitmap::writePNG);
   tempDir.writeFile("ui/pal.bm8", imagefiles::bm8File(2, 2, 1, {0}, 4));
   writeImage("ui/pal.jpg", rgb, &GBitmap::writeJPEG);

   std::unique_ptr<GBitmap> merged(TextureManager::loadBitmapInstance("ui/button"));
   ASSERT_TRUE(merged);
   EXPECT_EQ(merged->getFormat(), GBitmap::RGBA);
   std::unique_ptr<GBitmap> odd(TextureManager::loadBitmapInstance("ui/odd"));
   ASSERT_TRUE(odd);
   EXPECT_EQ(odd->getFormat(), GBitmap::RGB);
   // One directory up, then two; never above the first component.
   std::unique_ptr<GBitmap> up(TextureManager::loadBitmapInstance("art/x/y/deep"));
   EXPECT_TRUE(up);
   EXPECT_EQ(TextureManager::loadBitmapInstance("deep"), nullptr);

   // A file that cannot be decoded is decoded once, then the search goes on.
   tempDir.writeFile("ui/broken.png", "not a PNG");
   capture.clear();
   EXPECT_EQ(TextureManager::loadBitmapInstance("ui/broken.png"), nullptr);
   const std::vector<std::string> errors = capture.texts();
   EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                           [](const std::string& text) { return text.find("not a PNG") != std::string::npos; }),
             1);

   // Both pal.bm8 and pal.jpg exist. The JPEG wins by default, and the paletted file comes first
   // once the capability and the preference are both set.
   std::unique_ptr<GBitmap> usual(TextureManager::loadBitmapInstance("ui/pal"));
   ASSERT_TRUE(usual);
   EXPECT_NE(usual->getFormat(), GBitmap::Palettized);
   gGLCaps.palettedTexture = true;
   Con::evaluate("$pref::OpenGL::forcePalettedTexture = 1;");
   std::unique_ptr<GBitmap> preferred(TextureManager::loadBitmapInstance("ui/pal"));
   ASSERT_TRUE(preferred);
   EXPECT_EQ(preferred->getFormat(), GBitmap::Palettized);
}

// kill() drops the GL textures but keeps the objects and handles, and resurrect() makes the GL
// textures again from a kept bitmap or from the file. A texture with neither source stays without
// a GL name, and its handle remains usable.
TEST_F(TextureManagerTest, KillAndResurrect)
{
   writeImage("disk.png", imagefiles::patternBitmap(4, 4, GBitmap::RGB), &GBitmap::writePNG);
   writeImage("gone.png", imagefiles::patternBitmap(4, 4, GBitmap::RGB), &GBitmap::writePNG);
   TextureHandle fromDisk("disk", BitmapTexture, false);
   TextureHandle keep("disk", BitmapKeepTexture, false);
   TextureHandle noDownload(TextureManager::registerTexture("nodl", newPattern(4, 4), BitmapNoDownloadTexture, false));
   TextureHandle sheet(TextureManager::registerBitmapTexture("sheet", newPattern(4, 4), false));
   TextureHandle nameless(TextureManager::registerTexture(nullptr, newPattern(4, 4), BitmapTexture, false));
   TextureHandle namelessKept(TextureManager::registerTexture(nullptr, newPattern(4, 4), BitmapKeepTexture, false));
   TextureHandle gone("gone", BitmapTexture, false);
   // No file named "big" is written, so after the kill its chunks can only be cut again from the
   // image in memory. At 300 wide there are two, 256 and 44.
   ChunkedTextureHandle chunked(ChunkedTextureManager::registerTexture("big", newPattern(300, 10), true));
   EXPECT_EQ(noDownload.getGLName(), 0u);
   EXPECT_EQ(gl.liveTextures.size(), 8u); // six textures and two chunks

   // Emptying the file after the first load makes the reload in resurrect() fail, which leads to
   // the console error checked below.
   tempDir.writeFile("gone.png", "");
   gl.clear();
   TextureManager::kill();
   EXPECT_TRUE(gl.liveTextures.empty());
   // The chunks go with their handles; the rest in one call.
   ASSERT_EQ(gl.count("glDeleteTextures"), 3u);
   // Index 2 is the last of the three calls: the two chunks are deleted one by one first, then the
   // six ordinary textures together.
   EXPECT_EQ(gl.named("glDeleteTextures")[2].data.size(), 6u);
   for (TextureObject* walk = TextureManager::getFirst(); walk; walk = walk->next)
      EXPECT_EQ(walk->texGLName, 0u);
   EXPECT_FALSE(chunked.getSubTexture(0, 0).isValid());
   TextureManager::kill(); // once only
   EXPECT_EQ(gl.count("glDeleteTextures"), 3u);

   TextureManager::resurrect();
   EXPECT_NE(fromDisk.getGLName(), 0u);
   EXPECT_NE(keep.getGLName(), 0u);
   EXPECT_NE(keep.getBitmap(), nullptr);
   EXPECT_NE(sheet.getGLName(), 0u);
   EXPECT_NE(namelessKept.getGLName(), 0u);
   EXPECT_EQ(nameless.getGLName(), 0u); // nothing to read it from
   EXPECT_EQ(noDownload.getGLName(), 0u);
   EXPECT_NE(noDownload.getBitmap(), nullptr);
   EXPECT_EQ(gone.getGLName(), 0u);
   EXPECT_TRUE(capture.contains("Error resurrecting the texture cache."));
   EXPECT_TRUE(chunked.getSubTexture(1, 0).isValid());
   EXPECT_NE(chunked.getSubTexture(1, 0).getGLName(), 0u);
   EXPECT_FALSE(TextureManager::isKilled());

   // The script's flush does both; a type-2 texture is left alone.
   GBitmap* kept = noDownload.getBitmap();
   Con::evaluate("flushTextureCache();");
   EXPECT_EQ(noDownload.getBitmap(), kept);
   EXPECT_NE(fromDisk.getGLName(), 0u);
}

// While the query answers false, registering creates the object but makes no GL call. The flag
// stays false throughout, so the GL name at the end comes from resurrect() alone.
TEST_F(TextureManagerTest, NoGLWorkWhileTheDisplayIsInactive)
{
   // Static, so that the lambda can read it without a capture and still convert to a plain
   // function pointer.
   static bool active = false;
   TextureManager::setDisplayActiveQuery([] { return active; });
   TextureHandle handle(TextureManager::registerBitmapTexture("later", newPattern(4, 4), false));
   EXPECT_EQ(handle.getGLName(), 0u);
   EXPECT_TRUE(gl.calls.empty());
   // Resurrect works regardless and makes it.
   TextureManager::kill();
   TextureManager::resurrect();
   EXPECT_NE(handle.getGLName(), 0u);
   // The query is set for the whole manager, not for this fixture object, so it is removed before
   // other tests register textures.
   TextureManager::setDisplayActiveQuery(nullptr);
}

// The bitmap is edited in place and refresh() sends it to the existing texture. With
// disableSubImage set, the same call sends the whole image through glTexImage2D instead.
TEST_F(TextureManagerTest, RefreshResendsTheKeptBitmap)
{
   TextureHandle handle(TextureManager::registerTexture("live", newPattern(4, 4), BitmapKeepTexture, false));
   handle.getBitmap()->getBits(0)[0] = 7;
   gl.clear();
   handle.refresh();
   ASSERT_EQ(gl.count("glTexSubImage2D"), 1u);
   EXPECT_EQ(gl.named("glTexSubImage2D")[0].data[0], 7);
   EXPECT_EQ(gl.count("glTexParameteri"), 0u); // filters and wrap stay

   gl.clear();
   Con::evaluate("$pref::OpenGL::disableSubImage = 1;");
   handle.refresh();
   EXPECT_EQ(gl.count("glTexSubImage2D"), 0u);
   EXPECT_EQ(gl.count("glTexImage2D"), 1u);
}

// The object is reused and its image replaced, so handles taken earlier see the new 8 x 2 size.
// The old GL name must be deleted, or it would leak.
TEST_F(TextureManagerTest, ReRegisteringANameReplacesItsImage)
{
   TextureHandle first(TextureManager::registerTexture("same", newPattern(4, 4), BitmapKeepTexture, false));
   const U32 oldName = first.getGLName();
   TextureObject* again = TextureManager::registerTexture("same", newPattern(8, 2), BitmapKeepTexture, false);
   EXPECT_EQ(again, first.getObject());
   EXPECT_EQ(first.getBitmapWidth(), 8u);
   EXPECT_EQ(gl.liveTextures.count(oldName), 0u);
   EXPECT_NE(first.getGLName(), 0u);
}

// Chunks are cut from the top left, and only the last column and row are smaller. A width of 600
// gives 256, 256 and 88, and a height of 300 gives 256 and 44, so 3 x 2 chunks.
TEST_F(TextureManagerTest, ChunkedTexturesCutTheImageInto256Squares)
{
   const struct
   {
      U32 width, height;
      std::vector<std::pair<U32, U32>> chunks; // row-major sizes
   } cases[] = {
      {600, 300, {{256, 256}, {256, 256}, {88, 256}, {256, 44}, {256, 44}, {88, 44}}},
      {256, 256, {{256, 256}}},
      {257, 1, {{256, 1}, {1, 1}}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
      ChunkedTextureHandle handle(ChunkedTextureManager::registerTexture("chunks", newPattern(c.width, c.height), false));
      const U32 columns = handle.getTextureCountWidth();
      ASSERT_EQ(columns * handle.getTextureCountHeight(), c.chunks.size());
      for (U32 i = 0; i < c.chunks.size(); i++)
      {
         // The index runs along rows: with three columns, i = 4 is column 1, row 1, a chunk of 256
         // x 44.
         TextureHandle chunk = handle.getSubTexture(i % columns, i / columns);
         EXPECT_EQ(chunk.getBitmapWidth(), c.chunks[i].first);
         EXPECT_EQ(chunk.getBitmapHeight(), c.chunks[i].second);
      }
      // One column past the end gives an invalid handle, not a chunk of the next row.
      EXPECT_FALSE(handle.getSubTexture(columns, 0).isValid());
   }
}

TEST_F(TextureManagerTest, ChunkedTexturesAreSharedByNameAndFreedWithTheLastHandle)
{
   writeImage("art/wide.png", imagefiles::patternBitmap(300, 2, GBitmap::RGB), &GBitmap::writePNG);
   ChunkedTextureHandle a("art/wide");
   ChunkedTextureHandle b("art/wide");
   ASSERT_TRUE(a.isValid());
   EXPECT_EQ(a.getObject(), b.getObject());
   EXPECT_EQ(a.getWidth(), 300u);
   EXPECT_FALSE(ChunkedTextureHandle("art/none").isValid());
   // The 300-wide image makes two chunks. The second handle for the same name and the failed
   // lookup add none.
   EXPECT_EQ(gl.liveTextures.size(), 2u);
   const std::vector<GLCall> chunkUploads = gl.named("glTexImage2D");
   ASSERT_EQ(chunkUploads.size(), 2u);
   EXPECT_EQ(U8(chunkUploads[1].data[0]), pattern(256, 0, 0)); // the second chunk starts at x 256
   a.unlock();
   b.unlock();
   EXPECT_EQ(ChunkedTextureManager::getFirst(), nullptr);
   EXPECT_TRUE(gl.liveTextures.empty());
}

// A default-constructed bitmap has no pixels to read, yet registration succeeds and reports 1 x 1.
// The three types take it through the plain path, the adding of mip levels and the halving of bump
// values.
TEST_F(TextureManagerTest, EmptyBitmapRegistersWithoutPixels)
{
   for (U32 type : {U32(BitmapTexture), U32(MeshTexture), U32(InvertedBumpTexture)})
   {
      TextureHandle handle(TextureManager::registerTexture("empty", new GBitmap, type, false));
      ASSERT_TRUE(handle.isValid());
      EXPECT_EQ(handle.getBitmapWidth(), 1u);
      EXPECT_EQ(handle.getWidth(), 1u);
   }
   // The mesh texture is still held after its handle is gone, so the hold is cleared to leave
   // nothing registered from this test.
   TextureManager::clearHolds();
}
