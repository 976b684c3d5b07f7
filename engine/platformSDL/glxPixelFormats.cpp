// Pixel formats from the X server's GL framebuffer configurations. The GL library is
// asked by name at run time, like every other GL entry point; the values are the
// GLX attribute numbers of its interface.
#include "platformSDL/glxPixelFormats.h"
#include "platformSDL/sdlLibrary.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <string>

namespace
{
// Attribute names and values of the framebuffer-configuration interface.
constexpr int AttrDoubleBuffer = 5;
constexpr int AttrStereo = 6;
constexpr int AttrRedSize = 8;
constexpr int AttrGreenSize = 9;
constexpr int AttrBlueSize = 10;
constexpr int AttrAlphaSize = 11;
constexpr int AttrDepthSize = 12;
constexpr int AttrStencilSize = 13;
constexpr int AttrConfigCaveat = 0x20;
constexpr int CaveatSlow = 0x8001;
constexpr int AttrDrawableType = 0x8010;
constexpr int DrawableWindowBit = 0x1;
constexpr int AttrRenderType = 0x8011;
constexpr int RenderRGBABit = 0x1;
constexpr int AttrXRenderable = 0x8012;

typedef void* FBConfig;
typedef FBConfig* (*GetFBConfigsFn)(Display*, int, int*);
typedef int (*GetFBConfigAttribFn)(Display*, FBConfig, int, int*);
typedef int (*DefaultScreenFn)(Display*);
typedef char* (*DisplayStringFn)(Display*);
typedef int (*FreeFn)(void*);

struct GlxFunctions
{
   GetFBConfigsFn getConfigs = nullptr;
   GetFBConfigAttribFn getAttrib = nullptr;
   DefaultScreenFn defaultScreen = nullptr;
   DisplayStringFn displayString = nullptr;
   FreeFn free = nullptr;
   bool ready() const { return getConfigs && getAttrib && defaultScreen && displayString && free; }
};

/// The formats last read and the screen they are of. Every window of a screen has the
/// same ones, and reading them asks the GL library about each attribute of each format:
/// the probe window and the game window read them once between them.
struct ReadFormats
{
   std::string display;
   int screen = -1;
   std::vector<PixelFormatDescriptor> formats;
};

/// Opened once and kept: the libraries stay loaded for the process anyway.
const GlxFunctions& glxFunctions()
{
   static GlxFunctions functions = [] {
      GlxFunctions found;
      void* gl = ::dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
      void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
      if (gl)
      {
         found.getConfigs = reinterpret_cast<GetFBConfigsFn>(::dlsym(gl, "glXGetFBConfigs"));
         found.getAttrib = reinterpret_cast<GetFBConfigAttribFn>(::dlsym(gl, "glXGetFBConfigAttrib"));
      }
      if (x11)
      {
         found.defaultScreen = reinterpret_cast<DefaultScreenFn>(::dlsym(x11, "XDefaultScreen"));
         found.displayString = reinterpret_cast<DisplayStringFn>(::dlsym(x11, "XDisplayString"));
         found.free = reinterpret_cast<FreeFn>(::dlsym(x11, "XFree"));
      }
      return found;
   }();
   return functions;
}

PixelFormatDescriptor describeConfig(const GlxFunctions& glx, Display* display, FBConfig config)
{
   auto attribute = [&](int name) {
      int value = 0;
      glx.getAttrib(display, config, name, &value);
      return value;
   };
   PixelFormatDescriptor format = {};
   format.size = sizeof(PixelFormatDescriptor);
   format.version = 1;
   format.flags = PixelFormat::DrawToWindow | PixelFormat::SupportOpenGL;
   if (attribute(AttrDoubleBuffer))
      format.flags |= PixelFormat::DoubleBuffer;
   if (attribute(AttrStereo))
      format.flags |= PixelFormat::Stereo;
   // Only configurations the driver marks slow count as unaccelerated: a software
   // renderer that is all there is still runs the game.
   if (attribute(AttrConfigCaveat) == CaveatSlow)
      format.flags |= PixelFormat::Generic;
   format.pixelType = (attribute(AttrRenderType) & RenderRGBABit) ? PixelFormat::TypeRGBA : PixelFormat::TypeColorIndex;
   format.redBits = U8(attribute(AttrRedSize));
   format.greenBits = U8(attribute(AttrGreenSize));
   format.blueBits = U8(attribute(AttrBlueSize));
   format.alphaBits = U8(attribute(AttrAlphaSize));
   const int colorBits = format.redBits + format.greenBits + format.blueBits;
   // A 24-bit X display is what other systems call 32-bit colour.
   format.colorBits = U8(colorBits == 24 ? 32 : colorBits);
   format.depthBits = U8(attribute(AttrDepthSize));
   format.stencilBits = U8(attribute(AttrStencilSize));
   return format;
}
} // namespace

namespace GlxPixelFormats
{
std::vector<PixelFormatDescriptor> describe(SDL_Window* window)
{
   std::vector<PixelFormatDescriptor> formats;
   SDL_SysWMinfo info;
   SDL_VERSION(&info.version);
   const GlxFunctions& glx = glxFunctions();
   if (!window || !sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !glx.ready())
      return formats;
   Display* display = info.info.x11.display;
   const int screen = glx.defaultScreen(display);
   const char* displayName = glx.displayString(display);
   static ReadFormats read;
   if (displayName && read.display == displayName && read.screen == screen)
      return read.formats;
   int count = 0;
   FBConfig* configs = glx.getConfigs(display, screen, &count);
   if (!configs)
      return formats;
   for (int i = 0; i < count; ++i)
   {
      int drawable = 0, renderable = 0;
      glx.getAttrib(display, configs[i], AttrDrawableType, &drawable);
      glx.getAttrib(display, configs[i], AttrXRenderable, &renderable);
      if ((drawable & DrawableWindowBit) && renderable)
         formats.push_back(describeConfig(glx, display, configs[i]));
   }
   glx.free(configs);
   if (displayName)
      read = {displayName, screen, formats};
   return formats;
}
} // namespace GlxPixelFormats
