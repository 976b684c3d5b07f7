// The context functions over SDL. Contexts are always compatibility contexts: the
// engine draws with the fixed-function OpenGL 1.x interface.
#include "platformSDL/wglShim.h"

#include "platform/platform.h"
#include "platformSDL/glxPixelFormats.h"
#include "platformSDL/sdlLibrary.h"

#include <algorithm>

namespace
{
/// Every drawing surface handed out and not yet released.
std::vector<GLDeviceContext*> gContexts;

// SDL's context pointer travels unwrapped under the engine's type, so null stays null both ways
// and nothing extra needs freeing.
GLRenderContext* toHandle(SDL_GLContext context)
{
   return static_cast<GLRenderContext*>(context);
}

SDL_GLContext fromHandle(GLRenderContext* context)
{
   return static_cast<SDL_GLContext>(context);
}

// Reads the list once per surface. The separate flag keeps an empty answer from being asked for
// again, and the returned reference lives only as long as dc.
const std::vector<PixelFormatDescriptor>& formatsOf(GLDeviceContext* dc)
{
   if (!dc->formatsRead)
   {
      dc->formats = GlxPixelFormats::describe(dc->window);
      dc->formatsRead = true;
   }
   return dc->formats;
}

/// The window's framebuffer is chosen from these attributes when its context is made.
void requestFormat(const PixelFormatDescriptor& format)
{
   // These attributes are SDL-wide, not tied to a surface, so they outlast the GLDeviceContext
   // they came from and hold until they are set again.
   sdl().GL_SetAttribute(SDL_GL_RED_SIZE, format.redBits);
   sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, format.greenBits);
   sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blueBits);
   sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
   sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
   sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (format.flags & PixelFormat::DoubleBuffer) ? 1 : 0);
   sdl().GL_SetAttribute(SDL_GL_STEREO, (format.flags & PixelFormat::Stereo) ? 1 : 0);
}

WglBool copyContext(GLRenderContext*, GLRenderContext*, GLuint)
{
   return 0;
}

GLRenderContext* createContext(GLDeviceContext* dc)
{
   if (!dc || !dc->window)
      return nullptr;
   sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
   // Making a context makes it current in SDL; a new context here is not current yet.
   SDL_Window* previousWindow = sdl().GL_GetCurrentWindow();
   // Remember what was current before creation replaces it. The restore runs even if creation
   // failed, and with no previous context it leaves none current.
   SDL_GLContext previous = sdl().GL_GetCurrentContext();
   SDL_GLContext context = sdl().GL_CreateContext(dc->window);
   sdl().GL_MakeCurrent(previous ? previousWindow : nullptr, previous);
   return toHandle(context);
}

WglBool deleteContext(GLRenderContext* context)
{
   if (!context)
      return 0;
   sdl().GL_DeleteContext(fromHandle(context));
   return 1;
}

GLRenderContext* getCurrentContext()
{
   return toHandle(sdl().GL_GetCurrentContext());
}

// getDC() makes a new record per call, so one window can have several; the earliest one not yet
// released is returned.
GLDeviceContext* getCurrentDC()
{
   SDL_Window* window = sdl().GL_GetCurrentWindow();
   for (GLDeviceContext* dc : gContexts)
      if (window && dc->window == window)
         return dc;
   return nullptr;
}

// A null context means unbind, and is tested first so that dc may be null then. SDL returns 0 on
// success, hence the comparisons.
WglBool makeCurrent(GLDeviceContext* dc, GLRenderContext* context)
{
   if (!context)
      return sdl().GL_MakeCurrent(nullptr, nullptr) == 0;
   if (!dc || !dc->window)
      return 0;
   return sdl().GL_MakeCurrent(dc->window, fromHandle(context)) == 0;
}

WglBool shareLists(GLRenderContext*, GLRenderContext*)
{
   return 0;
}

WglBool describeLayerPlane(GLDeviceContext*, S32, S32, U32, void*)
{
   return 0;
}

// Indices start at 1 and the return value is the number of formats. With 12 formats, index 12
// copies formats[11] and returns 12, while 0 and 13 return 0. A null out or too small a size skips
// the copy but still returns the count.
S32 describePixelFormat(GLDeviceContext* dc, S32 index, U32 size, PixelFormatDescriptor* out)
{
   if (!dc)
      return 0;
   const std::vector<PixelFormatDescriptor>& formats = formatsOf(dc);
   const S32 count = S32(formats.size());
   if (index < 1 || index > count)
      return 0;
   if (out && size >= sizeof(PixelFormatDescriptor))
      *out = formats[index - 1];
   return count;
}

