// Extension detection: what the current driver offers, the extension groups bound for
// it, the report printed at every activation and the script variables.
#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/glBinding.h"

namespace
{
// True when `part` occurs anywhere in `text`. A null `text`, which glGetString returns on failure,
// gives false, so each feature looked up in it counts as absent.
bool contains(const char* text, const char* part)
{
   return text && Platform::strstr(text, part);
}

/// One line of the report, in report order.
struct ReportedFeature
{
   // Label for the console only. Detection searches for its own strings, so a label may be
   // shortened or, like "(ARB|EXT)_texture_env_add", stand for two extensions.
   const char* name;
   // A pointer to member rather than a value, so the constant table can be read against gGLCaps as
   // it stands at each report.
   bool GLCapabilities::*flag;
};
// Row order is print order. A flag without a row, such as vertexBufferObject or framebufferObject,
// is still detected but never printed.
const ReportedFeature ReportOrder[] = {
   {"ARB_multitexture", &GLCapabilities::multitexture},
   {"EXT_blend_color", &GLCapabilities::blendColor},
   {"EXT_blend_minmax", &GLCapabilities::blendMinMax},
   {"EXT_paletted_texture", &GLCapabilities::palettedTexture},
   {"EXT_compiled_vertex_array", &GLCapabilities::compiledVertexArrays},
   {"EXT_preserved_draw", &GLCapabilities::preservedDraw},
   {"NV_vertex_array_range", &GLCapabilities::vertexArrayRange},
   {"EXT_texture_env_combine", &GLCapabilities::textureEnvCombine},
   {"EXT_packed_pixels", &GLCapabilities::packedPixels},
   {"EXT_fog_coord", &GLCapabilities::fogCoord},
   {"ARB_texture_compression", &GLCapabilities::arbTextureCompression},
   {"EXT_texture_compression_s3tc", &GLCapabilities::s3tcTextureCompression},
   {"3DFX_texture_compression_FXT1", &GLCapabilities::fxt1TextureCompression},
   {"(ARB|EXT)_texture_env_add", &GLCapabilities::textureEnvAdd},
   {"EXT_texture_filter_anisotropic", &GLCapabilities::anisotropicFiltering},
   {"WGL_EXT_swap_control", &GLCapabilities::swapControl},
   {"WGL_ARB_pixel_format", &GLCapabilities::arbPixelFormat},
   {"WGL_ARB_multisample", &GLCapabilities::multisample},
};

// Walks the table twice, first for flags that are set, then for those that are clear, so each row
// is printed under exactly one heading. It only reads gGLCaps, so all flags and both limits must
// be filled in before the call.
void printReport()
{
   Con::printf("OpenGL Init: Enabled Extensions");
   for (const ReportedFeature& feature : ReportOrder)
   {
      if (!(gGLCaps.*feature.flag))
         continue;
      // Rows are recognised by their flag pointer, not by label, so rewording a label doesn't lose
      // the limit printed beside it.
      if (feature.flag == &GLCapabilities::multitexture)
         Con::printf("  %s (Max Texture Units: %d)", feature.name, gGLCaps.maxTextureUnits);
      else if (feature.flag == &GLCapabilities::anisotropicFiltering)
         Con::printf("  %s (Max anisotropy: %g)", feature.name, gGLCaps.maxAnisotropy);
      else
         Con::printf("  %s", feature.name);
   }
   Con::warnf("OpenGL Init: Disabled Extensions");
   for (const ReportedFeature& feature : ReportOrder)
   {
      if (gGLCaps.*feature.flag)
         continue;
      // A missing WGL_ARB_pixel_format is listed as plain output, while the other missing features
      // are listed as warnings.
      if (feature.flag == &GLCapabilities::arbPixelFormat)
         Con::printf("  %s", feature.name);
      else
         Con::warnf("  %s", feature.name);
   }
   Con::printf("%s", "");
}

/// The context-function extensions, named in their own extension text.
void detectWGLExtensions()
{
   using namespace GLBinding;
   // The query function is itself an extension, so its group has to be bound before the text can
   // be asked for. If that fails, the three flags are cleared explicitly, because gGLCaps is
   // global and could still hold the values of an earlier activation.
   if (!bindWGLExtensions(groupBit(WglExtString)))
   {
      gGLCaps.swapControl = false;
      gGLCaps.arbPixelFormat = false;
      gGLCaps.multisample = false;
      return;
   }
   const char* text = wglGetExtensionsStringARB(gDeviceContext);
   gGLCaps.swapControl = contains(text, "WGL_EXT_swap_control");
   gGLCaps.arbPixelFormat = contains(text, "WGL_ARB_pixel_format");
   gGLCaps.multisample = contains(text, "WGL_ARB_multisample");
   GroupSet groups = 0;
   // Only groups whose extension was found are requested, so a failed bind below concerns
   // functions the driver claims to offer, not features it lacks.
   if (gGLCaps.swapControl)
      groups |= groupBit(WglExtSwapInterval);
   if (gGLCaps.arbPixelFormat)
      groups |= groupBit(WglExtPixelFormat);
   if (gGLCaps.multisample)
      groups |= groupBit(WglExtMultisample);
   if (!bindWGLExtensions(groups))
      Con::warnf("You are missing some WGLEXT Functions.  That's possibly VERY bad.");
}
} // namespace

