// The GL entry-point table: its stubs, the records that bind it by name, and loading
// and unloading the libraries it is filled from.
#include "platformSDL/glBinding.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/glStateCache.h"
#include "platformSDL/libraryLoader.h"

#include <string_view>
#include <type_traits>
#include <unordered_set>

namespace
{
/// The stubs that have reported their first call. Code that draws every frame without
/// a device would otherwise repeat each report thousands of times a second.
std::unordered_set<std::string_view>& reportedStubs()
{
   static std::unordered_set<std::string_view> reported;
   return reported;
}

void reportStubCall(GLBinding::Group group, const char* name)
{
   if (!reportedStubs().insert(name).second)
      return;
   switch (group)
   {
   case GLBinding::WglPrefixed:
      // The message names the function as the engine calls it, whatever the prefix.
      Con::printf("Could not load this WGLD3D function: wgl%s", name + 3);
      break;
   case GLBinding::Wgl:
      Con::printf("Could not load this WGL function: %s", name);
      break;
   case GLBinding::WglExtString:
   case GLBinding::WglExtSwapInterval:
   case GLBinding::WglExtPixelFormat:
   case GLBinding::WglExtMultisample:
   case GLBinding::WglExt3DfxGamma:
      Con::printf("Could not load this WGLEXT function: %s", name);
      break;
   default:
      Con::printf("Could not load this GL function: %s", name);
      break;
   }
}

template <class R>
R stubResult(const char* name)
{
   if constexpr (std::is_void_v<R>)
      return;
   else if constexpr (std::is_pointer_v<R>)
      return nullptr;
   else
   {
      // Callers of the preserved-draw begin test for all bits set, not for zero.
      if (Platform::strcmp(name, "glBeginPreserveDrawEXT") == 0)
         return R(-1);
      return R(0);
   }
}
} // namespace