// Takes the first format that meets the request, not the closest: all requested flags, the same
// pixel type, and at least the requested bits. Asking for 16 colour, 16 depth and 8 stencil bits
// passes over 32/24/0 and accepts 32/24/8. The result is a 1-based index, with 0 for no match.
S32 choosePixelFormat(GLDeviceContext* dc, const PixelFormatDescriptor* request)
{
   if (!dc || !request)
      return 0;
   const std::vector<PixelFormatDescriptor>& formats = formatsOf(dc);
   for (U32 i = 0; i < formats.size(); ++i)
   {
      const PixelFormatDescriptor& format = formats[i];
      if ((format.flags & request->flags) == request->flags && format.pixelType == request->pixelType &&
          format.colorBits >= request->colorBits && format.depthBits >= request->depthBits &&
          format.stencilBits >= request->stencilBits)
         return S32(i + 1);
   }
   return 0;
}

S32 getPixelFormat(GLDeviceContext* dc)
{
   return dc ? dc->pixelFormat : 0;
}

// The caller's descriptor is ignored; the format is looked up again by index. That lookup also
// rejects a null dc and an out-of-range index, so nothing is changed in those cases.
WglBool setPixelFormat(GLDeviceContext* dc, S32 index, const PixelFormatDescriptor*)
{
   PixelFormatDescriptor format;
   if (!describePixelFormat(dc, index, sizeof(format), &format))
      return 0;
   requestFormat(format);
   dc->pixelFormat = index;
   return 1;
}

WglBool swapBuffers(GLDeviceContext* dc)
{
   if (!dc || !dc->window)
      return 0;
   sdl().GL_SwapWindow(dc->window);
   return 1;
}

// Each name here must be backed by entries in ExtensionFunctions: the first by this query itself,
// the second by the two swap-interval functions.
const char* getExtensionsString(GLDeviceContext*)
{
   return "WGL_ARB_extensions_string WGL_EXT_swap_control";
}

WglBool swapInterval(S32 interval)
{
   return sdl().GL_SetSwapInterval(interval) == 0;
}

S32 getSwapInterval()
{
   return sdl().GL_GetSwapInterval();
}

GLProc getProcAddress(const char* name);

struct NamedFunction
{
   const char* name;
   GLProc address;
};

// Brings differing signatures to one pointer type for the tables; a caller must cast back to the
// true type before calling.
template <class F>
GLProc proc(F function)
{
   return reinterpret_cast<GLProc>(function);
}

const NamedFunction ContextFunctions[] = {
   {"wglCopyContext", proc(copyContext)},
   {"wglCreateContext", proc(createContext)},
   {"wglDeleteContext", proc(deleteContext)},
   {"wglGetCurrentContext", proc(getCurrentContext)},
   {"wglGetCurrentDC", proc(getCurrentDC)},
   {"wglGetProcAddress", proc(getProcAddress)},
   {"wglMakeCurrent", proc(makeCurrent)},
   {"wglShareLists", proc(shareLists)},
   {"wglDescribeLayerPlane", proc(describeLayerPlane)},
   {"wglChoosePixelFormat", proc(choosePixelFormat)},
   {"wglDescribePixelFormat", proc(describePixelFormat)},
   {"wglGetPixelFormat", proc(getPixelFormat)},
   {"wglSetPixelFormat", proc(setPixelFormat)},
   {"wglSwapBuffers", proc(swapBuffers)},
};

/// The extensions this layer offers itself, found through the driver lookup.
const NamedFunction ExtensionFunctions[] = {
   {"wglGetExtensionsStringARB", proc(getExtensionsString)},
   {"wglSwapIntervalEXT", proc(swapInterval)},
   {"wglGetSwapIntervalEXT", proc(getSwapInterval)},
};

template <size_t N>
GLProc findIn(const NamedFunction (&table)[N], const char* name)
{
   for (const NamedFunction& function : table)
      if (Platform::strcmp(function.name, name) == 0)
         return function.address;
   return nullptr;
}

// Extensions of this layer win over the driver's. Other names starting with wgl give null, even
// wglCreateContext, which is reached through WglShim::find() instead.
GLProc getProcAddress(const char* name)
{
   if (!name)
      return nullptr;
   if (GLProc own = findIn(ExtensionFunctions, name))
      return own;
   // Context-function names of other systems are not the driver's to give.
   if (Platform::strncmp(name, "wgl", 3) == 0)
      return nullptr;
   return reinterpret_cast<GLProc>(sdl().GL_GetProcAddress(name));
}
} // namespace

namespace WglShim
{
GLProc find(const char* name)
{
   return name ? findIn(ContextFunctions, name) : nullptr;
}

GLDeviceContext* getDC(SDL_Window* window)
{
   if (!window)
      return nullptr;
   GLDeviceContext* dc = new GLDeviceContext;
   dc->window = window;
   gContexts.push_back(dc);
   return dc;
}

// Looking the pointer up first makes null and unlisted surfaces a no-op, so only records made by
// getDC() are deleted.
void releaseDC(GLDeviceContext* dc)
{
   auto found = std::find(gContexts.begin(), gContexts.end(), dc);
   if (found == gContexts.end())
      return;
   gContexts.erase(found);
   delete dc;
}
} // namespace WglShim