namespace GLBinding
{
// Needs a current GL context, since the extension text and both limits are read from it. Flags are
// set first, then the matching groups bound, then the limits queried; the report and script
// variables come last because they read the results. Returns true even when a bind failed, which
// is only warned about.
bool detectExtensions()
{
   const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

   // Features with entry points of their own: the group is bound only when present.
   const struct
   {
      const char* extension;
      bool GLCapabilities::*flag;
      // GroupCount serves as "no group" here: the feature gets its flag but nothing is bound for
      // it.
      Group group;
   } withFunctions[] = {
      {"GL_EXT_paletted_texture", &GLCapabilities::palettedTexture, ExtPalettedTexture},
      {"GL_EXT_compiled_vertex_array", &GLCapabilities::compiledVertexArrays, ExtCompiledVertexArray},
      {"GL_EXT_preserved_draw", &GLCapabilities::preservedDraw, ExtPreservedDraw},
      {"GL_ARB_multitexture", &GLCapabilities::multitexture, ExtMultitexture},
      {"GL_EXT_blend_color", &GLCapabilities::blendColor, ExtBlendColor},
      {"GL_EXT_blend_minmax", &GLCapabilities::blendMinMax, ExtBlendEquation},
      {"GL_EXT_fog_coord", &GLCapabilities::fogCoord, ExtFogCoord},
      {"GL_EXT_texture_compression_s3tc", &GLCapabilities::s3tcTextureCompression, GroupCount},
      {"GL_ARB_texture_compression", &GLCapabilities::arbTextureCompression, ExtTextureCompression},
      {"NV_vertex_array_range", &GLCapabilities::vertexArrayRange, ExtVertexArrayRange},
      {"GL_ARB_vertex_buffer_object", &GLCapabilities::vertexBufferObject, ExtVertexBufferObject},
      {"GL_EXT_framebuffer_object", &GLCapabilities::framebufferObject, ExtFramebufferObject},
      {"GL_MESA_framebuffer_flip_y", &GLCapabilities::framebufferFlipY, MesaFramebufferFlipY},
      {"3DFX_texture_compression_FXT1", &GLCapabilities::fxt1TextureCompression, GroupCount},
   };
   GroupSet groups = 0;
   // For example, if the text holds only GL_ARB_multitexture and GL_EXT_texture_compression_s3tc,
   // both flags become true, but `groups` ends up with just the ExtMultitexture bit. Flags of
   // absent extensions are overwritten with false, so nothing carries over from a previous driver.
   for (const auto& feature : withFunctions)
   {
      gGLCaps.*feature.flag = contains(text, feature.extension);
      if (gGLCaps.*feature.flag && feature.group != GroupCount)
         groups |= groupBit(feature.group);
   }
   if (!bindExtensions(groups))
      Con::warnf("You are missing some OpenGL Extensions.  This is bad.");

   gGLCaps.packedPixels = contains(text, "GL_EXT_packed_pixels");
   gGLCaps.textureEnvCombine = contains(text, "GL_EXT_texture_env_combine");
   // Either extension name is enough to set the flag; the same goes for textureEnvAdd below.
   gGLCaps.textureEdgeClamp =
      contains(text, "GL_EXT_texture_edge_clamp") || contains(text, "GL_SGIS_texture_edge_clamp");
   gGLCaps.textureEnvAdd = contains(text, "GL_ARB_texture_env_add") || contains(text, "GL_EXT_texture_env_add");
   gGLCaps.anisotropicFiltering = contains(text, "GL_EXT_texture_filter_anisotropic");
   // The limit is an enum of the extension, so it is queried only when that is present. Otherwise
   // maxAnisotropy keeps its old value; check the flag before using it.
   if (gGLCaps.anisotropicFiltering)
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gGLCaps.maxAnisotropy);

   // One unit is the answer without multitexture. Setting it first also replaces a count left by
   // an earlier activation.
   gGLCaps.maxTextureUnits = 1;
   if (gGLCaps.multitexture)
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &gGLCaps.maxTextureUnits);

   detectWGLExtensions();
   printReport();

   // These follow detectWGLExtensions because the swap interval and multisample variables come
   // from flags set there.
   Con::setBoolVariable("$FogCoordSupported", gGLCaps.fogCoord);
   Con::setBoolVariable("$TextureCompressionSupported", gGLCaps.arbTextureCompression);
   Con::setBoolVariable("$AnisotropySupported", gGLCaps.anisotropicFiltering);
   Con::setBoolVariable("$PalettedTextureSupported", gGLCaps.palettedTexture);
   Con::setBoolVariable("$SwapIntervalSupported", gGLCaps.swapControl);
   Con::setBoolVariable("$MultisampleSupported", gGLCaps.multisample);

   // A preference for paletted textures can't be met without the extension, so it is switched off
   // and 16-bit textures are forced instead. The preference variables themselves change, so later
   // readers see the replacement.
   if (!gGLCaps.palettedTexture && Con::getBoolVariable("$pref::OpenGL::forcePalettedTexture"))
   {
      Con::setBoolVariable("$pref::OpenGL::forcePalettedTexture", false);
      Con::setBoolVariable("$pref::OpenGL::force16BitTexture", true);
   }
   return true;
}
} // namespace GLBinding
