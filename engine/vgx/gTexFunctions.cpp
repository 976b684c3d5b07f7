// Script control of texture parameters and of the texture cache.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/core/scriptConversions.h"
#include "platform/platform.h"
#include "platformSDL/glBinding.h"
#include "vgx/gTexManager.h"
#include "vgx/gTexUpload.h"

namespace
{
constexpr GLenum GL_DONT_CARE = 0x1100;
constexpr GLenum GL_FASTEST = 0x1101;
constexpr GLenum GL_NICEST = 0x1102;
constexpr GLenum GL_TEXTURE_COMPRESSION_HINT_ARB = 0x84EF;

// Negative numbers become 0 before the cast. Otherwise -1 would turn into 4294967295 and be cut to
// the largest reduction instead of none. The upper limit is applied by the manager's setters.
U32 reductionArgument(const char* text)
{
   const S32 value = scriptAtoi(text);
   return value < 0 ? 0 : U32(value);
}
} // namespace

ConsoleFunctionGroupBegin(OpenGLTex, "Functions controlling OpenGL parameters.");

// The three reduction functions only store a level. Textures already uploaded keep their size
// until they are registered again, for example by flushTextureCache.
ConsoleFunction(setOpenGLMipReduction, void, 2, 2, "( n ) Sets mipmap reduction level, n ranges from 0-5.")
{
   TextureManager::setGeneralMipReduction(reductionArgument(argv[1]));
}

ConsoleFunction(setOpenGLSkyMipReduction, void, 2, 2, "setOpenGLSkyMipReduction(0-5);")
{
   TextureManager::setSkyMipReduction(reductionArgument(argv[1]));
}

ConsoleFunction(setOpenGLInteriorMipReduction, void, 2, 2, "setOpenGLInteriorMipReduction(0-5);")
{
   TextureManager::setInteriorMipReduction(reductionArgument(argv[1]));
}

ConsoleFunction(setOpenGLTextureCompressionHint, void, 2, 2,
                "setTextureCompressionHint(GL_DONT_CARE|GL_FASTEST|GL_NICEST);")
{
   // Text that matches neither of the other two names, in any letter case, counts as GL_DONT_CARE.
   GLenum hint = GL_DONT_CARE;
   if (Platform::stricmp(argv[1], "GL_FASTEST") == 0)
      hint = GL_FASTEST;
   else if (Platform::stricmp(argv[1], "GL_NICEST") == 0)
      hint = GL_NICEST;
   if (gGLCaps.arbTextureCompression)
      glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, hint);
}

ConsoleFunction(setOpenGLAnisotropy, void, 2, 2, "setOpenGLAnisotropy(0-1);")
{
   F32 value = F32(scriptAtof(argv[1]));
   value = value < 0 ? 0 : (value > 1 ? 1 : value);
   // The preference is stored even when the driver lacks the extension.
   TextureUpload::preferences().textureAnisotropy = value;
   // The value is a fraction of the driver's maximum: 0.5 with a maximum of 16 gives 8. The call
   // affects the texture bound at that moment.
   if (gGLCaps.anisotropicFiltering)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value * gGLCaps.maxAnisotropy);
}

// Returns how many textures were freed, not how many holds were dropped.
ConsoleFunction(clearTextureHolds, S32, 1, 1, "clearTextureHolds();")
{
   return TextureManager::clearHolds();
}

ConsoleFunction(flushTextureCache, void, 1, 1, "Flush the texture cache.")
{
   // The order matters: resurrect() does nothing unless the manager is in the killed state that
   // kill() sets.
   TextureManager::kill();
   TextureManager::resurrect();
}

ConsoleFunctionGroupEnd(OpenGLTex);
