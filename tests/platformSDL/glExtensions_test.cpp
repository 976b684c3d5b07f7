/*
 * Checks how the driver's extension texts become GLCapabilities flags, bound functions, console
 * reports and script variables. The fixture loads the libraries, then each test sets fields of the
 * fake driver, calls detectExtensions() and reads the results. The flags in gGLCaps and the script
 * variables are global and outlive a test, so a result counts only after the test's own detection.
 */
#include "harness/consoleHarness.h"
#include "harness/fakeGLDriver.h"
#include "platformSDL/glBinding.h"

#include <gtest/gtest.h>

using morvel::test::ConsoleCapture;
using morvel::test::FakeGLDriver;

namespace
{
class GLExtensionsTest : public ::testing::Test
{
protected:
   // Loading comes first and leaves the extension functions as stubs; detection binds them later.
   GLExtensionsTest()
   {
      morvel::test::startConsole();
      GLBinding::load("opengl32", "glu32");
   }

   std::vector<std::string> at(U32 level) const
   {
      std::vector<std::string> out;
      for (const auto& message : capture.messages())
         if (message.level == level)
            out.push_back(message.text);
      return out;
   }

   FakeGLDriver driver;
   ConsoleCapture capture;
};
} // namespace

TEST_F(GLExtensionsTest, FlagsComeFromTheExtensionTexts)
{
   // Each row names its flag by a pointer to member. The false rows show that a related name is
   // not enough: GL_EXT_blend_color does not set blendMinMax, and a WGL extension counts only in
   // the WGL text.
   const struct
   {
      const char* extensions;
      const char* wglExtensions;
      bool GLCapabilities::*flag;
      bool expected;
   } cases[] = {
      {"GL_ARB_multitexture", "", &GLCapabilities::multitexture, true},
      {"GL_EXT_texture_env_add", "", &GLCapabilities::textureEnvAdd, true},
      {"GL_ARB_texture_env_add", "", &GLCapabilities::textureEnvAdd, true},
      {"GL_SGIS_texture_edge_clamp", "", &GLCapabilities::textureEdgeClamp, true},
      {"GL_NV_vertex_array_range", "", &GLCapabilities::vertexArrayRange, true},
      {"GL_EXT_blend_minmax", "", &GLCapabilities::blendMinMax, true},
      {"GL_EXT_blend_color", "", &GLCapabilities::blendMinMax, false},
      {"WGL_EXT_swap_control", "", &GLCapabilities::swapControl, false},
      {"", "WGL_EXT_swap_control", &GLCapabilities::swapControl, true},
      {"", "WGL_ARB_multisample", &GLCapabilities::multisample, true},
      {"GL_EXT_texture_compression_s3tc", "", &GLCapabilities::s3tcTextureCompression, true},
      {"GL_EXT_texture_compression_s3tc", "", &GLCapabilities::arbTextureCompression, false},
      {"GL_EXT_framebuffer_object GL_MESA_framebuffer_flip_y", "", &GLCapabilities::framebufferFlipY, true},
      {"GL_EXT_framebuffer_object", "", &GLCapabilities::framebufferFlipY, false},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::string(c.extensions) + " / " + c.wglExtensions);
      // Detection runs again for each row on the same loaded libraries, so it must also clear
      // flags. blendMinMax is set by one row and has to be false again in the next.
      driver.extensions = c.extensions;
      driver.wglExtensions = c.wglExtensions;
      EXPECT_TRUE(GLBinding::detectExtensions());
      EXPECT_EQ(gGLCaps.*c.flag, c.expected);
   }
}

TEST_F(GLExtensionsTest, FoundGroupsAreBoundAndTheReportListsEnabledThenDisabledFeatures)
{
   driver.extensions = "GL_ARB_multitexture GL_EXT_texture_filter_anisotropic GL_EXT_fog_coord";
   driver.wglExtensions = "WGL_EXT_swap_control";
   driver.maxTextureUnits = 3;
   driver.maxAnisotropy = 16;
   GLBinding::detectExtensions();

   EXPECT_FALSE(GLBinding::isStub("glActiveTextureARB"));
   EXPECT_FALSE(GLBinding::isStub("glFogCoordfEXT"));
   EXPECT_FALSE(GLBinding::isStub("wglSwapIntervalEXT"));
   // The text does not name compiled vertex arrays, so this function stays a stub.
   EXPECT_TRUE(GLBinding::isStub("glLockArraysEXT"));
   EXPECT_EQ(gGLCaps.maxTextureUnits, 3);
   EXPECT_EQ(gGLCaps.maxAnisotropy, 16.0f);

   // The order is the report's own: fog comes before anisotropy although the driver's text has
   // them the other way round. WGL_ARB_pixel_format is listed although the text set here does not
   // name it, and an empty line ends the list.
   EXPECT_EQ(at(0), (std::vector<std::string>{
                       "OpenGL Init: Enabled Extensions",
                       "  ARB_multitexture (Max Texture Units: 3)",
                       "  EXT_fog_coord",
                       "  EXT_texture_filter_anisotropic (Max anisotropy: 16)",
                       "  WGL_EXT_swap_control",
                       "  WGL_ARB_pixel_format",
                       "",
                    }));
   // Disabled features are reported at level 1, so the level separates the two lists.
   const std::vector<std::string> disabled = at(1);
   ASSERT_FALSE(disabled.empty());
   EXPECT_EQ(disabled.front(), "OpenGL Init: Disabled Extensions");
   EXPECT_EQ(disabled[1], "  EXT_blend_color");
   EXPECT_EQ(disabled.back(), "  WGL_ARB_multisample");
   // A feature listed as enabled must not turn up here as well.
   EXPECT_EQ(std::count(disabled.begin(), disabled.end(), "  ARB_multitexture"), 0);
   EXPECT_EQ(std::count(disabled.begin(), disabled.end(), "  WGL_ARB_pixel_format"), 0);

   EXPECT_TRUE(Con::getBoolVariable("$FogCoordSupported"));
   EXPECT_TRUE(Con::getBoolVariable("$AnisotropySupported"));
   EXPECT_TRUE(Con::getBoolVariable("$SwapIntervalSupported"));
   EXPECT_FALSE(Con::getBoolVariable("$PalettedTextureSupported"));
}