namespace Stubs
{
#define MORVEL_GL_DEFINE_STUB(group, name, result, params)  \
   static result name params                                \
   {                                                        \
      reportStubCall(GLBinding::group, #name);              \
      return stubResult<result>(#name);                     \
   }
MORVEL_GL_ENTRY_POINTS(MORVEL_GL_DEFINE_STUB)
#undef MORVEL_GL_DEFINE_STUB
} // namespace Stubs

namespace GLTable
{
#define MORVEL_GL_DEFINE_POINTER(group, name, result, params) result(*name) params = Stubs::name;
MORVEL_GL_ENTRY_POINTS(MORVEL_GL_DEFINE_POINTER)
#undef MORVEL_GL_DEFINE_POINTER
} // namespace GLTable

GLCapabilities gGLCaps;

namespace
{
struct EntryPoint
{
   GLBinding::Group group;
   const char* name;
   GLProc stub;
   void (*assign)(GLProc address);
   GLProc (*current)();
};

const EntryPoint EntryPoints[] = {
#define MORVEL_GL_ENTRY_RECORD(group, name, result, params)                                               \
   {GLBinding::group, #name, reinterpret_cast<GLProc>(&Stubs::name),                                  \
    [](GLProc address) { GLTable::name = reinterpret_cast<decltype(GLTable::name)>(address); },       \
    [] { return reinterpret_cast<GLProc>(GLTable::name); }},
   MORVEL_GL_ENTRY_POINTS(MORVEL_GL_ENTRY_RECORD)
#undef MORVEL_GL_ENTRY_RECORD
};
constexpr U32 EntryPointCount = sizeof(EntryPoints) / sizeof(EntryPoints[0]);
static_assert(EntryPointCount == 410, "every GL, GLU and context entry point has one record");

/// A library as one loader opened it: only that loader may look into it or close it
/// (tests install another loader while a window's libraries are open).
struct OpenLibrary
{
   LibraryLoader* loader = nullptr;
   void* handle = nullptr;

   explicit operator bool() const { return handle != nullptr; }
   void open(const char* name)
   {
      loader = &LibraryLoading::loader();
      handle = loader->open(name);
   }
   GLProc lookup(const char* symbol) const { return loader->lookup(handle, symbol); }
   void close()
   {
      if (handle)
         loader->close(handle);
      *this = OpenLibrary();
   }
};

OpenLibrary gGLLibrary;
OpenLibrary gGLULibrary;

const EntryPoint* findEntryPoint(const char* name)
{
   for (const EntryPoint& entry : EntryPoints)
      if (Platform::strcmp(entry.name, name) == 0)
         return &entry;
   return nullptr;
}

/// Binds every entry point of the chosen groups from `find`; a missing one is reported
/// with `missingFormat` unless its group may be missing. True when nothing was missing.
template <class Find>
bool bindGroups(GLBinding::GroupSet groups, GLBinding::GroupSet optional, const char* missingFormat, Find find)
{
   bool all = true;
   for (const EntryPoint& entry : EntryPoints)
   {
      if (!(groups & GLBinding::groupBit(entry.group)))
         continue;
      char lookedUp[200];
      const char* symbol = find(entry, lookedUp, sizeof(lookedUp));
      if (!symbol)
         continue;
      const GLProc address = (entry.group == GLBinding::Glu ? gGLULibrary : gGLLibrary).lookup(symbol);
      if (address)
         entry.assign(address);
      else if (!(optional & GLBinding::groupBit(entry.group)))
      {
         Con::errorf(missingFormat, symbol);
         all = false;
      }
   }
   return all;
}

const char* byOwnName(const EntryPoint& entry, char*, dsize_t)
{
   return entry.name;
}

/// Extension entry points come from the driver's own lookup, not from the library.
bool bindThroughDriver(GLBinding::GroupSet groups, const char* missingFormat)
{
   bool all = true;
   for (const EntryPoint& entry : EntryPoints)
   {
      if (!(groups & GLBinding::groupBit(entry.group)))
         continue;
      const GLProc address = wglGetProcAddress(entry.name);
      if (address)
         entry.assign(address);
      else
      {
         Con::errorf(missingFormat, entry.name);
         all = false;
      }
   }
   return all;
}

constexpr GLBinding::GroupSet GLExtensionGroups =
   GLBinding::groupBit(GLBinding::ExtMultitexture) | GLBinding::groupBit(GLBinding::ExtTextureCompression) |
   GLBinding::groupBit(GLBinding::ExtCompiledVertexArray) | GLBinding::groupBit(GLBinding::ExtPreservedDraw) |
   GLBinding::groupBit(GLBinding::ExtFogCoord) | GLBinding::groupBit(GLBinding::ExtPalettedTexture) |
   GLBinding::groupBit(GLBinding::ExtBlendColor) | GLBinding::groupBit(GLBinding::ExtBlendEquation) |
   GLBinding::groupBit(GLBinding::ExtVertexArrayRange) | GLBinding::groupBit(GLBinding::ExtVertexBufferObject) |
   GLBinding::groupBit(GLBinding::ExtFramebufferObject) | GLBinding::groupBit(GLBinding::MesaFramebufferFlipY);
constexpr GLBinding::GroupSet WGLExtensionGroups =
   GLBinding::groupBit(GLBinding::WglExtString) | GLBinding::groupBit(GLBinding::WglExtSwapInterval) |
   GLBinding::groupBit(GLBinding::WglExtPixelFormat) | GLBinding::groupBit(GLBinding::WglExtMultisample) |
   GLBinding::groupBit(GLBinding::WglExt3DfxGamma);
} // namespace

namespace GLBinding
{
bool load(const char* glLibraryName, const char* gluLibraryName)
{
   if (gGLLibrary && gGLULibrary)
      return true;
   if (!gGLLibrary)
      gGLLibrary.open(glLibraryName);
   if (!gGLULibrary)
      gGLULibrary.open(gluLibraryName);
   if (!gGLLibrary || !gGLULibrary)
      return false;

   if (!bindCore())
      Con::errorf("You are missing some OpenGL functions.  That's bad.");
   if (!bindGLU())
      Con::errorf("You are missing some GLU functions.  That's bad.");
   // The Direct3D-based library names its context functions with its own prefix.
   if (!bindWGL(Platform::strstr(glLibraryName, "d3d") ? "wd3d" : "wgl"))
      Con::errorf("You are missing some WGL Functions.  That's REALLY bad.");
   // Missing functions keep their stubs; the device finds out at its first call.
   GLStateCache::install();
   return true;
}

void unload()
{
   gGLLibrary.close();
   gGLULibrary.close();
   for (const EntryPoint& entry : EntryPoints)
      entry.assign(entry.stub);
   GLStateCache::uninstall();
   gGLCaps.swapControl = false;
   gGLCaps.multisample = false;
}

bool isLoaded()
{
   return bool(gGLLibrary);
}

bool bindCore()
{
   return bindGroups(groupBit(Core) | groupBit(VertexBuffer), groupBit(VertexBuffer),
                     " Missing OpenGL function '%s'", byOwnName);
}

bool bindGLU()
{
   return bindGroups(groupBit(Glu), 0, " Missing GLU function '%s'", byOwnName);
}

bool bindWGL(const char* prefix)
{
   return bindGroups(groupBit(WglPrefixed) | groupBit(Wgl), 0, " Missing WGL function '%s'",
                     [prefix](const EntryPoint& entry, char* buffer, dsize_t size) -> const char* {
                        if (entry.group != WglPrefixed)
                           return entry.name;
                        Platform::sprintf(buffer, size, "%s%s", prefix, entry.name + 3);
                        return buffer;
                     });
}

bool bindExtensions(GroupSet groups)
{
   return bindThroughDriver(groups & GLExtensionGroups, " Missing OpenGL extension '%s'");
}

bool bindWGLExtensions(GroupSet groups)
{
   return bindThroughDriver(groups & WGLExtensionGroups, " Missing WGLEXT function '%s'");
}

U32 entryPointCount()
{
   return EntryPointCount;
}

U32 entryPointCount(Group group)
{
   U32 count = 0;
   for (const EntryPoint& entry : EntryPoints)
      count += entry.group == group;
   return count;
}

const char* entryPointName(U32 index)
{
   return index < EntryPointCount ? EntryPoints[index].name : nullptr;
}

Group entryPointGroup(U32 index)
{
   return index < EntryPointCount ? EntryPoints[index].group : GroupCount;
}

bool setEntryPoint(const char* name, GLProc address)
{
   const EntryPoint* entry = findEntryPoint(name);
   if (!entry)
      return false;
   entry->assign(address ? address : entry->stub);
   return true;
}

bool isStub(const char* name)
{
   const EntryPoint* entry = findEntryPoint(name);
   return entry && entry->current() == entry->stub;
}
} // namespace GLBinding
