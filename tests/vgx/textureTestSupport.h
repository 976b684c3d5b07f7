#pragma once
// Fixture for texture and drawing tests without a display: console, resource manager
// with the image readers, the texture manager, and a recording GL table. Driver
// capabilities start cleared and are restored afterwards.
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "harness/recordingGL.h"
#include "platformSDL/glBinding.h"
#include "vgx/bitmapResources.h"
#include "vgx/gBitmap.h"
#include "vgx/gTexManager.h"
#include "vgx/imageFiles.h"

namespace morvel::test
{
class TextureTest : public ConsoleTest
{
protected:
   TextureTest() : mSavedCaps(gGLCaps)
   {
      gGLCaps = GLCapabilities();
      ResourceManager::create();
      registerBitmapResourceTypes();
      TextureManager::create();
   }
   ~TextureTest() override
   {
      TextureManager::preDestroy();
      TextureManager::destroy();
      ResourceManager::destroy();
      gGLCaps = mSavedCaps;
      Con::evaluate("$pref::OpenGL::force16BitTexture = 0; $pref::OpenGL::forcePalettedTexture = 0;"
                    "$pref::OpenGL::allowCompression = 0; $pref::OpenGL::disableSubImage = 0;"
                    "$pref::OpenGL::textureTrilinear = 0; $pref::OpenGL::textureAnisotropy = 0;");
      for (const char* reset : {"setOpenGLMipReduction(0);", "setOpenGLSkyMipReduction(0);",
                                "setOpenGLInteriorMipReduction(0);"})
         Con::evaluate(reset);
   }

   /// Writes an image file through one of GBitmap's writers.
   void writeImage(const std::string& name, const GBitmap& bitmap, bool (GBitmap::*writer)(Stream&) const)
   {
      tempDir.writeFile(name, imagefiles::writeWith(bitmap, writer));
   }
   /// A new bitmap filled with a pattern (the caller or the manager owns it).
   static GBitmap* newPattern(U32 width, U32 height, GBitmap::BitmapFormat format = GBitmap::RGB)
   {
      return new GBitmap(imagefiles::patternBitmap(width, height, format));
   }
   /// The value a texture parameter was last given.
   double lastParameter(GLenum pname) const
   {
      double value = -1;
      for (const GLCall& call : gl.calls)
         if ((call.name == "glTexParameteri" || call.name == "glTexParameterf") && call.arg(1) == pname)
            value = call.arg(2);
      return value;
   }

   RecordingGL gl;

private:
   GLCapabilities mSavedCaps;
};
} // namespace morvel::test