TEST_F(GLExtensionsTest, WithoutMultitextureThereIsOneTextureUnit)
{
   // The driver offers eight units, but without the multitexture extension that number is not
   // used.
   driver.maxTextureUnits = 8;
   GLBinding::detectExtensions();
   EXPECT_EQ(gGLCaps.maxTextureUnits, 1);
}

TEST_F(GLExtensionsTest, FunctionsMissingFromTheDriverKeepTheFlagAndWarn)
{
   driver.extensions = "GL_EXT_compiled_vertex_array";
   driver.wglExtensions = "WGL_EXT_swap_control";
   // One function is missing from each extension; its partner can still be found.
   driver.missingDriverFunctions = {"glUnlockArraysEXT", "wglGetSwapIntervalEXT"};
   GLBinding::detectExtensions();
   // The flags follow the extension texts alone, so a set flag does not prove that each function
   // was bound.
   EXPECT_TRUE(gGLCaps.compiledVertexArrays);
   EXPECT_TRUE(gGLCaps.swapControl);
   // Only the lines naming functions are at level 2. The closing lines checked below have another
   // level, or this exact comparison would fail.
   EXPECT_EQ(at(2), (std::vector<std::string>{" Missing OpenGL extension 'glUnlockArraysEXT'",
                                               " Missing WGLEXT function 'wglGetSwapIntervalEXT'"}));
   EXPECT_TRUE(capture.contains("You are missing some OpenGL Extensions.  This is bad."));
   EXPECT_TRUE(capture.contains("You are missing some WGLEXT Functions.  That's possibly VERY bad."));
}

TEST_F(GLExtensionsTest, WithoutTheExtensionStringFunctionEveryContextExtensionIsOff)
{
   // The text set below names both extensions, but without the function that returns it the
   // detection cannot read it.
   driver.wglExtensionsOffered = false;
   driver.wglExtensions = "WGL_EXT_swap_control WGL_ARB_multisample";
   GLBinding::detectExtensions();
   EXPECT_FALSE(gGLCaps.swapControl);
   EXPECT_FALSE(gGLCaps.multisample);
}

TEST_F(GLExtensionsTest, APalettedTexturePreferenceTheDriverCannotHonourBecomes16BitTextures)
{
   // Preferences keep their values between tests, so both are set to a known start.
   Con::setBoolVariable("$pref::OpenGL::forcePalettedTexture", true);
   Con::setBoolVariable("$pref::OpenGL::force16BitTexture", false);
   driver.extensions = "GL_EXT_paletted_texture";
   GLBinding::detectExtensions();
   EXPECT_TRUE(Con::getBoolVariable("$pref::OpenGL::forcePalettedTexture"));

   // The same preference now meets a driver without paletted textures: it is switched off and
   // 16-bit textures are switched on in its place.
   driver.extensions = "";
   GLBinding::detectExtensions();
   EXPECT_FALSE(Con::getBoolVariable("$pref::OpenGL::forcePalettedTexture"));
   EXPECT_TRUE(Con::getBoolVariable("$pref::OpenGL::force16BitTexture"));
}

TEST_F(GLExtensionsTest, UnloadingClearsSwapControlButNotItsScriptVariableNorOtherFlags)
{
   driver.extensions = "GL_ARB_multitexture";
   driver.wglExtensions = "WGL_EXT_swap_control WGL_ARB_multisample";
   GLBinding::detectExtensions();
   GLBinding::unload();
   // Both flags of context extensions are cleared, while multitexture stays set although its
   // functions are stubs again. After unloading, a set flag therefore does not mean that the
   // functions can be used.
   EXPECT_FALSE(gGLCaps.swapControl);
   EXPECT_FALSE(gGLCaps.multisample);
   EXPECT_TRUE(gGLCaps.multitexture);
   EXPECT_TRUE(Con::getBoolVariable("$SwapIntervalSupported"));
   EXPECT_TRUE(GLBinding::isStub("glActiveTextureARB"));
}
